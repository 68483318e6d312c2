# Client code for Wayland protocols, made by wayland-scanner at build time:
#   wayland_client_protocols(SOURCES SCANNER DIRECTORY XML...)
# writes each protocol's header and code into DIRECTORY and appends them to the list SOURCES.
# The generated code is the scanner's: our warnings are not its business.
function(wayland_client_protocols sources scanner directory)
  file(MAKE_DIRECTORY ${directory})
  set(made ${${sources}})
  foreach(xml IN LISTS ARGN)
    get_filename_component(name ${xml} NAME_WE)
    add_custom_command(
      OUTPUT ${directory}/${name}-client.h ${directory}/${name}.c
      COMMAND ${scanner} client-header ${xml} ${directory}/${name}-client.h
      COMMAND ${scanner} private-code ${xml} ${directory}/${name}.c
      DEPENDS ${xml}
      VERBATIM)
    set_source_files_properties(${directory}/${name}.c PROPERTIES COMPILE_OPTIONS "-w")
    list(APPEND made ${directory}/${name}-client.h ${directory}/${name}.c)
  endforeach()
  set(${sources} ${made} PARENT_SCOPE)
endfunction()
