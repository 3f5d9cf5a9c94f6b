# Checkboxes, radio buttons, push buttons and labels.
list(APPEND VIEWKIT_SOURCES
  buttons/button_text.cpp
  buttons/checkbox.cpp
  buttons/label.cpp
  buttons/push_button.cpp
  buttons/radio.cpp)
