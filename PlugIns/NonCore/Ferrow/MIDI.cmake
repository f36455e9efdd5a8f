# ferrow_midi: the family's parameter object with MIDI learn and the MIDI byte-stream parser.
add_library(ferrow_midi STATIC
  ${FERROW_SOURCE}/QVR_CMidiParser.cpp
  ${FERROW_SOURCE}/QVR_CMidiLearnParametersDelegate.cpp
  ${FERROW_SOURCE}/Ferrow_CEffectParametersMIDI.cpp
)
target_include_directories(ferrow_midi PUBLIC ${FERROW_SOURCE})
target_link_libraries(ferrow_midi PUBLIC qvr_params PRIVATE qvr_warnings)
