# Importing a netlist of many parts into the synthetic board.
quor_add_benchmark(bench_netlist synthboard layout routing output core platform)
