# The graphics records: symbol bodies, old library records, text blocks and region text.
if(TARGET layout AND TARGET output_testdevices)
  quor_add_fuzzer(fuzz_graphics_records layout output_testdevices output core)
endif()
