# qvr_core: component base, result codes, exceptions, host services, effect description wrappers.
add_library(qvr_core STATIC
  ${QVR_LIBRARY_SOURCE}/Core/CYCBUnknown.cpp
  ${QVR_LIBRARY_SOURCE}/Core/QVR_Results.cpp
  ${QVR_LIBRARY_SOURCE}/Core/QVR_Exception.cpp
  ${QVR_LIBRARY_SOURCE}/Core/QVR_CheckedResult.cpp
  ${QVR_LIBRARY_SOURCE}/Core/QVR_CHostServices.cpp
  ${QVR_LIBRARY_SOURCE}/Core/QVR_VHostServices.cpp
  ${QVR_LIBRARY_SOURCE}/Core/QVR_VCollection.cpp
  ${QVR_LIBRARY_SOURCE}/Core/QVR_VEffectDescriptor.cpp
  ${QVR_LIBRARY_SOURCE}/Core/QVR_VComponentDescriptor.cpp
  ${QVR_LIBRARY_SOURCE}/Core/QVR_VPropertyMap.cpp
  ${QVR_LIBRARY_SOURCE}/Core/QVR_VDescriptionHost.cpp
  ${QVR_LIBRARY_SOURCE}/Core/QVR_VFeatureInfo.cpp
)
target_include_directories(qvr_core PUBLIC ${QVR_LIBRARY_INCLUDES})
target_link_libraries(qvr_core PUBLIC qvr_interfaces PRIVATE qvr_warnings)

# qvr_entry: the seven exports and the entry points behind them. An OBJECT library, so its objects are
# compiled into each bundle that links it (qvr_add_bundle does): symbols of static archives are never
# exported from a bundle. A bundle also defines the family entry GetEffectDescriptions.
add_library(qvr_entry OBJECT
  ${QVR_LIBRARY_SOURCE}/Interfaces/YCBExports.cpp
  ${QVR_LIBRARY_SOURCE}/Interfaces/QVR_EntryPoints.cpp
)
target_include_directories(qvr_entry PUBLIC ${QVR_LIBRARY_SOURCE}/Interfaces)
target_link_libraries(qvr_entry PUBLIC qvr_core PRIVATE qvr_warnings)
