#include "prism/packs/low_mip_cache.h"

#include <rhi/render_types.h>

#include <algorithm>
#include <cstring>

#include "little_endian.h"

namespace Prism {

namespace {

constexpr std::uint64_t kEntryHeaderSize = 28;
constexpr std::uint64_t kLevelAlignment = 512;
constexpr std::uint32_t kMaxVersion = 3;
constexpr std::uint32_t kMaxLevels = 15;
constexpr std::uint32_t kMaxPathLength = 4096;

bool isBlockCompressed(std::uint32_t format) { return format >= 54 && format <= 74; }

}  // namespace

bool readLowMipCache(const std::uint8_t* bytes, std::uint64_t size, const std::unordered_set<std::string>& known,
                     std::unordered_map<std::string, LowMipEntry>& entries) {
    std::unordered_map<std::string, LowMipEntry> read;
    const auto fits = [size](std::uint64_t offset, std::uint64_t length) {
        return offset <= size && length <= size - offset;
    };
    for (std::uint64_t offset = 0; offset < size;) {
        if (!fits(offset, kEntryHeaderSize) || std::memcmp(bytes + offset, "LOMC", 4) != 0 ||
            le32(bytes + offset + 4) > kMaxVersion) {
            return false;
        }
        const std::uint8_t* header = bytes + offset;
        LowMipEntry entry;
        entry.width = le32(header + 8);
        entry.height = le32(header + 12);
        entry.format = dxgiToRenderFormat(le32(header + 16));
        const std::uint32_t levels = le32(header + 20);
        const std::uint32_t pathLength = le32(header + 24);
        if (entry.format == 0 || levels == 0 || levels > kMaxLevels || pathLength > kMaxPathLength ||
            entry.width == 0 || entry.height == 0 || entry.width > kMaxReplacementEdge ||
            entry.height > kMaxReplacementEdge || !fits(offset, kEntryHeaderSize + 8ull * levels + pathLength)) {
            return false;
        }
        const std::uint8_t* sizes = header + kEntryHeaderSize;
        const std::uint8_t* pitches = sizes + 4 * levels;
        std::string path{reinterpret_cast<const char*>(pitches + 4 * levels), pathLength};
        std::replace(path.begin(), path.end(), '\\', '/');
        offset += kEntryHeaderSize + 8ull * levels + pathLength;

        const std::uint32_t bytesPerBlock = rhi::formatBytesPerBlock(static_cast<rhi::RenderFormat>(entry.format));
        const std::uint32_t blockWidth = isBlockCompressed(entry.format) ? 4 : 1;
        for (std::uint32_t i = 0; i < levels; ++i) {
            offset = (offset + kLevelAlignment - 1) / kLevelAlignment * kLevelAlignment;
            const std::uint32_t levelSize = le32(sizes + 4 * i);
            const std::uint32_t rowPitch = le32(pitches + 4 * i);
            const std::uint32_t width = std::max(entry.width >> i, 1u);
            const std::uint32_t height = std::max(entry.height >> i, 1u);
            // The GPU copy reads whole pitched rows of whole blocks: they must lie inside the level.
            const std::uint64_t rows = (height + blockWidth - 1) / blockWidth;
            const std::uint64_t rowBytes = (width + blockWidth - 1) / blockWidth * std::uint64_t{bytesPerBlock};
            if (!fits(offset, levelSize) || rowPitch < rowBytes || rows * rowPitch > levelSize) {
                return false;
            }
            entry.levels.push_back(
                {offset, width, height, rowPitch, blockWidth * ((rowPitch + bytesPerBlock - 1) / bytesPerBlock)});
            entry.memorySize += levelSize;
            offset += levelSize;
        }
        if (known.count(path) == 0) {
            read.insert_or_assign(std::move(path), std::move(entry));
        }
    }
    entries = std::move(read);
    return true;
}

}  // namespace Prism
