# Helpers that every folder's CMakeLists uses, so that libraries, their headers and tests are declared alike.

# Every shared library of ours is named with its major version (libviewkit.so.1, with the links libviewkit.so for
# the linker and libviewkit.so.1.0.0 for the file). Raise QUERLINE_SOVERSION when a library drops or changes an
# exported name or a record that callers see, so that a program built before never starts with the changed one.
set(QUERLINE_SOVERSION 1)
set(QUERLINE_LIBRARY_VERSION ${QUERLINE_SOVERSION}.0.0)

include(${CMAKE_CURRENT_LIST_DIR}/QuerlinePkgConfig.cmake)

# querline_versioned(TARGET): gives the shared library TARGET the project's version and soname.
function(querline_versioned target)
  set_target_properties(${target} PROPERTIES VERSION ${QUERLINE_LIBRARY_VERSION} SOVERSION ${QUERLINE_SOVERSION})
endfunction()

# querline_library(NAME [EXPORTED [EXPORTS list.txt]] [OBJECTS] SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# A shared library in build/lib with public headers in <folder>/include. EXPORTED libraries show only
# the symbols marked with their API macro (visibility hidden by default); platform libraries show all.
# An EXPORTED library that names its list of exported names exports exactly those (querline_export_list).
# OBJECTS also makes the object library NAME_objects, compiled alike, from which the shared library is made: a
# test that calls what the library does not export links those objects in place of the library.
function(querline_library name)
  cmake_parse_arguments(arg "EXPORTED;OBJECTS" "EXPORTS" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  set(compiled ${name})
  if(arg_OBJECTS)
    set(compiled ${name}_objects)
    add_library(${compiled} OBJECT ${arg_SOURCES})
    add_library(${name} SHARED $<TARGET_OBJECTS:${compiled}>)
  else()
    add_library(${name} SHARED ${arg_SOURCES})
  endif()
  add_library(Querline::${name} ALIAS ${name})
  querline_versioned(${name})
  set(targets ${name} ${compiled})
  list(REMOVE_DUPLICATES targets)
  foreach(target IN LISTS targets)
    target_include_directories(${target} PUBLIC
      $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}/include>
      $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
    target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${arg_PUBLIC_LIBS} PRIVATE ${arg_PRIVATE_LIBS})
    if(arg_EXPORTED)
      set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden C_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
      string(TOUPPER ${name} upper)
      target_compile_definitions(${target} PRIVATE ${upper}_BUILDING=1)
    endif()
  endforeach()
  if(arg_EXPORTED)
    if(arg_EXPORTS)
      querline_export_list(${name} ${arg_EXPORTS})
    endif()
    querline_pkg_config(${name} "${arg_PUBLIC_LIBS}")
  endif()
  install(TARGETS ${name} EXPORT QuerlineTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/include)
    install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  endif()
endfunction()

# Whether querline_lazy_library makes libraries that load on first use (see there).
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$" AND NOT QUERLINE_SANITIZE)
  set(QUERLINE_LAZY_LOADING ON)
else()
  set(QUERLINE_LAZY_LOADING OFF)
endif()

