# Native-control views, the common pattern of control classes, the scroll bar, the scroll box and the drawn view.
list(APPEND VIEWKIT_SOURCES
  controls/child_messages.cpp
  controls/control_pattern.cpp
  controls/drawn_view.cpp
  controls/key_translation.cpp
  controls/native_views.cpp
  controls/scroll_bar.cpp
  controls/scroll_box.cpp
  controls/view_core.cpp)
