# Fields and text edits on the offscreen host, with injected input.
querline_test(viewkit_fields_tests
  SOURCES fields/tests/fields_test.cpp
  LIBS viewkit suppkit platform_window
  LABELS viewkit)
