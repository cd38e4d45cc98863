# The rich text mark-up: texts from messages, templates and arguments parsed into lines and runs.
if(TARGET forms)
  quor_add_fuzzer(fuzz_ptext_markup forms core platform)
endif()
