# The netlist import over arbitrary text.
if(TARGET layout AND TARGET output_testdevices)
  quor_add_fuzzer(fuzz_netlist layout output core)
endif()
