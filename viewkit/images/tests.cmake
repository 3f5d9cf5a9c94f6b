# The image tests link the toolkit's objects directly, so that they can also make colour tables through the
# image code's own table functions, which the shared library does not export.
querline_test(viewkit_images_tests
  SOURCES
    images/tests/endpoints_test.cpp
    images/tests/transfer_test.cpp
    images/tests/reduction_test.cpp
    images/tests/quantizer_test.cpp
    images/tests/raster_test.cpp
    images/tests/clipboard_formats_test.cpp
    images/tests/clipboard_samples.cpp
    $<TARGET_OBJECTS:viewkit>
  LIBS suppkit ${VIEWKIT_PRIVATE_LIBS}
  LABELS viewkit)
if(TARGET viewkit_images_tests)
  target_include_directories(viewkit_images_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/include)
  target_compile_definitions(viewkit_images_tests PRIVATE VIEWKIT_BUILDING=1)
endif()

# Drawing on the window layer's surfaces needs the X server of the test services, one test at a time.
if(QUERLINE_TESTS)
  add_executable(viewkit_images_drawing_tests images/tests/drawing_test.cpp images/tests/devices_test.cpp
                 $<TARGET_OBJECTS:viewkit>)
  set_target_properties(viewkit_images_drawing_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_include_directories(viewkit_images_drawing_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/include)
  target_compile_definitions(viewkit_images_drawing_tests PRIVATE VIEWKIT_BUILDING=1)
  target_link_libraries(viewkit_images_drawing_tests PRIVATE suppkit ${VIEWKIT_PRIVATE_LIBS} GTest::gtest
                        GTest::gtest_main)
  add_test(NAME viewkit_images_drawing COMMAND viewkit_images_drawing_tests)
  set_tests_properties(viewkit_images_drawing PROPERTIES LABELS "viewkit;display" RUN_SERIAL TRUE TIMEOUT 60)
endif()

# Images on the desktop's clipboard, exchanged with another program (xclip), one test at a time.
if(QUERLINE_TESTS)
  add_executable(viewkit_images_desktop_tests images/tests/desktop_clipboard_test.cpp)
  set_target_properties(viewkit_images_desktop_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(viewkit_images_desktop_tests PRIVATE viewkit suppkit platform_window GTest::gtest
                        GTest::gtest_main)
  add_test(NAME viewkit_images_desktop COMMAND viewkit_images_desktop_tests)
  set_tests_properties(viewkit_images_desktop PROPERTIES LABELS "viewkit;desktop" RUN_SERIAL TRUE TIMEOUT 120)
endif()
