# qvr_host_process: the stand-in host's real-time side (context records, packet mailboxes, private blocks,
# meters) and what the host needs around it to render audio: component choice, parameters set from text,
# settings files, sound files written in full or not at all, and the built-in guitar phrase.
find_package(PkgConfig REQUIRED)
pkg_check_modules(QVR_HOST_SNDFILE REQUIRED IMPORTED_TARGET sndfile)
add_library(qvr_host_process STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Process/QVRHost_PacketMailbox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Process/QVRHost_ComponentChoice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Process/QVRHost_Dma.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Process/QVRHost_Processor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Process/QVRHost_ParameterAccess.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Process/QVRHost_HostedEffect.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Process/QVRHost_OutputFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Process/QVRHost_SettingsFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Process/QVRHost_SoundFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Process/QVRHost_GuitarPhrase.cpp
)
target_include_directories(qvr_host_process PUBLIC ${CMAKE_CURRENT_LIST_DIR}/Process)
target_link_libraries(qvr_host_process PUBLIC qvr_host_instances PRIVATE PkgConfig::QVR_HOST_SNDFILE qvr_warnings)
target_link_libraries(qvr_host INTERFACE qvr_host_process)
