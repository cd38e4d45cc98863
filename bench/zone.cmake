# Zone generation on a board's obstacles against Clipper doing the same (Clipper is a test
# package; without it there is nothing to measure against).
if(TARGET PkgConfig::POLYCLIPPING)
  quor_add_benchmark(bench_zone routing layout core PkgConfig::POLYCLIPPING)
endif()
