# Window font records, off screen.
querline_test(viewkit_window_fonts_tests
  SOURCES dialogs/tests/window_fonts_test.cpp
  LIBS viewkit suppkit platform_window
  LABELS viewkit)
# The dialogs worked with xdotool on the test X server: one program, its groups run alone.
if(QUERLINE_TESTS)
  add_executable(viewkit_dialogs_tests dialogs/tests/alert_test.cpp dialogs/tests/file_dialog_test.cpp
                 dialogs/tests/colour_dialog_test.cpp dialogs/tests/font_dialog_test.cpp
                 dialogs/tests/input_helper_test.cpp)
  set_target_properties(viewkit_dialogs_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(viewkit_dialogs_tests PRIVATE viewkit suppkit platform_window GTest::gtest GTest::gtest_main)
  foreach(group Alerts FileDialogs OnDisplay FontDialog)
    add_test(NAME viewkit_dialogs_${group} COMMAND viewkit_dialogs_tests --gtest_filter=${group}.*)
    set_tests_properties(viewkit_dialogs_${group} PROPERTIES LABELS "viewkit;display" TIMEOUT 120 RUN_SERIAL TRUE
                         ENVIRONMENT "QT_QPA_PLATFORM=xcb;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/cmake/lsan.supp")
  endforeach()
endif()
