#include "native/texture_images.h"

#include "game/section00/resource_manager.h"
#include "game/section00/service_wrappers.h"
#include "runtime/guest_memory.h"

#include <array>

namespace velm::native_session {

namespace texture_images {

constexpr std::uint32_t kHeaderBytes = game::section00::velm_image_block::kSize;
constexpr std::uint32_t kBytePerTexel = 2;
constexpr std::uint32_t kPaletted = game::section00::velm_image_block::kFirstPaletteKind;
constexpr std::uint32_t kLargestSide = 64;
constexpr std::uint32_t kLargestPalette = 16;
constexpr std::uint64_t kHashStart = 0x14650fb0739d0383ull;
constexpr std::uint64_t kHashPrime = 0x100000001b3ull;

std::uint32_t pixel_bytes(const NativeImageInfo& info) {
    const std::uint32_t texels = info.width * info.height;
    return info.kind == kPaletted ? texels / 2 : texels;
}

bool cached_frame(std::uint8_t* rdram) {
    const auto& s = native_texture_frame_state();
    return s.frame_open != 0 && s.frame_owner == rdram;
}

std::uint64_t hash_bytes(GuestMemory mem, std::uint64_t h, std::uint32_t from, std::uint32_t count) {
    for (std::uint32_t i = 0; i < count; ++i)
        h = (h ^ mem.u8(from + i)) * kHashPrime;
    return h;
}

}  // namespace texture_images

bool native_texture_same_palette_word(std::uint8_t* rdram, const NativeImageInfo& a, const NativeImageInfo& b) {
    const GuestMemory mem{rdram};
    return game::section00::velm_image_block{mem, a.block_address}.palette_count_high ==
           game::section00::velm_image_block{mem, b.block_address}.palette_count_high;
}

NativeImageInfo native_texture_decode_image(std::uint8_t* rdram, std::uint32_t address) {
    using namespace texture_images;
    const GuestMemory mem{rdram};
    NativeImageInfo info{.block_address = address};
    const game::section00::velm_image_block block{mem, address};
    if (!native_guest_range_valid(address, kHeaderBytes) || address % 8 != 0 ||
        block.magic.get() != std::array<std::uint8_t, 3>{'B', 'M', 'P'}) {
        return info;
    }
    info.kind = block.kind;
    info.palette_count = block.palette_count_low;
    info.width = block.width;
    info.height = block.height;
    if ((info.kind != kBytePerTexel && info.kind != kPaletted) || info.width == 0 || info.width > kLargestSide ||
        info.height == 0 || info.height > kLargestSide || info.width % 2 != 0) {
        return info;
    }
    if (info.kind == kPaletted) {
        if (info.palette_count == 0 || info.palette_count > kLargestPalette)
            return info;
        info.palette_address = address + kHeaderBytes;
        info.palette_bytes = (2 * info.palette_count + 7) & ~7u;
    }
    info.pixel_address = address + kHeaderBytes + info.palette_bytes;
    const std::uint32_t bytes = pixel_bytes(info);
    if (!native_guest_range_valid(info.pixel_address, bytes))
        return info;
    if (info.kind == kPaletted) {
        for (std::uint32_t i = 0; i < bytes; ++i) {
            const std::uint8_t b = mem.u8(info.pixel_address + i);
            if ((b >> 4) >= info.palette_count || (b & 15) >= info.palette_count)
                return info;
        }
    }
    info.valid = 1;
    return info;
}

NativeImageInfo native_texture_image_info(std::uint8_t* rdram, std::uint32_t address) {
    if (!texture_images::cached_frame(rdram))
        return native_texture_decode_image(rdram, address);
    auto& cache = native_texture_frame_state_for_update().image_cache;
    if (const auto found = cache.find(address); found != cache.end())
        return found->second;
    return cache.emplace(address, native_texture_decode_image(rdram, address)).first->second;
}

std::uint64_t native_texture_hash_image(std::uint8_t* rdram, const NativeImageInfo& info) {
    using namespace texture_images;
    const GuestMemory mem{rdram};
    std::uint64_t h = hash_bytes(mem, kHashStart, info.block_address, kHeaderBytes);
    h = hash_bytes(mem, h, info.palette_address, info.palette_bytes);
    return hash_bytes(mem, h, info.pixel_address, pixel_bytes(info));
}

std::uint64_t native_texture_image_hash(std::uint8_t* rdram, const NativeImageInfo& info) {
    if (!texture_images::cached_frame(rdram))
        return native_texture_hash_image(rdram, info);
    auto& cache = native_texture_frame_state_for_update().hash_cache;
    if (const auto found = cache.find(info.block_address); found != cache.end())
        return found->second;
    return cache.emplace(info.block_address, native_texture_hash_image(rdram, info)).first->second;
}

std::uint16_t native_texture_texel_colour(std::uint8_t* rdram, const NativeImageInfo& info, std::uint32_t x,
                                          std::uint32_t y) {
    const GuestMemory mem{rdram};
    const std::uint32_t i = x + y * info.width;
    if (info.kind != texture_images::kPaletted)
        return mem.u8(info.pixel_address + i);
    const std::uint8_t b = mem.u8(info.pixel_address + i / 2);
    const std::uint32_t index = x % 2 != 0 ? b & 15u : b >> 4u;
    return mem.u16(info.palette_address + 2 * index);
}

NativeImageInfo native_texture_asset_image(std::uint8_t* rdram, std::int32_t asset) {
    using namespace game::section00;
    if (asset < 0 || static_cast<std::uint32_t>(asset) >= kAssetRecordCount)
        return {};
    const std::uint32_t record = kAssetRecords + kAssetRecordSize * static_cast<std::uint32_t>(asset);
    return native_texture_image_info(rdram, GuestMemory{rdram}.u32(record));
}

}  // namespace velm::native_session
