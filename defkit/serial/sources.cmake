# The serialisers: their state and class registry, the name registries, units, colours and fonts.
list(APPEND defkit_sources
  serial/serial_state.cpp
  serial/class_registry.cpp
  serial/name_registry.cpp
  serial/event_names.cpp
  serial/units.cpp
  serial/key_table.cpp
  serial/generic.cpp
  serial/buttons.cpp
  serial/view_tree.cpp
  serial/color.cpp
  serial/font.cpp
  serial/built_in_classes.cpp
  serial/counted_list.cpp
  serial/field.cpp
  serial/drawn.cpp
  serial/check_box.cpp
  serial/lists.cpp
  serial/scroll_bar.cpp
  serial/tool_bar.cpp
  serial/bridges.cpp
  serial/custom_control.cpp
  serial/document_container.cpp)
# Menus, palettes, windows, window-system and application settings, alerts and file dialogs.
list(APPEND defkit_sources
  serial/menus.cpp
  serial/palette.cpp
  serial/window.cpp
  serial/window_system.cpp
  serial/app_settings.cpp
  serial/dialogs.cpp)
