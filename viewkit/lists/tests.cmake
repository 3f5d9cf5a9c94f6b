# Lists and pop-up lists on the offscreen host.
querline_test(viewkit_lists_tests
  SOURCES
    lists/tests/list_test.cpp
    lists/tests/pop_up_list_test.cpp
  LIBS viewkit suppkit platform_window
  LABELS viewkit)

# Lists and pop-up lists worked with real input on the test X server: one program, run alone.
if(QUERLINE_TESTS)
  add_executable(viewkit_lists_display_tests lists/tests/lists_input_test.cpp)
  set_target_properties(viewkit_lists_display_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(viewkit_lists_display_tests PRIVATE viewkit suppkit platform_window GTest::gtest
                        GTest::gtest_main)
  add_test(NAME viewkit_lists_input COMMAND viewkit_lists_display_tests)
  set_tests_properties(viewkit_lists_input PROPERTIES LABELS "viewkit;display" TIMEOUT 120 RUN_SERIAL TRUE
                       ENVIRONMENT "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/lists/tests/system_leaks.supp")
endif()
