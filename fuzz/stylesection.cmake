# Style sections (the style file, and the styles of layout files, region files and packages).
if(TARGET layout AND TARGET output_testdevices)
  quor_add_fuzzer(fuzz_style_sections output_testdevices layout output core)
endif()
