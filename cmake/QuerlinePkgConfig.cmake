# querline_pkg_config(NAME PUBLIC_LIBS): writes NAME.pc for pkg-config and installs it to <libdir>/pkgconfig, so
# that a program built without CMake needs only `pkg-config --cflags --libs NAME`. The libraries of ours that
# NAME's headers and calls expose (PUBLIC_LIBS) become its Requires, so their flags come along. The file finds
# the installed tree from where it lies (${pcfiledir}), so the tree may be moved or installed with --prefix.

set(QUERLINE_PKG_DESCRIPTION_suppkit "Context block, heap, error stack, hash and key-binding tables of the Querline libraries")
set(QUERLINE_PKG_DESCRIPTION_viewkit "Querline toolkit: applications, event loop, timers, windows, views and controls")
set(QUERLINE_PKG_DESCRIPTION_objstore "Querline object store: index files, records, sessions, catalog and scripts")
set(QUERLINE_PKG_DESCRIPTION_defkit "Querline resource library: resource files, node trees, terminal definitions and controls")
set(QUERLINE_PKG_DESCRIPTION_segmem "Querline segmented memory buffers")
set(QUERLINE_PKG_DESCRIPTION_medstrm "Querline media references and streams")
set(QUERLINE_PKG_DESCRIPTION_imagelib "Querline image files over media references")
set(QUERLINE_PKG_DESCRIPTION_codeclib "Querline sound codecs")
set(QUERLINE_PKG_DESCRIPTION_videolib "Querline video files and frames")
set(QUERLINE_PKG_DESCRIPTION_soundlib "Querline sound objects, conversion, playback and recording")
set(QUERLINE_PKG_DESCRIPTION_mediawid "Querline media widgets: image view, video player, sound and import and export dialogs")
set(QUERLINE_PKG_DESCRIPTION_vbxhost "Querline host of custom controls kept in control files")

function(querline_pkg_config name public_libs)
  set(description "${QUERLINE_PKG_DESCRIPTION_${name}}")
  if(NOT description)
    message(FATAL_ERROR "querline_pkg_config: no description of ${name} in QuerlinePkgConfig.cmake")
  endif()
  set(requires)
  foreach(library IN LISTS public_libs)
    get_target_property(exported ${library} QUERLINE_PKG_CONFIG)
    if(NOT exported)
      message(FATAL_ERROR "querline_pkg_config: ${name} exposes ${library}, which has no pkg-config file")
    endif()
    list(APPEND requires ${library})
  endforeach()
  list(JOIN requires " " requires)
  set_target_properties(${name} PROPERTIES QUERLINE_PKG_CONFIG ON)
  set(pkgconfig_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
  file(RELATIVE_PATH to_prefix /${pkgconfig_dir} /)
  string(REGEX REPLACE "/$" "" to_prefix "${to_prefix}")
  set(text "prefix=\${pcfiledir}/${to_prefix}\n"
    "libdir=\${prefix}/${CMAKE_INSTALL_LIBDIR}\n"
    "includedir=\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}\n\n"
    "Name: ${name}\n"
    "Description: ${description}\n"
    "Version: ${PROJECT_VERSION}\n")
  if(requires)
    list(APPEND text "Requires: ${requires}\n")
  endif()
  list(APPEND text "Libs: -L\${libdir} -l${name}\n" "Cflags: -I\${includedir}\n")
  string(CONCAT text ${text})
  set(file ${CMAKE_BINARY_DIR}/pkgconfig/${name}.pc)
  file(CONFIGURE OUTPUT ${file} CONTENT "${text}" @ONLY)
  install(FILES ${file} DESTINATION ${pkgconfig_dir})
endfunction()
