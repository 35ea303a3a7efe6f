# Run by CPack on the files it is about to pack: the programs lose their
# debugging symbols and the .comment and .note sections, as Debian's own
# packages do.
file(GLOB _programs ${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/bin/*)
foreach(_program ${_programs})
  execute_process(
    COMMAND ${CPACK_TORVEL_STRIP} --remove-section=.comment --remove-section=.note
            --strip-unneeded ${_program}
    RESULT_VARIABLE _result)
  if(NOT _result EQUAL 0)
    message(FATAL_ERROR "strip failed on ${_program}")
  endif()
endforeach()
