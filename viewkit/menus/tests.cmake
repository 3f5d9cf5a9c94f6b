# Menus in one process over the window layer (the layer's own injected input), and a program of menus driven
# on the test display by xdotool as a person would.
querline_test(viewkit_menus_tests
  SOURCES menus/tests/menus_test.cpp
  LIBS viewkit suppkit platform_window
  LABELS viewkit)
if(TARGET viewkit_menus_tests)
  target_include_directories(viewkit_menus_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
endif()
