# Alerts, the file dialog, the colour dialog and window fonts.
list(APPEND VIEWKIT_SOURCES
  dialogs/alert.cpp)
