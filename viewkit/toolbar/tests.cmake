# Toolbars and their tool tips on the offscreen host, with injected input and a stepped clock.
querline_test(viewkit_toolbar_tests
  SOURCES toolbar/tests/toolbar_test.cpp toolbar/tests/tool_tips_test.cpp
  LIBS viewkit suppkit platform_window
  LABELS viewkit)

# Tips under a pointer moved by xdotool on the test X server, read back with ImageMagick: run alone.
if(QUERLINE_TESTS)
  add_executable(viewkit_toolbar_display_tests toolbar/tests/tool_tips_display_test.cpp)
  set_target_properties(viewkit_toolbar_display_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(viewkit_toolbar_display_tests PRIVATE viewkit suppkit platform_window GTest::gtest
                        GTest::gtest_main)
  add_test(NAME viewkit_toolbar_tips_shown COMMAND viewkit_toolbar_display_tests)
  set_tests_properties(viewkit_toolbar_tips_shown PROPERTIES LABELS "viewkit;display" TIMEOUT 90 RUN_SERIAL TRUE)
endif()
