# Fields and text edits on the offscreen host, with injected input.
querline_test(viewkit_fields_tests
  SOURCES fields/tests/fields_test.cpp fields/tests/display_field_test.cpp fields/tests/baseline_test.cpp
  LIBS viewkit suppkit platform_window
  LABELS viewkit)

# Typing with xdotool and pasting from xclip on the test X server: one program, run alone.
if(QUERLINE_TESTS)
  add_executable(viewkit_fields_display_tests fields/tests/fields_display_test.cpp)
  set_target_properties(viewkit_fields_display_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(viewkit_fields_display_tests PRIVATE viewkit suppkit platform_window GTest::gtest
                        GTest::gtest_main)
  target_compile_definitions(viewkit_fields_display_tests PRIVATE QUERLINE_BINARY_DIR="${CMAKE_BINARY_DIR}")
  add_dependencies(viewkit_fields_display_tests spare_keys)
  add_test(NAME viewkit_fields_typed COMMAND viewkit_fields_display_tests)
  set_tests_properties(viewkit_fields_typed PROPERTIES LABELS "viewkit;display" TIMEOUT 90 RUN_SERIAL TRUE)
endif()

# Display fields clicked and typed into with xdotool, read back from the screen with ImageMagick: run alone.
if(QUERLINE_TESTS)
  add_executable(viewkit_display_field_desktop_tests fields/tests/display_field_desktop_test.cpp)
  set_target_properties(viewkit_display_field_desktop_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(viewkit_display_field_desktop_tests PRIVATE viewkit suppkit platform_window GTest::gtest
                        GTest::gtest_main)
  target_compile_definitions(viewkit_display_field_desktop_tests PRIVATE QUERLINE_BINARY_DIR="${CMAKE_BINARY_DIR}")
  add_dependencies(viewkit_display_field_desktop_tests spare_keys)
  add_test(NAME viewkit_display_fields_typed COMMAND viewkit_display_field_desktop_tests)
  set_tests_properties(viewkit_display_fields_typed PROPERTIES LABELS "viewkit;display" TIMEOUT 90 RUN_SERIAL TRUE)
endif()
