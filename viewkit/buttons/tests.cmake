# Checkboxes, radio buttons, push buttons and labels on the offscreen host, with injected input.
querline_test(viewkit_buttons_tests
  SOURCES
    buttons/tests/push_buttons_test.cpp
    buttons/tests/toggle_buttons_test.cpp
  LIBS viewkit suppkit platform_window
  LABELS viewkit)
