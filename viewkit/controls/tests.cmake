# Controls on the offscreen host, with injected input.
querline_test(viewkit_controls_tests
  SOURCES
    controls/tests/drawn_view_test.cpp
    controls/tests/native_texts_test.cpp
    controls/tests/native_views_test.cpp
    controls/tests/scroll_bar_test.cpp
    controls/tests/scroll_box_test.cpp
  LIBS viewkit suppkit platform_window
  LABELS viewkit)

# A scroll bar dragged with the mouse on the test X server: one program, run alone.
if(QUERLINE_TESTS)
  add_executable(viewkit_controls_display_tests controls/tests/scroll_bar_drag_test.cpp)
  set_target_properties(viewkit_controls_display_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(viewkit_controls_display_tests PRIVATE viewkit suppkit platform_window GTest::gtest
                        GTest::gtest_main)
  add_test(NAME viewkit_controls_scroll_bar_drag COMMAND viewkit_controls_display_tests)
  set_tests_properties(viewkit_controls_scroll_bar_drag PROPERTIES LABELS "viewkit;display" TIMEOUT 60
                       RUN_SERIAL TRUE)
endif()
