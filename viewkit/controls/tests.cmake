# Controls on the offscreen host, with injected input.
querline_test(viewkit_controls_tests
  SOURCES
    controls/tests/scroll_bar_test.cpp
  LIBS viewkit suppkit platform_window
  LABELS viewkit)
