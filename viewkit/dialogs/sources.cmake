# Alerts, the file dialog, the colour dialog, window fonts and the font dialog.
list(APPEND VIEWKIT_SOURCES
  dialogs/alert.cpp
  dialogs/file_dialog.cpp
  dialogs/colour_dialog.cpp
  dialogs/font_dialog.cpp
  dialogs/window_fonts.cpp)
