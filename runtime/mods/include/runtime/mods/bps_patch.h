#pragma once
// Applying a mod's BPS patch to the cartridge image.

#include <cstdint>
#include <span>
#include <vector>

namespace runtime::mods {

enum BpsResult : int {
    kBpsApplied = 0,
    kBpsInvalidPatch = 1,
    kBpsSourceSizeMismatch = 2,
};

// The largest cartridge the console takes; no patch may promise a larger image.
constexpr std::uint64_t kBpsMaxTargetSize = 64ull << 20;
// The largest patch file read: one that spells out the whole largest target byte by byte, plus room
// for its header, actions and metadata. A patch never needs to be larger than the image it makes.
constexpr std::uint64_t kBpsMaxPatchSize = kBpsMaxTargetSize + (1ull << 20);

// Applies `patch` to `source`. The target is written only on success. A patch is refused as
// invalid unless its source and target checksums, its own checksum and its target size all match,
// so a patch made for another image, or damaged in transit, never changes the image.
int apply_bps_patch(std::span<const std::uint8_t> source, std::span<const std::uint8_t> patch,
                    std::vector<std::uint8_t>& target);

std::uint32_t crc32(std::span<const std::uint8_t> bytes);

}  // namespace runtime::mods
