# Lists and pop-up lists on the offscreen host.
querline_test(viewkit_lists_tests
  SOURCES
    lists/tests/list_test.cpp
    lists/tests/pop_up_list_test.cpp
  LIBS viewkit suppkit platform_window
  LABELS viewkit)
