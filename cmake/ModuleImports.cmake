# Writes the linker's dynamic list of the symbols that the modules leave undefined, for the
# executable that loads them to export those of the layer and no others. Called at build time
# with NM, OUTPUT and MODULES (the modules' files joined by "|").
string(REPLACE "|" ";" MODULES "${MODULES}")
set(names "")
foreach(module IN LISTS MODULES)
  execute_process(COMMAND "${NM}" --dynamic --undefined-only --format=just-symbols "${module}"
                  OUTPUT_VARIABLE undefined COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX REPLACE "\n$" "" undefined "${undefined}")
  string(REPLACE "\n" ";" undefined "${undefined}")
  list(APPEND names ${undefined})
endforeach()
# Versioned names are the system libraries'.
list(FILTER names EXCLUDE REGEX "@")
list(REMOVE_DUPLICATES names)
list(SORT names)
list(JOIN names ";\n  " lines)
file(WRITE "${OUTPUT}.tmp" "{\n  ${lines};\n};\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
