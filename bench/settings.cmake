# Reading the settings file of many keys and of many values.
quor_add_benchmark(bench_settings platform)
