querline_test(viewkit_windows_tests
  SOURCES
    windows/tests/window_procedures_test.cpp
    windows/tests/modal_test.cpp
    windows/tests/layout_test.cpp
    windows/tests/window_menus_test.cpp
    windows/tests/window_palettes_test.cpp
  LIBS viewkit suppkit platform_window
  LABELS viewkit)

# The same cases once more on the X server of the test services, one program at a time.
if(QUERLINE_TESTS)
  add_test(NAME viewkit_windows_on_the_desktop COMMAND viewkit_windows_tests)
  set_tests_properties(viewkit_windows_on_the_desktop PROPERTIES
    LABELS "viewkit;display" TIMEOUT 120 RUN_SERIAL TRUE ENVIRONMENT "QT_QPA_PLATFORM=xcb")
endif()
