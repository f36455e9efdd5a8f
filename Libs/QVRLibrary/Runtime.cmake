# qvr_runtime: runtime host wrappers, parameters and parameter manager, coefficient packets.
add_library(qvr_runtime STATIC
  ${QVR_LIBRARY_SOURCE}/Runtime/QVR_CMutex.cpp
  ${QVR_LIBRARY_SOURCE}/Runtime/QVR_CPacketDispatcher.cpp
  ${QVR_LIBRARY_SOURCE}/Runtime/QVR_CParameter.cpp
  ${QVR_LIBRARY_SOURCE}/Runtime/QVR_CParameterManager.cpp
  ${QVR_LIBRARY_SOURCE}/Runtime/QVR_VAutomationDelegate.cpp
  ${QVR_LIBRARY_SOURCE}/Runtime/QVR_VController.cpp
  ${QVR_LIBRARY_SOURCE}/Runtime/QVR_VPageTable.cpp
  ${QVR_LIBRARY_SOURCE}/Runtime/QVR_VTransport.cpp
  ${QVR_LIBRARY_SOURCE}/Runtime/QVR_VViewContainer.cpp
)
target_include_directories(qvr_runtime PUBLIC ${QVR_LIBRARY_INCLUDES})
target_link_libraries(qvr_runtime PUBLIC qvr_core qvr_delegates qvr_interfaces PRIVATE qvr_warnings)
