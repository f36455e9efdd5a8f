# qvr_params: the effect-parameters base every model's parameter object derives from.
add_library(qvr_params STATIC
  ${QVR_LIBRARY_SOURCE}/Parameters/QVR_IEffectParameters.cpp
  ${QVR_LIBRARY_SOURCE}/Parameters/QVR_CEffectParameters.cpp
  ${QVR_LIBRARY_SOURCE}/Parameters/QVR_CEffectParameters_Chunk.cpp
  ${QVR_LIBRARY_SOURCE}/Parameters/QVR_NormalizedConversion.cpp
)
target_include_directories(qvr_params PUBLIC ${QVR_LIBRARY_INCLUDES})
target_link_libraries(qvr_params PUBLIC qvr_runtime qvr_delegates qvr_core PRIVATE qvr_warnings)