# querline_lazy_library(NAME IMPLEMENTATION [NO_INSTALL] [EVEN_SANITIZED])
# Makes the shared library NAME stand for the shared library IMPLEMENTATION (a target of this project) and load
# it on the first call of any of its functions, so that a program that links NAME but never calls it does not map
# the implementation and what that needs. NAME exports the implementation's functions under their own names,
# offers its headers, and takes the implementation's place for everything that links it. The implementation may
# export no data that its users read. On other processors than x86-64, NAME links the implementation directly.
# So it does in the sanitizer build unless EVEN_SANITIZED is given: LeakSanitizer's tracer crashes on the
# thread-local storage that Qt's libraries take when a library loaded later brings them in.
function(querline_lazy_library name implementation)
  cmake_parse_arguments(arg "NO_INSTALL;EVEN_SANITIZED" "" "" ${ARGN})
  get_target_property(source_dir ${implementation} SOURCE_DIR)
  if(NOT CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$" OR (QUERLINE_SANITIZE AND NOT arg_EVEN_SANITIZED))
    add_library(${name} INTERFACE)
    add_library(Querline::${name} ALIAS ${name})
    target_link_libraries(${name} INTERFACE ${implementation})
    if(NOT arg_NO_INSTALL)
      install(TARGETS ${name} EXPORT QuerlineTargets)
    endif()
    return()
  endif()
  set(lazy ${PROJECT_SOURCE_DIR}/platform/base/lazy)
  set(calls ${CMAKE_CURRENT_BINARY_DIR}/${name}_calls.S)
  add_custom_command(OUTPUT ${calls}
    COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DLIBRARY=$<TARGET_FILE:${implementation}> -DOUTPUT=${calls}
            -P ${PROJECT_SOURCE_DIR}/cmake/lazy_calls.cmake
    DEPENDS ${implementation} ${PROJECT_SOURCE_DIR}/cmake/lazy_calls.cmake
            ${PROJECT_SOURCE_DIR}/cmake/dynamic_symbols.cmake
    COMMENT "Writing the lazy calls of ${name}")
  add_library(${name} SHARED ${calls} ${lazy}/lazy_loader.c)
  add_library(Querline::${name} ALIAS ${name})
  querline_versioned(${name})
  target_compile_definitions(${name} PRIVATE LAZY_LIBRARY="$<TARGET_SONAME_FILE_NAME:${name}>"
    LAZY_IMPLEMENTATION="$<TARGET_SONAME_FILE_NAME:${implementation}>")
  target_include_directories(${name} INTERFACE
    $<BUILD_INTERFACE:${source_dir}/include>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  find_package(Threads REQUIRED)
  target_link_libraries(${name} PRIVATE ${CMAKE_DL_LIBS} Threads::Threads)
  get_target_property(public ${implementation} INTERFACE_LINK_LIBRARIES)
  if(public)
    target_link_libraries(${name} INTERFACE ${public})
  endif()
  # The calls are written from the built implementation.
  add_dependencies(${name} ${implementation})
  if(NOT arg_NO_INSTALL)
    install(TARGETS ${name} EXPORT QuerlineTargets LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
  endif()
endfunction()

# querline_export_list(TARGET LIST)
# Links the shared library TARGET with a version script made from LIST (one exported name a line, relative to
# the calling folder), so that it exports those names and nothing else, and adds the test <TARGET>_exports that
# compares the library's dynamic symbols (nm -D) with the list.
function(querline_export_list target list)
  get_filename_component(list ${list} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list})
  file(STRINGS ${list} names)
  set(script "{\n  global:\n")
  foreach(symbol IN LISTS names)
    if(symbol)
      string(APPEND script "    ${symbol};\n")
    endif()
  endforeach()
  string(APPEND script "  local:\n    *;\n};\n")
  set(map ${CMAKE_CURRENT_BINARY_DIR}/${target}.map)
  file(GENERATE OUTPUT ${map} CONTENT "${script}")
  target_link_options(${target} PRIVATE "LINKER:--version-script=${map}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${map})
  if(QUERLINE_TESTS)
    add_test(NAME ${target}_exports
      COMMAND ${CMAKE_COMMAND} -DLIBRARY=$<TARGET_FILE:${target}> -DLIST=${list} -DNM=${CMAKE_NM}
              -P ${PROJECT_SOURCE_DIR}/cmake/check_exports.cmake)
    set_tests_properties(${target}_exports PROPERTIES LABELS "${target};exports")
  endif()
endfunction()

# querline_test(NAME SOURCES ... LIBS ... [LABELS ...])
# A GoogleTest program in build/tests; every test case becomes one CTest test.
function(querline_test name)
  if(NOT QUERLINE_TESTS)
    return()
  endif()
  cmake_parse_arguments(arg "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${arg_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${arg_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    QUERLINE_SOURCE_DIR="${CMAKE_SOURCE_DIR}" QUERLINE_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${arg_LABELS}")
endfunction()
