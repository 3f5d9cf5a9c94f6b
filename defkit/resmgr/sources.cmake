# The resource manager: state and errors, nodes and their stream, resource files, directory and string tables.
list(APPEND defkit_sources
  resmgr/state.cpp
  resmgr/node_pool.cpp
  resmgr/node_access.cpp
  resmgr/node_stream.cpp
  resmgr/resource_file.cpp
  resmgr/directory.cpp
  resmgr/string_tables.cpp
  resmgr/content.cpp)
