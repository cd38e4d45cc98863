# The layout file reader (with the writer and the undo snapshots it feeds).
if(TARGET layout)
  quor_add_fuzzer(fuzz_layout_file layout output core)
endif()
