# Family signal-processing helpers: smoothing factor, block length, wave-shaper tables, bypass tail.
add_library(ferrow_dsp STATIC
  ${FERROW_SOURCE}/Ferrow_Smoothing.cpp
  ${FERROW_SOURCE}/Ferrow_WaveShaper.cpp
  ${FERROW_SOURCE}/Ferrow_BypassSmoothing.cpp)
target_include_directories(ferrow_dsp PUBLIC ${FERROW_SOURCE})
target_link_libraries(ferrow_dsp PUBLIC qvr_dsp PRIVATE qvr_warnings)
