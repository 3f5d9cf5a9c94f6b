# Text drawing and measuring, bidirectional text, clipboard text and the font query.
list(APPEND VIEWKIT_SOURCES
  text/common.cpp
  text/measure.cpp
  text/draw.cpp
  text/clipboard_text.cpp
  text/font_query.cpp)
list(APPEND VIEWKIT_PRIVATE_LIBS platform_lang)
