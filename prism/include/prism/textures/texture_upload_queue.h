#pragma once
// Where the texture manager hands textures it has not seen before: the texture cache, which copies
// the bytes at once and uploads them on a thread of its own.

#include <cstddef>
#include <cstdint>

#include "prism/draw_call.h"

namespace Prism {

class TextureUploadQueue {
public:
    virtual ~TextureUploadQueue() = default;
    // At most the 4096 bytes of texture memory are kept; `bytes` may be null with a count of 0.
    virtual void queueGPUUpload(std::uint64_t hash, std::uint64_t creationFrame, const std::uint8_t* bytes,
                                std::size_t byteCount, std::uint32_t width, std::uint32_t height, std::uint32_t tlut,
                                const TileDescriptor& loadTile, bool decodeTMEM) = 0;
};

}  // namespace Prism
