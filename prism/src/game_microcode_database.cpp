#include "prism/gbi_database.h"

// The game's three microcodes come from the cartridge; their prefix sizes, hashes and families are
// build settings (prism/CMakeLists.txt). An unset hash is a placeholder entry: the lookup then
// prints the digest of that prefix, which is what the setting should hold.

namespace Prism {

GBIDatabase gameMicrocodeDatabase() {
    auto microcode = [](const char* label, std::uint32_t family, std::uint32_t textSize, std::uint64_t textHash,
                        std::uint32_t dataSize, std::uint64_t dataHash) {
        GBIMicrocode m;
        m.record.label = label;
        m.record.family = static_cast<GBIFamily>(family);
        m.textSize = textSize;
        m.textHash = textHash;
        m.dataSize = dataSize;
        m.dataHash = dataHash;
        return m;
    };
    return GBIDatabase({
        microcode("game 3D", VELM_PRISM_UCODE_3D_FAMILY, VELM_PRISM_UCODE_3D_TEXT_SIZE, VELM_PRISM_UCODE_3D_TEXT_XXH3,
                  VELM_PRISM_UCODE_3D_DATA_SIZE, VELM_PRISM_UCODE_3D_DATA_XXH3),
        microcode("game 2D", VELM_PRISM_UCODE_2D_FAMILY, VELM_PRISM_UCODE_2D_TEXT_SIZE, VELM_PRISM_UCODE_2D_TEXT_XXH3,
                  VELM_PRISM_UCODE_2D_DATA_SIZE, VELM_PRISM_UCODE_2D_DATA_XXH3),
        microcode("game alternative", VELM_PRISM_UCODE_ALT_FAMILY, VELM_PRISM_UCODE_ALT_TEXT_SIZE,
                  VELM_PRISM_UCODE_ALT_TEXT_XXH3, VELM_PRISM_UCODE_ALT_DATA_SIZE, VELM_PRISM_UCODE_ALT_DATA_XXH3),
    });
}

}  // namespace Prism
