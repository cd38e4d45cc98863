quor_add_benchmark(bench_cadcam synthboard cam layout routing output core platform)
