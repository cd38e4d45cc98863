# The text readers (scanner, property text, evaluator, record buffers) and length formatting.
if(TARGET core)
  quor_add_fuzzer(fuzz_core_text core)
endif()
