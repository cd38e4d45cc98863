# The board objects' readers: package blocks and the layout-file records of components, free
# pads, graphics, bitmaps, dimensions and script blocks.
if(TARGET layout AND TARGET output_testdevices)
  quor_add_fuzzer(fuzz_board_objects layout output_testdevices output core)
endif()
