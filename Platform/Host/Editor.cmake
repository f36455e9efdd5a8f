# qvr_host_editor: editors in real X11 windows (Xlib only: the host adds no JUCE of its own to the
# process), the host object an editor or icon provider is given, the host's wake-up loop, screenshots
# to PNG, and icon providers.
find_package(PkgConfig REQUIRED)
pkg_check_modules(QVR_HOST_X11 REQUIRED IMPORTED_TARGET x11 libpng)
add_library(qvr_host_editor STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Editor/QVRHost_XWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Editor/QVRHost_PngFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Editor/QVRHost_HostViewContainer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Editor/QVRHost_EditorHostObject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Editor/QVRHost_HostEditor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Editor/QVRHost_HostIcon.cpp
)
target_include_directories(qvr_host_editor PUBLIC ${CMAKE_CURRENT_LIST_DIR}/Editor)
target_link_libraries(qvr_host_editor PUBLIC qvr_host_instances qvr_host_runtime qvr_interfaces qvr_core PkgConfig::QVR_HOST_X11
  PRIVATE qvr_warnings)
target_link_libraries(qvr_host INTERFACE qvr_host_editor)
