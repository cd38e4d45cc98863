if(TARGET core)
  quor_add_fuzzer(fuzz_diskreg core)
endif()
