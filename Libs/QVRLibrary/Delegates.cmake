# qvr_delegates: strings, taper and display delegates, settings-chunk format.
add_library(qvr_delegates STATIC
  ${QVR_LIBRARY_SOURCE}/Delegates/QVR_CString.cpp
  ${QVR_LIBRARY_SOURCE}/Delegates/QVR_TaperDelegates.cpp
  ${QVR_LIBRARY_SOURCE}/Delegates/QVR_DisplayDelegates.cpp
  ${QVR_LIBRARY_SOURCE}/Delegates/QVR_CBinaryDisplayDelegate.cpp
  ${QVR_LIBRARY_SOURCE}/Delegates/QVR_CStateDisplayDelegate.cpp
  ${QVR_LIBRARY_SOURCE}/Delegates/QVR_CChunkDataParser.cpp
)
target_include_directories(qvr_delegates PUBLIC ${QVR_LIBRARY_INCLUDES})
# The chunk writer and reader report through the host's trace.
target_link_libraries(qvr_delegates PUBLIC qvr_core PRIVATE qvr_warnings)
