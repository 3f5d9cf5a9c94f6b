# Sessions, the database back end, the catalog and the script language of libobjstore.
set(objstore_session_sources
  ${CMAKE_CURRENT_SOURCE_DIR}/session/session.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/session/split_long_fields.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/database/backend.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/database/decimal_field.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/database/repository.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/catalog/catalog.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/script/script.cpp)
target_sources(objstore PRIVATE ${objstore_session_sources})
target_link_libraries(objstore PRIVATE platform_dbclient platform_value)

# The tests build the library's objects in, so that they can reach the statement builders behind the exported
# names; they do not link libobjstore itself (its symbols would come twice).
if(TARGET objstore_objects)
  set(objstore_test_lower objstore_objects)
else()
  set(objstore_test_lower objstore)
endif()
querline_test(objstore_session_tests
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tests/session_database_test.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/tests/catalog_test.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/tests/script_test.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/tests/session_file_test.cpp ${objstore_session_sources}
  LIBS ${objstore_test_lower} platform_dbclient platform_value suppkit)
if(TARGET objstore_session_tests)
  target_include_directories(objstore_session_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_definitions(objstore_session_tests PRIVATE OBJSTORE_BUILDING=1)
endif()
