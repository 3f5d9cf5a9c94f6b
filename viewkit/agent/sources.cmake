# The test-automation queries, and the loading of the test agent.
list(APPEND VIEWKIT_SOURCES
  agent/agent_loader.cpp
  agent/query_handlers.cpp)

# The test agent itself: a module beside libviewkit.so, loaded only from there.
add_library(viewkit_agent MODULE ${CMAKE_CURRENT_LIST_DIR}/module/agent_module.cpp)
set_target_properties(viewkit_agent PROPERTIES
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib
  CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
target_include_directories(viewkit_agent PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../include ${CMAKE_SOURCE_DIR}/suppkit/include)
target_link_libraries(viewkit_agent PRIVATE platform_window platform_base)
install(TARGETS viewkit_agent LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
