# Toolbars of icon buttons for menu commands.
list(APPEND VIEWKIT_SOURCES
  toolbar/tool_tips.cpp
  toolbar/toolbar.cpp)
