if(TARGET core)
  quor_add_fuzzer(fuzz_resources core)
endif()
