# nelk_add_help_library(<target>)
#
# Compiles the help source nelk.ipf with tools/ipfc into ${CMAKE_BINARY_DIR}/Nelk.Hlp, beside the
# program, whenever the source or the compiler changes, and makes <target> depend on it.
function(nelk_add_help_library target)
  set(source ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/nelk.ipf)
  set(library ${CMAKE_BINARY_DIR}/Nelk.Hlp)
  add_custom_command(
    OUTPUT ${library}
    COMMAND ipfc -o ${library} ${source}
    # ipfc leaves an unchanged library untouched; the touch keeps it newer than its source.
    COMMAND ${CMAKE_COMMAND} -E touch ${library}
    DEPENDS ${source} ipfc
    COMMENT "Compiling the help library Nelk.Hlp"
    VERBATIM)
  if(NOT TARGET nelk_help)
    add_custom_target(nelk_help DEPENDS ${library})
  endif()
  add_dependencies(${target} nelk_help)
endfunction()
