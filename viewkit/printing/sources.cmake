# Printers, print jobs and the printer dialogs.
list(APPEND VIEWKIT_SOURCES
    printing/printers.cpp
    printing/dialogs.cpp
    printing/cancel_dialog.cpp)
