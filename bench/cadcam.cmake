quor_add_benchmark(bench_cadcam output layout routing editor core platform)
