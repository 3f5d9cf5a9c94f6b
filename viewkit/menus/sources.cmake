# Menus: records, bars, commands and menu keys, pop-up menus, owner-drawn entries.
list(APPEND VIEWKIT_SOURCES
  menus/bars.cpp
  menus/commands.cpp
  menus/item_help.cpp
  menus/owner_draw.cpp
  menus/pulldown.cpp
  menus/records.cpp)
