# Toolbars of icon buttons for menu commands.
list(APPEND VIEWKIT_SOURCES
  toolbar/toolbar.cpp)
