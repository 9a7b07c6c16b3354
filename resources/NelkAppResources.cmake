# nelk_add_app_resources(<target>)
#
# Binds the application's resources (nelk.rc with its id header and pictures) into <target> as
# its module 0, and lets <target> and what links it include nelk_ids.h. Called once, for the
# OBJECT library nelk_resources (app/CMakeLists.txt) that the program, the tests reading its
# resources and nelk_bench link, so all carry the same bytes.
function(nelk_add_app_resources target)
  set(dir ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  set(pictures check_24x24 check_32x30 cross_24x24 cross_32x30 question_24x24 question_32x30 grey transparent
      easel)
  list(TRANSFORM pictures PREPEND ${dir}/)
  list(TRANSFORM pictures APPEND .xpm)
  nelk_add_resources(${target} ${dir}/nelk.rc DEPENDS ${dir}/nelk_ids.h ${pictures})
  target_include_directories(${target} PUBLIC ${dir})
endfunction()

# nelk_add_help_library(<target>): the help library Nelk.Hlp beside the program.
include(${CMAKE_CURRENT_LIST_DIR}/NelkHelp.cmake)
