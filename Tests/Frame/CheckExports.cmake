# cmake -DNM=<nm> -DBUNDLE=<shared object> -P CheckExports.cmake
# cmake -DNM=<nm> -DBUNDLE_DIR=<folder of .qvrplugin bundles> -P CheckExports.cmake
# Fails unless each shared object's defined dynamic symbols are exactly the seven YCB entry points.
set(expected YCBCanUnloadNow YCBGetClassFactory YCBGetSDKVersion YCBRegisterComponent YCBRegisterPlugin
  YCBShutdown YCBStartup)

function(check_exports so)
  execute_process(COMMAND ${NM} -D --defined-only ${so} OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${NM} could not read ${so}")
  endif()
  string(REGEX MATCHALL "[^\n]+" lines "${listing}")
  set(found "")
  foreach(line ${lines})
    string(REGEX REPLACE "^[0-9a-fA-F]* *[A-Za-z] +" "" symbol "${line}")
    list(APPEND found ${symbol})
  endforeach()
  list(SORT found)
  if(NOT found STREQUAL expected)
    message(FATAL_ERROR "${so} exports\n  ${found}\ninstead of\n  ${expected}")
  endif()
  message(STATUS "${so} exports exactly the seven entry points")
endfunction()

if(BUNDLE)
  check_exports(${BUNDLE})
endif()
if(BUNDLE_DIR)
  file(GLOB objects ${BUNDLE_DIR}/*.qvrplugin/Contents/x86_64-linux/*.so)
  foreach(so ${objects})
    check_exports(${so})
  endforeach()
endif()
