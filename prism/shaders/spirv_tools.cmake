# SPIR-V support of the raster shader specialiser.
#
# The opcode names printed in messages come from the Khronos headers' opcode enumeration; the
# first name of each value is kept.
find_file(VELM_SPIRV_HPP spirv.hpp PATHS /usr/include/spirv/unified1 REQUIRED NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
set(VELM_SPIRV_GENERATED_DIR ${CMAKE_CURRENT_BINARY_DIR}/spirv)
file(STRINGS ${VELM_SPIRV_HPP} _velm_spirv_ops REGEX "^    Op[A-Za-z0-9_]+ = [0-9]+,")
set(_velm_spirv_names "")
set(_velm_spirv_seen "")
foreach(_line ${_velm_spirv_ops})
  string(REGEX REPLACE "^    (Op[A-Za-z0-9_]+) = ([0-9]+),.*" "\\1;\\2" _pair "${_line}")
  list(GET _pair 0 _name)
  list(GET _pair 1 _value)
  if(NOT _value IN_LIST _velm_spirv_seen)
    list(APPEND _velm_spirv_seen ${_value})
    string(APPEND _velm_spirv_names "    {${_value}u, \"${_name}\"},\n")
  endif()
endforeach()
file(CONFIGURE OUTPUT ${VELM_SPIRV_GENERATED_DIR}/spirv_opcode_names.inc
     CONTENT "// Generated from ${VELM_SPIRV_HPP}: {opcode, name} in ascending opcode order.\n${_velm_spirv_names}")

# velm_specialisable_shader(<header> <variable> <source> [ENTRY <name>] [defines...]): GLSL compiled
# to SPIR-V 1.0 in a header of words that the specialiser can take, with `main` renamed to the
# entry point given. Debug instructions are stripped (the
# specialiser's parser does not take them), and locals that are stored once are forwarded, so that
# expressions over specialisation constants copied into locals become ordinary instructions on the
# constants instead of loads the specialiser cannot fold.
find_program(VELM_GLSLANG_VALIDATOR glslangValidator REQUIRED)
find_program(VELM_SPIRV_OPT spirv-opt REQUIRED)
set(VELM_SPIRV_WORDS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/spirv_words.cmake CACHE INTERNAL "")
function(velm_specialisable_shader header variable source)
  cmake_parse_arguments(PARSE_ARGV 3 arg "" "ENTRY" "")
  set(defines)
  foreach(define ${arg_UNPARSED_ARGUMENTS})
    list(APPEND defines -D${define})
  endforeach()
  set(entry)
  if(arg_ENTRY)
    set(entry -e ${arg_ENTRY} --source-entrypoint main)
  endif()
  get_filename_component(source_dir ${source} DIRECTORY)
  file(GLOB includes ${source_dir}/*.glsl)
  get_filename_component(dir ${header} DIRECTORY)
  set(raw ${header}.raw.spv)
  set(stripped ${header}.spv)
  add_custom_command(
    OUTPUT ${header}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${VELM_GLSLANG_VALIDATOR} -V --target-env vulkan1.0 --quiet ${entry} ${defines} -o ${raw} ${source}
    COMMAND ${VELM_SPIRV_OPT} --strip-debug --eliminate-local-single-store ${raw} -o ${stripped}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${stripped} -DOUTPUT=${header} -DVARIABLE=${variable}
            -P ${VELM_SPIRV_WORDS_SCRIPT}
    DEPENDS ${source} ${includes} ${VELM_SPIRV_WORDS_SCRIPT}
    VERBATIM)
endfunction()

# Run-time compilation of generated HLSL to SPIR-V. The distribution's shaderc archives leave glslang
# and SPIRV-Tools unresolved, so their archives are linked beside it.
# Windows compiles with the DirectX shader compiler, loaded at run time, instead.
if(NOT WIN32)
  find_library(VELM_SHADERC_COMBINED shaderc_combined REQUIRED)
  set(VELM_SHADERC_LIBRARIES ${VELM_SHADERC_COMBINED})
  foreach(_library SPIRV glslang MachineIndependent OSDependent GenericCodeGen OGLCompiler HLSL SPIRV-Tools-opt SPIRV-Tools)
    find_library(VELM_LIBRARY_${_library} ${_library} REQUIRED)
    list(APPEND VELM_SHADERC_LIBRARIES ${VELM_LIBRARY_${_library}})
  endforeach()
endif()
