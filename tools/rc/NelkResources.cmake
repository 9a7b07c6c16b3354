# nelk_add_resources(<target> <script> [INCLUDE_DIRS dir...] [DEPENDS file...])
#
# Compiles the resource script with rc at build time into <target>_resources.res and links it
# into <target> as module 0 (pm/resources.h), through a generated source that is rewritten only
# when the resources change. The script's own directory is searched first for includes and
# images; list the headers and images it reads under DEPENDS so that changing them rebuilds.
function(nelk_add_resources target script)
  cmake_parse_arguments(PARSE_ARGV 2 ARG "" "" "INCLUDE_DIRS;DEPENDS")
  get_filename_component(script_path ${script} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  set(res ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.res)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp)
  set(include_args "")
  foreach(dir IN LISTS ARG_INCLUDE_DIRS)
    get_filename_component(dir_path ${dir} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND include_args -I ${dir_path})
  endforeach()
  add_custom_command(OUTPUT ${res}
    COMMAND rc ${include_args} -o ${res} ${script_path}
    DEPENDS rc ${script_path} ${ARG_DEPENDS}
    COMMENT "Compiling resources ${script}"
    VERBATIM)
  add_custom_command(OUTPUT ${source}
    COMMAND rc --embed ${res} ${source}
    DEPENDS rc ${res}
    VERBATIM)
  target_sources(${target} PRIVATE ${source})
endfunction()
