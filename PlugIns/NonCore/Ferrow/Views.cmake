# ferrow_views: what the family's category views share (the controls they find by name after reading their
# layout, each paired with an edit text, and the mouse handling around them; the picture popup of the delay and
# modulation views' Sync), on the editor framework.
if(TARGET ferrow_gui)
  add_library(ferrow_views STATIC ${FERROW_SOURCE}/GUI/Ferrow_PairedControls.cpp
    ${FERROW_SOURCE}/GUI/Ferrow_ValueImagePopup.cpp)
  target_include_directories(ferrow_views PUBLIC ${FERROW_SOURCE}/GUI)
  target_link_libraries(ferrow_views PUBLIC ferrow_gui PRIVATE qvr_warnings)
endif()
