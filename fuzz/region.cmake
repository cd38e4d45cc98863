# The region file reader over arbitrary text.
if(TARGET layout AND TARGET routing)
  quor_add_fuzzer(fuzz_region routing layout output core)
endif()
