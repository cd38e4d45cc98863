# The readers of the board imports: DXF drawings (with their conversion to region text) and
# monochrome bitmap files.
if(TARGET cam)
  quor_add_fuzzer(fuzz_dxf_import cam layout output core platform)
  quor_add_fuzzer(fuzz_bitmap_import cam layout output core platform)
endif()
