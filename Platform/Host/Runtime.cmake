# qvr_host_runtime: the stand-in host's runtime objects of an instance (controller with its packet
# store and meters, automation delegate with the host's update loop, transport, page tables).
add_library(qvr_host_runtime STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Runtime/QVRHost_HostAutomationDelegate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Runtime/QVRHost_HostCallLog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Runtime/QVRHost_HostController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Runtime/QVRHost_HostPageTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Runtime/QVRHost_HostPageTableController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Runtime/QVRHost_HostTransport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Runtime/QVRHost_InstanceHost.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Runtime/QVRHost_PacketStore.cpp
)
target_include_directories(qvr_host_runtime PUBLIC ${CMAKE_CURRENT_LIST_DIR}/Runtime)
# The frame's headers give the result codes and the string interface.
target_link_libraries(qvr_host_runtime PUBLIC qvr_interfaces qvr_core PRIVATE qvr_warnings)
target_link_libraries(qvr_host INTERFACE qvr_host_runtime)
