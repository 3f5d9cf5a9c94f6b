# Copies the files matching PATTERN from SOURCE to DESTINATION when they changed (run with cmake -P).
file(MAKE_DIRECTORY ${DESTINATION})
file(GLOB files ${SOURCE}/${PATTERN})
foreach(file IN LISTS files)
  get_filename_component(name ${file} NAME)
  file(COPY_FILE ${file} ${DESTINATION}/${name} ONLY_IF_DIFFERENT)
endforeach()
