# qvr_host_instances: effect instances driven as the host drives them: the parameter object's life,
# coefficient packets, private blocks, settings chunks and MIDI.
add_library(qvr_host_instances STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Instances/QVRHost_ChunkRecord.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Instances/QVRHost_EffectInstance.cpp
)
target_include_directories(qvr_host_instances PUBLIC ${CMAKE_CURRENT_LIST_DIR}/Instances)
target_link_libraries(qvr_host_instances PUBLIC qvr_host_runtime qvr_host_core PRIVATE qvr_warnings)
target_link_libraries(qvr_host INTERFACE qvr_host_instances)
