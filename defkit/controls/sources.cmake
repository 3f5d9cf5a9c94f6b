# The composite controls: the frame they share and the box container with its layout, resources and builders.
list(APPEND defkit_sources
  controls/frame.cpp
  controls/box.cpp
  controls/box_layout.cpp
  controls/box_resources.cpp
  controls/box_builders.cpp)
