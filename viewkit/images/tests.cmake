# The image tests link the toolkit's objects directly, so that they can also make colour tables through the
# image code's own table functions, which the shared library does not export.
querline_test(viewkit_images_tests
  SOURCES
    images/tests/endpoints_test.cpp
    images/tests/transfer_test.cpp
    images/tests/reduction_test.cpp
    images/tests/quantizer_test.cpp
    images/tests/raster_test.cpp
    $<TARGET_OBJECTS:viewkit>
  LIBS suppkit ${VIEWKIT_PRIVATE_LIBS}
  LABELS viewkit)
if(TARGET viewkit_images_tests)
  target_include_directories(viewkit_images_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/include)
  target_compile_definitions(viewkit_images_tests PRIVATE VIEWKIT_BUILDING=1)
endif()
