# The raster programs: the ubershader, which reads each draw's description from its entry, and
# the modules the specialiser turns into one program per description. Those are built without
# debug instructions, which the specialiser does not need to parse.
set(VELM_PRISM_BOUNDED_TEXTURE_SLOTS 16)
function(velm_prism_raster_shader variable source entry strip)
  set(header ${VELM_PRISM_SHADER_DIR}/${variable}.h)
  set(options)
  if(strip)
    list(APPEND options -g0)
  endif()
  foreach(define ${ARGN})
    list(APPEND options -D${define})
  endforeach()
  file(GLOB includes ${CMAKE_CURRENT_SOURCE_DIR}/shaders/*.glsl)
  add_custom_command(
    OUTPUT ${header}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VELM_PRISM_SHADER_DIR}
    COMMAND ${GLSLANG_VALIDATOR} -V --target-env vulkan1.0 --quiet -e ${entry} --source-entrypoint main
            ${options} --vn ${variable} -o ${header} ${CMAKE_CURRENT_SOURCE_DIR}/shaders/${source}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/shaders/${source} ${includes}
    VERBATIM)
  set(VELM_PRISM_SHADER_HEADERS ${VELM_PRISM_SHADER_HEADERS} ${header} PARENT_SCOPE)
endfunction()

velm_prism_raster_shader(rasterUberVS raster.vert VSMain OFF UBERSHADER FLAT_COLOR)
velm_prism_raster_shader(rasterUberPS raster.frag PSMain OFF UBERSHADER FLAT_COLOR)
velm_prism_raster_shader(rasterUberMSPS raster.frag PSMain OFF UBERSHADER FLAT_COLOR MULTISAMPLED)
velm_prism_raster_shader(rasterUberSeparateAlphaPS raster.frag PSMain OFF UBERSHADER FLAT_COLOR SEPARATE_ALPHA)
velm_prism_raster_shader(rasterUberSeparateAlphaMSPS raster.frag PSMain OFF UBERSHADER FLAT_COLOR SEPARATE_ALPHA
                         MULTISAMPLED)
velm_prism_raster_shader(rasterUberBoundedTexturesPS raster.frag PSMain OFF UBERSHADER FLAT_COLOR
                         TEXTURE_SLOTS=${VELM_PRISM_BOUNDED_TEXTURE_SLOTS})
velm_prism_raster_shader(rasterVS raster.vert VSMain ON)
velm_prism_raster_shader(rasterFlatVS raster.vert VSMain ON FLAT_COLOR)
foreach(family "" SeparateAlpha)
  set(family_define)
  if(family)
    set(family_define SEPARATE_ALPHA)
  endif()
  velm_prism_raster_shader(raster${family}PS raster.frag PSMain ON ${family_define})
  velm_prism_raster_shader(raster${family}MSPS raster.frag PSMain ON MULTISAMPLED ${family_define})
  velm_prism_raster_shader(rasterFlat${family}PS raster.frag PSMain ON FLAT_COLOR ${family_define})
  velm_prism_raster_shader(rasterFlat${family}MSPS raster.frag PSMain ON FLAT_COLOR MULTISAMPLED ${family_define})
endforeach()
