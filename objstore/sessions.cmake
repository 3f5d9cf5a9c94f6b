# Sessions, the database back end, the catalog and the script language of libobjstore.
set(objstore_session_sources
  ${CMAKE_CURRENT_SOURCE_DIR}/session/session.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/database/backend.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/database/repository.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/catalog/catalog.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/script/script.cpp)
target_sources(objstore PRIVATE ${objstore_session_sources})
target_link_libraries(objstore PRIVATE platform_dbclient)

# The tests build the session sources in, so that they can reach the statement builders behind the exported names.
querline_test(objstore_session_tests
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tests/session_database_test.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/tests/catalog_test.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/tests/script_test.cpp ${objstore_session_sources}
  LIBS objstore platform_dbclient suppkit)
if(TARGET objstore_session_tests)
  target_include_directories(objstore_session_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
endif()
