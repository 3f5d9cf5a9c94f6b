# The composite controls: the frame they share, the box container with its layout, resources and builders, the
# other composite view classes, the counted strings they keep their texts in, and the status window.
list(APPEND defkit_sources
  controls/frame.cpp
  controls/box.cpp
  controls/box_layout.cpp
  controls/box_resources.cpp
  controls/box_builders.cpp
  controls/counted_string.cpp
  controls/status_window.cpp
  controls/view_font.cpp
  controls/icon_button.cpp
  controls/multiline_label.cpp
  controls/radio_group.cpp
  controls/table.cpp
  controls/editable_list.cpp
  controls/tree.cpp)
