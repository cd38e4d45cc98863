quor_add_benchmark(bench_ratsnest layout routing output core platform)
