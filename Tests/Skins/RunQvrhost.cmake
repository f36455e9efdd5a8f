# run_qvrhost(<arguments>...): runs ${QVRHOST} with the arguments, leaving its exit code, standard output and
# standard error in `result`, `output` and `errors`; a run that finds no X display (exit 77) ends the calling
# script as skipped. A run that hangs fails after 60 s.
macro(run_qvrhost)
  execute_process(COMMAND ${QVRHOST} ${ARGN} TIMEOUT 60
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(result EQUAL 77)
    message(STATUS "no X display: skipped")
    return()
  endif()
endmacro()
