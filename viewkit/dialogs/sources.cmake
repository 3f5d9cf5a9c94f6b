# Alerts, the file dialog, the colour dialog and window fonts.
list(APPEND VIEWKIT_SOURCES
  dialogs/alert.cpp
  dialogs/file_dialog.cpp
  dialogs/colour_dialog.cpp)
