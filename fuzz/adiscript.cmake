# The ADI script reader over arbitrary text, and the script applied to a part's properties.
if(TARGET libman)
  quor_add_fuzzer(fuzz_adi_script libman)
endif()
