querline_test(viewkit_agent_tests
  SOURCES agent/tests/agent_test.cpp
  LIBS viewkit suppkit platform_window platform_base
  LABELS viewkit)
if(TARGET viewkit_agent_tests)
  add_dependencies(viewkit_agent_tests viewkit_agent)
endif()
