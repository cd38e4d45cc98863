# The forms toolkit's reader of dialogue templates: the template walk with the caption and the
# controls' parameter texts, and a form loaded from the same bytes.
if(TARGET forms)
  quor_add_fuzzer(fuzz_form_template forms core platform Qt6::Widgets)
endif()
