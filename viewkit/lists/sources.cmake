# Lists and pop-up lists.
list(APPEND VIEWKIT_SOURCES
  lists/list.cpp
  lists/pop_up_list.cpp)
