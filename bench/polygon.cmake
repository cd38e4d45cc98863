# The polygon engine of zones against Clipper doing the same (Clipper is a test package; without
# it there is nothing to measure against).
if(TARGET PkgConfig::POLYCLIPPING)
  quor_add_benchmark(bench_polygon routing core PkgConfig::POLYCLIPPING)
endif()
