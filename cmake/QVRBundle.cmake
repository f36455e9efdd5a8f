# qvr_add_bundle(<Deliverable> SOURCES ... [LIBRARIES ...] [RESOURCES ...] [OUTPUT_DIR dir])
#
# Builds <OUTPUT_DIR>/<Deliverable>.qvrplugin/Contents/x86_64-linux/<Deliverable>.so with
# Contents/Resources/ beside it. The seven YCB entry points (target qvr_entry, an OBJECT library) are
# compiled into every bundle; the bundle supplies the family entry GetEffectDescriptions (for the
# product family: ferrow_family_entry(<Deliverable> <Category>)). Everything is hidden but the entry points;
# static libraries' symbols are never re-exported, so two bundles in one process keep
# their own copies of every static (JUCE's included).
set(QVR_BUNDLE_DIR ${CMAKE_BINARY_DIR}/bundles CACHE PATH "Where bundles are written")

# Hidden visibility does not reach the standard library's template instantiations (its namespace is marked
# default), so a version script keeps everything but the entry points local.
set(QVR_BUNDLE_EXPORTS ${CMAKE_BINARY_DIR}/qvr_bundle_exports.map)
file(WRITE ${QVR_BUNDLE_EXPORTS} "{\n  global: YCB*;\n  local: *;\n};\n")

function(qvr_add_bundle name)
  cmake_parse_arguments(ARG "" "OUTPUT_DIR" "SOURCES;LIBRARIES;RESOURCES" ${ARGN})
  if(NOT ARG_OUTPUT_DIR)
    set(ARG_OUTPUT_DIR ${QVR_BUNDLE_DIR})
  endif()
  set(contents ${ARG_OUTPUT_DIR}/${name}.qvrplugin/Contents)
  add_library(${name} MODULE ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} qvr_warnings)
  if(TARGET qvr_entry)
    target_link_libraries(${name} PRIVATE qvr_entry)
  endif()
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    OUTPUT_NAME ${name}
    LIBRARY_OUTPUT_DIRECTORY ${contents}/x86_64-linux
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_link_options(${name} PRIVATE -Wl,--no-undefined -Wl,--exclude-libs,ALL
    -Wl,--version-script=${QVR_BUNDLE_EXPORTS})
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${QVR_BUNDLE_EXPORTS})
  file(MAKE_DIRECTORY ${contents}/Resources)
  foreach(res ${ARG_RESOURCES})
    get_filename_component(res_name ${res} NAME)
    add_custom_command(TARGET ${name} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${res} ${contents}/Resources/${res_name})
  endforeach()
  set_property(TARGET ${name} PROPERTY QVR_BUNDLE_PATH ${ARG_OUTPUT_DIR}/${name}.qvrplugin)
endfunction()
