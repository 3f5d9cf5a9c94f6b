# Menus in one process over the window layer (the layer's own injected input), and a program of menus driven
# on the test display by xdotool as a person would.
querline_test(viewkit_menus_tests
  SOURCES menus/tests/menus_test.cpp
  LIBS viewkit suppkit platform_window
  LABELS viewkit)
if(TARGET viewkit_menus_tests)
  target_include_directories(viewkit_menus_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
endif()

if(QUERLINE_TESTS)
  add_executable(viewkit_menu_demo menus/tests/menu_demo.cpp)
  target_link_libraries(viewkit_menu_demo PRIVATE viewkit suppkit platform_window)
  set_target_properties(viewkit_menu_demo PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)

  add_executable(viewkit_menus_desktop_tests menus/tests/desktop_test.cpp)
  target_link_libraries(viewkit_menus_desktop_tests PRIVATE GTest::gtest GTest::gtest_main)
  target_compile_definitions(viewkit_menus_desktop_tests PRIVATE QUERLINE_BINARY_DIR="${CMAKE_BINARY_DIR}")
  set_target_properties(viewkit_menus_desktop_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_dependencies(viewkit_menus_desktop_tests viewkit_menu_demo)
  if(TARGET screen_grab)
    add_dependencies(viewkit_menus_desktop_tests screen_grab)
  endif()
  add_test(NAME viewkit_menus_desktop COMMAND viewkit_menus_desktop_tests)
  set_tests_properties(viewkit_menus_desktop PROPERTIES LABELS "viewkit;desktop" TIMEOUT 120 RUN_SERIAL TRUE)
endif()
