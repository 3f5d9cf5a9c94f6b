# Toolbars on the offscreen host, with injected input.
querline_test(viewkit_toolbar_tests
  SOURCES toolbar/tests/toolbar_test.cpp
  LIBS viewkit suppkit platform_window
  LABELS viewkit)
