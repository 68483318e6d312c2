# vcl_add_resources(TARGET NAME=FILE ...): an object library that compiles the files into
# whatever links it, each found at run time under its NAME.
function(vcl_add_resources target)
  set(output "${CMAKE_CURRENT_BINARY_DIR}/${target}.cpp")
  set(files "")
  set(entries "")
  foreach(entry IN LISTS ARGN)
    string(REGEX MATCH "^([^=]+)=(.+)$" _ "${entry}")
    set(file "${CMAKE_CURRENT_SOURCE_DIR}/${CMAKE_MATCH_2}")
    list(APPEND files "${file}")
    list(APPEND entries "${CMAKE_MATCH_1}=${file}")
  endforeach()
  string(REPLACE ";" "|" entries_arg "${entries}")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND ${CMAKE_COMMAND} "-DOUTPUT=${output}" "-DRESOURCES=${entries_arg}"
            -P "${PROJECT_SOURCE_DIR}/cmake/EmbedResources.cmake"
    DEPENDS ${files} "${PROJECT_SOURCE_DIR}/cmake/EmbedResources.cmake"
    COMMENT "Embedding resources of ${target}"
    VERBATIM)
  add_library(${target} OBJECT "${output}")
  target_link_libraries(${target} PRIVATE vcl_internal)
endfunction()
