# ferrow_views: what the family's category views share (the controls they find by name after reading their
# layout, each paired with an edit text, and the mouse handling around them), on the editor framework.
if(TARGET ferrow_gui)
  add_library(ferrow_views STATIC ${FERROW_SOURCE}/GUI/Ferrow_PairedControls.cpp)
  target_include_directories(ferrow_views PUBLIC ${FERROW_SOURCE}/GUI)
  target_link_libraries(ferrow_views PUBLIC ferrow_gui PRIVATE qvr_warnings)
endif()
