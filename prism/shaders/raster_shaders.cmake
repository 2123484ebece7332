# The raster programs: the ubershader, which reads each draw's description from its entry, and
# the modules the specialiser turns into one program per description. Those go through the
# specialisable build (no debug instructions, single-store locals forwarded) so that the
# specialiser can parse and fold them. Devices without descriptor indexing get every pixel program
# with a fixed number of texture slots.
set(VELM_PRISM_BOUNDED_TEXTURE_SLOTS 16)

velm_prism_shader(rasterUberVS raster.vert VSMain UBERSHADER FLAT_COLOR)
velm_prism_shader(rasterPostBlendNoiseAddPS post_blend_noise.frag PSMain)
velm_prism_shader(rasterPostBlendNoiseSubtractPS post_blend_noise.frag PSMain SUBTRACT)
velm_prism_shader(rasterPostBlendNoiseNegativeSubtractPS post_blend_noise.frag PSMain SUBTRACT NEGATIVE)

function(velm_raster_specialisable variable source entry)
  set(header ${VELM_PRISM_SHADER_DIR}/${variable}.h)
  velm_specialisable_shader(${header} ${variable} ${CMAKE_CURRENT_SOURCE_DIR}/shaders/${source} ENTRY ${entry}
                            ${ARGN})
  set(VELM_PRISM_SHADER_HEADERS ${VELM_PRISM_SHADER_HEADERS} ${header} PARENT_SCOPE)
endfunction()

velm_raster_specialisable(rasterVS raster.vert VSMain)
velm_raster_specialisable(rasterFlatVS raster.vert VSMain FLAT_COLOR)
foreach(family "" SeparateAlpha)
  foreach(textures "" BoundedTextures)
    foreach(samples "" MS)
      set(defines)
      if(family)
        list(APPEND defines SEPARATE_ALPHA)
      endif()
      if(textures)
        list(APPEND defines TEXTURE_SLOTS=${VELM_PRISM_BOUNDED_TEXTURE_SLOTS})
      endif()
      if(samples)
        list(APPEND defines MULTISAMPLED)
      endif()
      velm_prism_shader(rasterUber${family}${textures}${samples}PS raster.frag PSMain UBERSHADER FLAT_COLOR
                        ${defines})
      # Only draws whose depth comes from the primitive get a program that writes depth.
      foreach(depth "" PrimitiveDepth)
        set(variant ${defines})
        if(depth)
          list(APPEND variant PRIMITIVE_DEPTH)
        endif()
        velm_raster_specialisable(raster${depth}${family}${textures}${samples}PS raster.frag PSMain ${variant})
        velm_raster_specialisable(rasterFlat${depth}${family}${textures}${samples}PS raster.frag PSMain FLAT_COLOR
                                  ${variant})
      endforeach()
    endforeach()
  endforeach()
endforeach()
