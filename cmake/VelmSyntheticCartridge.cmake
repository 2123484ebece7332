# The synthetic game image (test_support::GameImage): its XXH3-64 and those of its graphics
# microcode's hashed prefixes as they lie in guest RAM, worked out with xxhsum -H3 from the image
# the builder writes; tests/road checks them against the builder. With VELM_SYNTHETIC_CARTRIDGE on,
# they take the place of the supported image's and of the game's 3D microcode's settings.
set(VELM_SYNTHETIC_ROM_XXH3 0x92025877d29f2ec8)
set(VELM_SYNTHETIC_UCODE_3D_TEXT_XXH3 0x6b912fa29649c690)
set(VELM_SYNTHETIC_UCODE_3D_DATA_XXH3 0x9aab8d08a7e673aa)

if(VELM_SYNTHETIC_CARTRIDGE)
  set(VELM_PROGRAM_ROM_XXH3 ${VELM_SYNTHETIC_ROM_XXH3})
else()
  set(VELM_PROGRAM_ROM_XXH3 ${VELM_SUPPORTED_ROM_XXH3})
endif()
