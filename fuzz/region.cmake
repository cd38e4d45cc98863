# The region file reader over arbitrary text.
if(TARGET layout AND TARGET output_testdevices)
  quor_add_fuzzer(fuzz_region layout output core)
endif()
