# Toolbars and their tool tips on the offscreen host, with injected input and a stepped clock.
querline_test(viewkit_toolbar_tests
  SOURCES toolbar/tests/toolbar_test.cpp toolbar/tests/tool_tips_test.cpp
  LIBS viewkit suppkit platform_window
  LABELS viewkit)
