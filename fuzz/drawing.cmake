# The drawing records: paths, packed styles and named style tables.
if(TARGET layout AND TARGET output)
  quor_add_fuzzer(fuzz_drawing_records layout output core)
endif()
