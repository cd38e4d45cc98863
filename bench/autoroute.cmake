# The autorouter on seeded boards and on the signal nets of the synthetic board.
quor_add_benchmark(bench_autoroute synthboard routing layout output forms core platform)
