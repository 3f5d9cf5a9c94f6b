# Focus, selection, the edit target and the clipboard, drawing and damage of views.
list(APPEND VIEWKIT_SOURCES
    views/clipboard.cpp
    views/damage.cpp
    views/focus.cpp
    views/selection.cpp)
