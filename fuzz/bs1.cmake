if(TARGET bs1)
  quor_add_fuzzer(fuzz_bs1 bs1)
endif()
