# `qvrhost editor` options on Marrowbay: --io chooses a configuration the bundle registers and refuses one it
# lacks; --set, --play and --print-params take effect and the value shows when the editor closes.
include(${CMAKE_CURRENT_LIST_DIR}/RunQvrhost.cmake)
run_qvrhost(editor ${BUNDLE} --io mono --set Mix=7 --play --wakeups 5 --print-params)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "qvrhost editor failed (${result}): ${errors}")
endif()
foreach(expected "size 700x270" "playing" "\"Vol \" 7.0" "live objects: 0")
  string(FIND "${output}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "no \"${expected}\" in:\n${output}")
  endif()
endforeach()
execute_process(COMMAND ${QVRHOST} editor ${BUNDLE} --io mono-stereo
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
string(FIND "${errors}" "no mono-in/stereo-out component" at)
if(result EQUAL 0 OR at EQUAL -1)
  message(FATAL_ERROR "--io mono-stereo on a bundle without it: ${result}, ${errors}")
endif()
