# dynamic_symbols(NM LIBRARY KINDS RESULT)
# Sets RESULT to the names of the dynamic symbols that the shared library LIBRARY defines and whose nm kind letter
# matches the regular expression KINDS ("[A-Za-z]" for all of them, "[Ti]" for its own functions), each once and
# without a version suffix. Included by the build scripts that read a library's exports.
function(dynamic_symbols nm library kinds result)
  execute_process(COMMAND ${nm} -D --defined-only --format=posix ${library}
    OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${nm} could not read ${library}")
  endif()
  string(REPLACE "\n" ";" lines "${listing}")
  set(names)
  foreach(line IN LISTS lines)
    # "name[@version] kind value size"
    if(line MATCHES "^([^ @]+)[^ ]* (${kinds}) ")
      list(APPEND names ${CMAKE_MATCH_1})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES names)
  set(${result} ${names} PARENT_SCOPE)
endfunction()
