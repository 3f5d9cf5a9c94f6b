# The dialogs worked with xdotool on the test X server: one program, run alone.
if(QUERLINE_TESTS)
  add_executable(viewkit_dialogs_tests dialogs/tests/alert_test.cpp)
  set_target_properties(viewkit_dialogs_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(viewkit_dialogs_tests PRIVATE viewkit suppkit platform_window GTest::gtest GTest::gtest_main)
  add_test(NAME viewkit_dialogs_tests COMMAND viewkit_dialogs_tests)
  set_tests_properties(viewkit_dialogs_tests PROPERTIES LABELS "viewkit;display" TIMEOUT 120 RUN_SERIAL TRUE)
endif()
