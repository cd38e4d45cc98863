# The part library reader and its index file fed with arbitrary bytes.
if(TARGET layout)
  quor_add_fuzzer(fuzz_library layout)
endif()
