#pragma once
// One GPU texture of the texture cache: the raw texture-memory bytes as a one-dimensional texture
// and, once decoded, the RGBA image the shaders sample. The TMEM bytes are kept so the texture can
// be hashed again under an older hash version.

#include <cstdint>
#include <memory>
#include <vector>

#include "prism/draw_call.h"
#include "rhi/render_interface.h"

namespace Prism {

struct CachedTexture {
    std::uint64_t creationFrame = 0;
    std::unique_ptr<rhi::RenderTexture> texture;
    std::unique_ptr<rhi::RenderTexture> tmem;
    rhi::RenderFormat format = rhi::RenderFormat::R8_UINT;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t tlut = 0;
    TileDescriptor loadTile;
    std::uint32_t mipmaps = 1;
    std::uint64_t memorySize = 0;
    std::vector<std::uint8_t> bytesTMEM;
    bool decodeTMEM = false;
};

// Counted references on replacement textures, kept by the replacement side; the texture map takes
// and drops them as slots gain and lose their replacements.
class ReplacementReferences {
public:
    virtual ~ReplacementReferences() = default;
    virtual void reference(const CachedTexture* replacement) = 0;
    virtual void release(const CachedTexture* replacement) = 0;
};

}  // namespace Prism
