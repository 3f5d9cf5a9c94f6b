querline_test(viewkit_fonts_tests
  SOURCES
    fonts/tests/fonts_test.cpp
    fonts/tests/mapper_test.cpp
  LIBS viewkit suppkit platform_window
  LABELS viewkit)
