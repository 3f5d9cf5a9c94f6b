# Fields, text edits and the edit text services they share.
list(APPEND VIEWKIT_SOURCES
  fields/display_field.cpp
  fields/edit_text.cpp
  fields/field.cpp
  fields/pop_up_edit.cpp
  fields/text_edit.cpp)
