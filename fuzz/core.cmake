# Core readers and geometry fed with arbitrary bytes.
if(TARGET core)
  quor_add_fuzzer(fuzz_core_streams core)
  quor_add_fuzzer(fuzz_core_geometry core)
endif()
