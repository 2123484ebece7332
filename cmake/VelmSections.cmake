# velm_add_section(<NN> JOBS <job>... [SOURCES <file>...] [EXTRA_ENTRIES <function>...] [DEPS <target>...]
#                  [FILE_BY_FILE])
#
# The library velm_game_sectionNN of one section folder (game/sectionNN), and everything a section
# would otherwise write by hand and copy from the next: its job list (game/sectionNN/functions.h),
# its definition (velm_sectionNN_definition(), the function list assembled from the job tables) and
# the check of that definition, which velm_add_section_tests adds to the section's tests.
#
# A job is one table, include/game/sectionNN/<job>.h defining VELM_SECTIONNN_<JOB>(F, ALIAS), and
# its code, src/<job>.cpp where the job has a file of that name. SOURCES are the section's further
# files (a job's code split over several files, steps several jobs share). EXTRA_ENTRIES name
# functions `std::vector<runtime::FunctionEntry> game::sectionNN::<function>()`, each declared in
# include/game/sectionNN/<function>.h and defined in src/<function>.cpp: further entries of the
# function list that answer at addresses with no MIPS code of their own (size 0), such as the OS
# library functions the runtime replaces at their library addresses. The check reads the section's
# hook-site list, include/game/sectionNN/hook_sites.h, where the section has one. The section's
# kind table, include/game/sectionNN/kind_table.h (game/object_kinds.h), where it has one, joins
# its definition, and the check finds each of its routines among the section's functions; so does its
# list of enemy float stores, include/game/sectionNN/enemy_store_rows.h (game/enemy_store_rows.h),
# where it has one; so does its list of the game modes it starts,
# include/game/sectionNN/game_mode_entries.h (game/game_mode_entries.h), where it has one; so does
# its list of code no function of the list covers,
# include/game/sectionNN/unlisted_code.h (each span with what it holds), where it has one. The
# section's files
# compile in batches (velm_batch_sources), so no two of them may give one name to two things;
# FILE_BY_FILE marks a section whose files still do.
set(VELM_SECTION_TEMPLATES ${CMAKE_CURRENT_LIST_DIR}/section)

