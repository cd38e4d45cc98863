# The design rule check on the synthetic board.
quor_add_benchmark(bench_drc synthboard routing layout output core platform)
