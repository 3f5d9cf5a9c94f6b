# Terminal definitions: key-name tables, binding strings and bind-table names.
list(APPEND defkit_sources
  termdef/key_names.cpp
  termdef/binding_string.cpp)
