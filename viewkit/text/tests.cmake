# Text measuring, drawing (by pixels, offscreen), the right-to-left layout and clipboard text. The tests link the
# toolkit's objects so that they can also reach the layout behind the exported operations.
querline_test(viewkit_text_tests
  SOURCES
    text/tests/measure_test.cpp
    text/tests/draw_test.cpp
    text/tests/bidi_test.cpp
    text/tests/clipboard_test.cpp
    text/tests/out_of_memory_test.cpp
    $<TARGET_OBJECTS:viewkit>
  LIBS suppkit ${VIEWKIT_PRIVATE_LIBS}
  LABELS viewkit)
if(TARGET viewkit_text_tests)
  target_include_directories(viewkit_text_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/include)
  target_compile_definitions(viewkit_text_tests PRIVATE VIEWKIT_BUILDING=1)
endif()

# Text on the clipboard of the X server that DISPLAY names, written and read by another program.
if(QUERLINE_TESTS)
  add_executable(viewkit_text_desktop_tests text/tests/desktop_test.cpp)
  set_target_properties(viewkit_text_desktop_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(viewkit_text_desktop_tests PRIVATE viewkit suppkit platform_window GTest::gtest
                        GTest::gtest_main)
  add_test(NAME viewkit_text_desktop COMMAND viewkit_text_desktop_tests)
  set_tests_properties(viewkit_text_desktop PROPERTIES LABELS "viewkit;desktop" RUN_SERIAL TRUE TIMEOUT 120)
endif()
