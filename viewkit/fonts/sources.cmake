# Fonts, the font alias file and the font-name mapper.
list(APPEND VIEWKIT_SOURCES
  fonts/alias_file.cpp
  fonts/font_charsets.cpp
  fonts/font_lookup.cpp
  fonts/font_mapper.cpp)
list(APPEND VIEWKIT_PRIVATE_LIBS platform_lang)

# The site's alias file: a default of ours beside the program (share/querline), replaced by one found along
# the toolkit's search path.
configure_file(${CMAKE_CURRENT_LIST_DIR}/fontalias.cfg ${CMAKE_BINARY_DIR}/share/querline/fontalias.cfg COPYONLY)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/fontalias.cfg DESTINATION ${CMAKE_INSTALL_DATADIR}/querline)
