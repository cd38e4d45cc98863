quor_add_benchmark(bench_cadcam synthboard output layout routing editor core platform)
