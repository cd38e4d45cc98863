# The layout file reader (with the writer and the undo snapshots it feeds).
if(TARGET layout AND TARGET routing)
  quor_add_fuzzer(fuzz_layout_file routing layout output core)
endif()
