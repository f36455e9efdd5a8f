# qvr_gui: the editor and icon bases; the editor's view is a JUCE component tree.
set(QVR_GUI_SOURCE ${QVR_LIBRARY_SOURCE}/Extensions/GUI)
add_library(qvr_gui STATIC
  ${QVR_GUI_SOURCE}/QVR_IEffectGUI.cpp
  ${QVR_GUI_SOURCE}/QVR_CEffectGUI.cpp
  ${QVR_GUI_SOURCE}/QVR_JuceCount.cpp
  ${QVR_GUI_SOURCE}/QVR_CEffectGUI_Juce.cpp
  ${QVR_GUI_SOURCE}/QVR_JuceContentView.cpp
  ${QVR_GUI_SOURCE}/QVR_IEffectGUI_Icon.cpp
  ${QVR_GUI_SOURCE}/QVR_CEffectGUI_Icon.cpp
)
target_include_directories(qvr_gui PUBLIC ${QVR_GUI_SOURCE})
target_link_libraries(qvr_gui PUBLIC qvr_runtime qvr_delegates qvr_core qvr_interfaces qvr_juce PRIVATE qvr_warnings)
