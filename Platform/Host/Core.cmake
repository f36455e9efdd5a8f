# qvr_host_core: the stand-in host's object and component factory, host services, description components and the
# bundle loader. Tests and the qvrhost command drive bundles through it.
add_library(qvr_host_core STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Core/QVRHost_State.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Core/QVRHost_Components.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Core/QVRHost_HostObject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Core/QVRHost_Bundle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Core/QVRHost_Session.cpp
)
target_include_directories(qvr_host_core PUBLIC ${CMAKE_CURRENT_LIST_DIR}/Core)
# The host uses the result codes of the frame's header only, none of its code.
target_include_directories(qvr_host_core PUBLIC ${CMAKE_SOURCE_DIR}/Libs/QVRLibrary/source/Core)
target_link_libraries(qvr_host_core PUBLIC qvr_interfaces ${CMAKE_DL_LIBS} PRIVATE qvr_warnings)
target_link_libraries(qvr_host INTERFACE qvr_host_core)
