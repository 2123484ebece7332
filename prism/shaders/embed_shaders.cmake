# The renderer's fixed shaders: GLSL compiled to SPIR-V 1.0 at build time into headers of words
# that the library embeds. velm_prism_shader(<variable> <source> <entry point> [defines...])
find_program(GLSLANG_VALIDATOR glslangValidator REQUIRED)
set(VELM_PRISM_SHADER_DIR ${CMAKE_CURRENT_BINARY_DIR}/shaders)
set(VELM_PRISM_SHADER_HEADERS)

function(velm_prism_shader variable source entry)
  set(header ${VELM_PRISM_SHADER_DIR}/${variable}.h)
  set(defines)
  foreach(define ${ARGN})
    list(APPEND defines -D${define})
  endforeach()
  file(GLOB includes ${CMAKE_CURRENT_SOURCE_DIR}/shaders/*.glsl)
  add_custom_command(
    OUTPUT ${header}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VELM_PRISM_SHADER_DIR}
    COMMAND ${GLSLANG_VALIDATOR} -V --target-env vulkan1.0 --quiet -e ${entry} --source-entrypoint main
            ${defines} --vn ${variable} -o ${header} ${CMAKE_CURRENT_SOURCE_DIR}/shaders/${source}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/shaders/${source} ${includes}
    VERBATIM)
  set(VELM_PRISM_SHADER_HEADERS ${VELM_PRISM_SHADER_HEADERS} ${header} PARENT_SCOPE)
endfunction()

velm_prism_shader(fullscreenVS fullscreen.vert VSMain)
velm_prism_shader(boxFilterCS box_filter.comp CSMain)
velm_prism_shader(idleWorkCS idle_work.comp CSMain)
velm_prism_shader(changesClearCS changes_clear.comp CSMain)
velm_prism_shader(ramReadChangesCS ram_read.comp CSMain CHANGES)
velm_prism_shader(ramReadFullCS ram_read.comp CSMain)
velm_prism_shader(ramWriteColorCS ram_write.comp CSMain)
velm_prism_shader(ramWriteDepthCS ram_write.comp CSMain DEPTH)
velm_prism_shader(ramWriteDepthMSCS ram_write.comp CSMain DEPTH MULTISAMPLED)
velm_prism_shader(textureDecodeCS texture_decode.comp CSMain)
velm_prism_shader(textureCopyPS texture_copy.frag PSMain)
velm_prism_shader(videoInterfacePS video_interface.frag PSMain)
velm_prism_shader(videoInterfacePixelScalingPS video_interface.frag PSMain PIXEL_SCALING)
velm_prism_shader(coverageRestorePS coverage_restore.frag PSMain)
velm_prism_shader(coverageRestoreMSPS coverage_restore.frag PSMain MULTISAMPLED)
velm_prism_shader(changesDrawColorPS changes_draw.frag PSMain)
velm_prism_shader(changesDrawDepthPS changes_draw.frag PSMain DEPTH)
velm_prism_shader(depthToColorPS depth_color_copy.frag PSMain)
velm_prism_shader(colorToDepthPS depth_color_copy.frag PSMain TO_DEPTH)
foreach(samples 2 4 8)
  velm_prism_shader(depthToColorMS${samples}PS depth_color_copy.frag PSMain SAMPLES=${samples})
  velm_prism_shader(colorToDepthMS${samples}PS depth_color_copy.frag PSMain TO_DEPTH SAMPLES=${samples})
  velm_prism_shader(resolveMS${samples}PS resolve.frag PSMain SAMPLES=${samples})
endforeach()
add_custom_target(velm_prism_shaders DEPENDS ${VELM_PRISM_SHADER_HEADERS})
