# Surfaces and graphic contexts, colormaps and colour tables, fill patterns, pixmaps and bitmaps, icons.
list(APPEND VIEWKIT_SOURCES
    graphics/surfaces.cpp
    graphics/graphic_context.cpp
    graphics/colormaps.cpp
    graphics/color_tables.cpp
    graphics/color_lookup.cpp
    graphics/patterns.cpp
    graphics/offscreen.cpp
    graphics/icons.cpp
    graphics/primitives.cpp
    graphics/frame_shades.cpp
    graphics/frames.cpp)
