# Focus, selection, the clipboard, drawing and damage of views, offscreen; and the clipboard on the X server
# that DISPLAY names, read by another program.
querline_test(viewkit_views_tests
  SOURCES views/tests/damage_test.cpp views/tests/focus_test.cpp views/tests/native_windows_test.cpp
    views/tests/transfer_test.cpp
  LIBS viewkit suppkit platform_window
  LABELS viewkit)

if(QUERLINE_TESTS)
  add_executable(viewkit_views_desktop_tests views/tests/desktop_clipboard_test.cpp)
  set_target_properties(viewkit_views_desktop_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(viewkit_views_desktop_tests PRIVATE viewkit suppkit platform_window GTest::gtest
                        GTest::gtest_main)
  add_test(NAME viewkit_views_desktop COMMAND viewkit_views_desktop_tests)
  set_tests_properties(viewkit_views_desktop PROPERTIES LABELS "viewkit;desktop" RUN_SERIAL TRUE TIMEOUT 120)
endif()
