# The test-automation queries and the loading of the test agent.
list(APPEND VIEWKIT_SOURCES
  agent/agent_loader.cpp)
