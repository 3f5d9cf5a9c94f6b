querline_test(viewkit_printing_tests
  SOURCES
    printing/tests/printers_test.cpp
  LIBS viewkit suppkit platform_window
  LABELS viewkit)
