# The raster programs: the ubershader, which reads each draw's description from its entry, and
# the modules the specialiser turns into one program per description. Those are built without
# debug instructions, which the specialiser does not need to parse.
set(VELM_PRISM_BOUNDED_TEXTURE_SLOTS 16)

velm_prism_shader(rasterUberVS raster.vert VSMain UBERSHADER FLAT_COLOR)
velm_prism_shader(rasterUberPS raster.frag PSMain UBERSHADER FLAT_COLOR)
velm_prism_shader(rasterUberMSPS raster.frag PSMain UBERSHADER FLAT_COLOR MULTISAMPLED)
velm_prism_shader(rasterUberSeparateAlphaPS raster.frag PSMain UBERSHADER FLAT_COLOR SEPARATE_ALPHA)
velm_prism_shader(rasterUberSeparateAlphaMSPS raster.frag PSMain UBERSHADER FLAT_COLOR SEPARATE_ALPHA MULTISAMPLED)
velm_prism_shader(rasterUberBoundedTexturesPS raster.frag PSMain UBERSHADER FLAT_COLOR TEXTURE_SLOTS=${VELM_PRISM_BOUNDED_TEXTURE_SLOTS})
velm_prism_shader(rasterVS raster.vert VSMain NO_DEBUG_INFO)
velm_prism_shader(rasterFlatVS raster.vert VSMain NO_DEBUG_INFO FLAT_COLOR)
foreach(family "" SeparateAlpha)
  set(family_define)
  if(family)
    set(family_define SEPARATE_ALPHA)
  endif()
  velm_prism_shader(raster${family}PS raster.frag PSMain NO_DEBUG_INFO ${family_define})
  velm_prism_shader(raster${family}MSPS raster.frag PSMain NO_DEBUG_INFO MULTISAMPLED ${family_define})
  velm_prism_shader(rasterFlat${family}PS raster.frag PSMain NO_DEBUG_INFO FLAT_COLOR ${family_define})
  velm_prism_shader(rasterFlat${family}MSPS raster.frag PSMain NO_DEBUG_INFO FLAT_COLOR MULTISAMPLED ${family_define})
endforeach()
