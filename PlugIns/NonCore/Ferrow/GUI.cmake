# ferrow_gui: the family's editor base (the content view with the MIDI-learn menu) on the editor framework.
if(TARGET qvr_gui)
  add_library(ferrow_gui STATIC ${FERROW_SOURCE}/Ferrow_ViewComponentMIDI.cpp ${FERROW_SOURCE}/HidingEditText.cpp)
  target_include_directories(ferrow_gui PUBLIC ${FERROW_SOURCE})
  target_link_libraries(ferrow_gui PUBLIC jex qvr_gui PRIVATE qvr_warnings)
endif()
