# The platform's settings file: read, walked and written back.
if(TARGET platform)
  quor_add_fuzzer(fuzz_settings_file platform)
endif()
