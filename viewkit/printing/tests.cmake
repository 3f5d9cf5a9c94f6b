querline_test(viewkit_printing_tests
  SOURCES
    printing/tests/printers_test.cpp
  LIBS viewkit suppkit platform_window
  LABELS viewkit)

# The printer dialogs worked with xdotool on the test X server: one program, run alone.
if(QUERLINE_TESTS)
  add_executable(viewkit_printing_display_tests printing/tests/printer_dialogs_test.cpp)
  set_target_properties(viewkit_printing_display_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(viewkit_printing_display_tests PRIVATE viewkit suppkit platform_window GTest::gtest
                        GTest::gtest_main)
  add_test(NAME viewkit_printing_dialogs COMMAND viewkit_printing_display_tests)
  set_tests_properties(viewkit_printing_dialogs PROPERTIES LABELS "viewkit;display" TIMEOUT 60 RUN_SERIAL TRUE)
endif()

# The dialog shown while a job runs, its Cancel pressed with xdotool on the test X server: run alone.
if(QUERLINE_TESTS)
  add_executable(viewkit_printing_cancel_tests printing/tests/cancel_dialog_test.cpp)
  set_target_properties(viewkit_printing_cancel_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(viewkit_printing_cancel_tests PRIVATE viewkit suppkit platform_window GTest::gtest
                        GTest::gtest_main)
  add_test(NAME viewkit_printing_cancel COMMAND viewkit_printing_cancel_tests)
  set_tests_properties(viewkit_printing_cancel PROPERTIES LABELS "viewkit;display" TIMEOUT 60 RUN_SERIAL TRUE)
endif()
