# Checkboxes, radio buttons, push buttons and labels on the offscreen host, with injected input.
querline_test(viewkit_buttons_tests
  SOURCES
    buttons/tests/push_buttons_test.cpp
    buttons/tests/toggle_buttons_test.cpp
  LIBS viewkit suppkit platform_window
  LABELS viewkit)

# The buttons clicked on the test X server: one program, run alone.
if(QUERLINE_TESTS)
  add_executable(viewkit_buttons_display_tests buttons/tests/clicked_buttons_test.cpp)
  set_target_properties(viewkit_buttons_display_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(viewkit_buttons_display_tests PRIVATE viewkit suppkit platform_window GTest::gtest
                        GTest::gtest_main)
  add_test(NAME viewkit_buttons_clicked COMMAND viewkit_buttons_display_tests)
  set_tests_properties(viewkit_buttons_clicked PROPERTIES LABELS "viewkit;display" TIMEOUT 60 RUN_SERIAL TRUE)
endif()
