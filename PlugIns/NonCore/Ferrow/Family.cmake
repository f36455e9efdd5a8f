# ferrow_family: the family's per-configuration record (Ferrow::Plugin_Config) and the declarations of the
# category describers. The family entry GetEffectDescriptions is compiled into each bundle, bound to its
# category, by
#   ferrow_family_entry(<Deliverable> <Category>)
# with <Category> one of Delay, Modulation, Distortion, Reverb, Dynamics, Wah.
add_library(ferrow_family INTERFACE)
target_include_directories(ferrow_family INTERFACE ${FERROW_SOURCE})
target_link_libraries(ferrow_family INTERFACE qvr_core)

function(ferrow_family_entry target category)
  set(categories Delay Modulation Distortion Reverb Dynamics Wah)
  if(NOT category IN_LIST categories)
    message(FATAL_ERROR "ferrow_family_entry(${target} ${category}): the category is one of ${categories}")
  endif()
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/Source/Ferrow_GetEffectDescriptions.cpp)
  target_compile_definitions(${target} PRIVATE FERROW_CATEGORY=FERROW_CATEGORY_${category})
  target_link_libraries(${target} PRIVATE ferrow_family)
endfunction()

# ferrow_model(<model> DIR <folder> DSP <source>... [DSP_LIBRARIES <lib>...] PARAMS <source>...
#              [PARAMS_LIBRARIES <lib>...])
# A model's two libraries, sources named below DIR, which both publish DIR: <model>_dsp, its records, state and
# real-time code (no host, no parameter object, no JUCE), and <model>_params, its parameter object over it.
function(ferrow_model model)
  cmake_parse_arguments(ARG "" "DIR" "DSP;DSP_LIBRARIES;PARAMS;PARAMS_LIBRARIES" ${ARGN})
  list(TRANSFORM ARG_DSP PREPEND ${ARG_DIR}/)
  list(TRANSFORM ARG_PARAMS PREPEND ${ARG_DIR}/)
  add_library(${model}_dsp STATIC ${ARG_DSP})
  target_include_directories(${model}_dsp PUBLIC ${ARG_DIR})
  target_link_libraries(${model}_dsp PUBLIC ${ARG_DSP_LIBRARIES} PRIVATE qvr_warnings)
  add_library(${model}_params STATIC ${ARG_PARAMS})
  target_include_directories(${model}_params PUBLIC ${ARG_DIR})
  target_link_libraries(${model}_params PUBLIC ${model}_dsp ${ARG_PARAMS_LIBRARIES} PRIVATE qvr_warnings)
endfunction()

# ferrow_bundle(<Deliverable> CATEGORY <Category> [SOURCES <file>...] LIBRARIES <lib>...
#               [SKIN <folder> LAYOUTS <root>... [INCLUDES <file>...] [FAMILY <file>...]])
# A deliverable: its bundle, the family entry bound to its category and, once the skin tool is built, the
# skin painted from its layouts (names below SKIN; FAMILY the family's files they name, ferrow_skin). Nothing
# without the entry points.
function(ferrow_bundle name)
  cmake_parse_arguments(ARG "" "CATEGORY;SKIN" "SOURCES;LIBRARIES;LAYOUTS;INCLUDES;FAMILY" ${ARGN})
  if(NOT TARGET qvr_entry)
    return()
  endif()
  qvr_add_bundle(${name} SOURCES ${ARG_SOURCES} LIBRARIES ${ARG_LIBRARIES} ferrow_family)
  ferrow_family_entry(${name} ${ARG_CATEGORY})
  if(ARG_LAYOUTS AND COMMAND ferrow_skin)
    ferrow_skin(${name} DIR ${ARG_SKIN} LAYOUTS ${ARG_LAYOUTS} INCLUDES ${ARG_INCLUDES} FAMILY ${ARG_FAMILY})
  endif()
endfunction()
