# The window code: procedures of the native windows, the modal stack, layout, window menus and services.
list(APPEND VIEWKIT_SOURCES
     windows/floating_bars.cpp
     windows/layout.cpp
     windows/modal.cpp
     windows/window_palettes.cpp
     windows/window_menus.cpp
     windows/window_procedures.cpp
     windows/window_services.cpp)
