# Terminal definitions: the layer and its terminal definition, key names and binding strings, bind tables and
# their lists, logical attributes and product definitions, the bind-table generator and its messages.
list(APPEND defkit_sources
  termdef/key_names.cpp
  termdef/binding_string.cpp
  termdef/nodes.cpp
  termdef/layer.cpp
  termdef/terminal_definition.cpp
  termdef/bind_tables.cpp
  termdef/logical_attributes.cpp
  termdef/product_definitions.cpp
  termdef/generator.cpp
  termdef/messages.cpp)
