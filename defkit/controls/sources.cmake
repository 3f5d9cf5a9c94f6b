# The composite controls: counted strings, the status window and the composite view classes.
list(APPEND defkit_sources
  controls/counted_string.cpp
  controls/status_window.cpp
  controls/view_font.cpp)
