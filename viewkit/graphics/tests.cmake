querline_test(viewkit_graphics_tests
  SOURCES
    graphics/tests/surfaces_test.cpp
    graphics/tests/colormaps_test.cpp
    graphics/tests/color_tables_test.cpp
    graphics/tests/patterns_test.cpp
    graphics/tests/icons_test.cpp
    graphics/tests/primitives_test.cpp
    graphics/tests/frames_test.cpp
    graphics/color_lookup.cpp
    graphics/frame_shades.cpp
  LIBS viewkit suppkit platform_window
  LABELS viewkit)
