# The platform's readers of resource and image bytes: menu templates, packed DIBs, cursor and icon
# resources with their directories, and enhanced-metafile bytes.
if(TARGET platform)
  quor_add_fuzzer(fuzz_platform_images platform)
endif()
