# qvr_host_runtime: the stand-in host's runtime objects of an instance (controller with its packet
# store and meters, automation delegate with the host's update loop, transport, page tables).
add_library(qvr_host_runtime STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Runtime/HostAutomationDelegate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Runtime/HostCallLog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Runtime/HostController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Runtime/HostPageTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Runtime/HostPageTableController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Runtime/HostTransport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Runtime/InstanceHost.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Runtime/PacketStore.cpp
)
target_include_directories(qvr_host_runtime PUBLIC ${CMAKE_CURRENT_LIST_DIR}/Runtime)
# The frame's headers give the result codes and the string interface.
target_link_libraries(qvr_host_runtime PUBLIC qvr_interfaces qvr_core PRIVATE qvr_warnings)
target_link_libraries(qvr_host INTERFACE qvr_host_runtime)