function(velm_add_section nn)
  cmake_parse_arguments(ARG "FILE_BY_FILE" "" "JOBS;SOURCES;EXTRA_ENTRIES;DEPS" ${ARGN})
  set(batching BATCHED)
  if(ARG_FILE_BY_FILE)
    set(batching "")
  endif()
  set(section section${nn})
  math(EXPR VELM_SECTION_INDEX "${nn}")
  set(VELM_SECTION ${section})
  set(VELM_SECTION_NN ${nn})
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/generated)

  set(sources "")
  set(VELM_SECTION_JOB_INCLUDES "")
  set(VELM_SECTION_JOB_TABLES "")
  foreach(job IN LISTS ARG_JOBS)
    string(TOUPPER "${job}" table)
    string(APPEND VELM_SECTION_JOB_INCLUDES "#include \"game/${section}/${job}.h\"\n")
    string(APPEND VELM_SECTION_JOB_TABLES "    VELM_SECTION${nn}_${table}(F, ALIAS) \\\n")
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/src/${job}.cpp)
      list(APPEND sources src/${job}.cpp)
    endif()
  endforeach()

  set(VELM_SECTION_EXTRA_INCLUDES "")
  set(VELM_SECTION_EXTRA_APPENDS "")
  set(VELM_SECTION_EXTRA_TEST_APPENDS "")
  foreach(extra IN LISTS ARG_EXTRA_ENTRIES)
    string(APPEND VELM_SECTION_EXTRA_INCLUDES "#include \"game/${section}/${extra}.h\"\n")
    string(APPEND VELM_SECTION_EXTRA_APPENDS "    append(functions, game::${section}::${extra}());\n")
    string(APPEND VELM_SECTION_EXTRA_TEST_APPENDS "    append(game::${section}::${extra}());\n")
    list(APPEND sources src/${extra}.cpp)
  endforeach()

  # A hook-site list that appears later is picked up: the folder's change reruns the configuration.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/include/game/${section})
  # The check of a list the section does not have is not generated: it would walk an empty list.
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/include/game/${section}/hook_sites.h)
    set(VELM_SECTION_HOOK_SITES "#include \"game/${section}/hook_sites.h\"")
    set(VELM_SECTION_HAS_HOOK_SITES 1)
  else()
    set(VELM_SECTION_HOOK_SITES "// The section hands no hook a site key.")
    set(VELM_SECTION_HAS_HOOK_SITES 0)
  endif()

  # The kinds whose routines the section holds (game/object_kinds.h), the float stores of its enemy
  # routines the native enemy layer takes as plain terms (game/enemy_store_rows.h), the game modes
  # it starts (game/game_mode_entries.h) and the code no function of its list covers: each where
  # the section lists them.
  velm_section_optional_rows(KIND_TABLE VELM_OBJECT_KIND_ROW "The section holds no object kind's routines.")
  velm_section_optional_rows(ENEMY_STORE_ROWS VELM_ENEMY_STORE_ROW "The section lists no enemy float store.")
  velm_section_optional_rows(GAME_MODE_ENTRIES VELM_GAME_MODE_ENTRY "The section starts no game mode.")
  velm_section_optional_rows(UNLISTED_CODE VELM_UNLISTED_CODE_ENTRY
                             "No function of the section's list leaves code uncovered.")

  configure_file(${VELM_SECTION_TEMPLATES}/functions.h.in ${generated}/include/game/${section}/functions.h @ONLY)
  configure_file(${VELM_SECTION_TEMPLATES}/section_definition.cpp.in ${generated}/section_definition.cpp @ONLY)
  configure_file(${VELM_SECTION_TEMPLATES}/section_definition_test.cpp.in ${generated}/section_definition_test.cpp
                 @ONLY)

  # A section's headers include the section interface, the formats and the sections below it, so
  # its users see them too. Its guest accesses go into the guest RAM reservation, which the
  # address sanitizer cannot see into: the undefined-behaviour sanitizer alone checks it.
  velm_add_library(velm_game_${section}
    SOURCES ${generated}/section_definition.cpp ${sources} ${ARG_SOURCES}
    PUBLIC_DEPS velm_game_section_api velm_formats velm_graphics_records ${ARG_DEPS}
    SANITIZE undefined
    ${batching})
  target_include_directories(velm_game_${section} PUBLIC ${generated}/include)
  # In the sanitizer builds without debug information, a third of its compile: the undefined-
  # behaviour sanitizer's reports carry their source lines themselves, and a stack trace still
  # names each translated function.
  if(VELM_SANITIZE OR VELM_THREAD_SANITIZE)
    target_compile_options(velm_game_${section} PRIVATE -g0)
  endif()
  set_target_properties(velm_game_${section} PROPERTIES VELM_DEFINITION_TEST ${generated}/section_definition_test.cpp)
endfunction()

# velm_section_optional_rows(<LIST> <row macro> <absent comment>), inside velm_add_section: a list
# a section may keep in include/game/sectionNN/<list>.h, a table VELM_SECTIONNN_<LIST>(ROW). Sets,
# for the section's generated sources, VELM_SECTION_<LIST>_INCLUDE (its include, or the comment
# where the section has no such list), VELM_SECTION_<LIST> (its rows through <row macro>, or none)
# and VELM_SECTION_HAS_<LIST> (1 or 0), so that no check walks a list the section does not have.
function(velm_section_optional_rows list row absent)
  string(TOLOWER "${list}" header)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/include/game/${section}/${header}.h)
    set(VELM_SECTION_${list}_INCLUDE "#include \"game/${section}/${header}.h\"" PARENT_SCOPE)
    set(VELM_SECTION_${list} "VELM_SECTION${nn}_${list}(${row})" PARENT_SCOPE)
    set(VELM_SECTION_HAS_${list} 1 PARENT_SCOPE)
  else()
    set(VELM_SECTION_${list}_INCLUDE "// ${absent}" PARENT_SCOPE)
    set(VELM_SECTION_${list} "" PARENT_SCOPE)
    set(VELM_SECTION_HAS_${list} 0 PARENT_SCOPE)
  endif()
endfunction()
