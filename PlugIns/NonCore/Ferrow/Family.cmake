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
