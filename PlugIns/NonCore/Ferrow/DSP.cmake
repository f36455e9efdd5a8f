# Family signal-processing helpers: smoothing factor, block length, wave-shaper tables, bypass tail, and the
# transfer curves several models share (Source/Tables/).
add_library(ferrow_dsp STATIC
  ${FERROW_SOURCE}/Ferrow_Smoothing.cpp
  ${FERROW_SOURCE}/Ferrow_WaveShaper.cpp
  ${FERROW_SOURCE}/Ferrow_BypassSmoothing.cpp
  ${FERROW_SOURCE}/Tables/LUT_SoftClippers.cpp)
target_include_directories(ferrow_dsp PUBLIC ${FERROW_SOURCE} ${FERROW_SOURCE}/Tables)
target_link_libraries(ferrow_dsp PUBLIC qvr_dsp PRIVATE qvr_warnings)
