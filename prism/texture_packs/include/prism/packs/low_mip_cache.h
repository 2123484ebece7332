#pragma once
// A pack's "prism-low-mip-cache.bin": small versions of the pack's images shown while the full
// images stream in. The file is laid out so that it can be copied to the GPU unchanged; this reads
// where each entry's levels lie in it.

#include "prism/packs/replacement_image.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Prism {

struct LowMipEntry {
    std::uint32_t format = 0;  // rhi format number
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<ReplacementLevel> levels;  // offsets into the file's bytes
    std::uint64_t memorySize = 0;
};

// Fills `entries` with the file's images by relative path ('/' separators), leaving out paths in
// `known` (a later pack's images win) and letting a later entry of one path replace an earlier one.
// False, with `entries` left as it was, when any entry has a wrong magic, a version above 3, a format
// without a GPU format, more levels or a longer path than a low-mip image has, level rows that do
// not fit its stated size, or reaches past the end of the file.
bool readLowMipCache(const std::uint8_t* bytes, std::uint64_t size, const std::unordered_set<std::string>& known,
                     std::unordered_map<std::string, LowMipEntry>& entries);

}  // namespace Prism
