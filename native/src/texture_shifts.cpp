#include "native/texture_shifts.h"

#include "native/texture_images.h"
#include "runtime/guest_memory.h"

#include <limits>

namespace velm::native_session {

namespace texture_shifts {

constexpr std::size_t kShiftCacheSize = 512;
constexpr std::uint8_t kEndOfList = 255;
constexpr std::size_t kLongestList = 255;
constexpr std::size_t kShortestScroll = 3;

bool same_shape(std::uint8_t* rdram, const NativeImageInfo& a, const NativeImageInfo& b) {
    return a.width == b.width && a.height == b.height && a.kind == b.kind && a.palette_bytes == b.palette_bytes &&
           native_texture_same_palette_word(rdram, a, b);
}

// B is A read from (j, e) on, wrapping.
bool moved_by(std::uint8_t* rdram, const NativeImageInfo& a, const NativeImageInfo& b, std::uint32_t j,
              std::uint32_t e) {
    for (std::uint32_t y = 0; y < b.height; ++y) {
        for (std::uint32_t x = 0; x < b.width; ++x) {
            if (native_texture_texel_colour(rdram, b, x, y) !=
                native_texture_texel_colour(rdram, a, (x + j) % a.width, (y + e) % a.height)) {
                return false;
            }
        }
    }
    return true;
}

std::int32_t signed_offset(std::uint32_t offset, std::uint32_t size) {
    return offset > size / 2 ? static_cast<std::int32_t>(offset) - static_cast<std::int32_t>(size)
                             : static_cast<std::int32_t>(offset);
}

// All nonzero values of one sign.
struct SignCheck {
    bool positive = false, negative = false;
    void add(std::int32_t v) {
        positive |= v > 0;
        negative |= v < 0;
    }
    bool consistent() const { return !(positive && negative); }
};

}  // namespace texture_shifts

NativeTextureShift native_texture_find_shift(std::uint8_t* rdram, const NativeImageInfo& a, const NativeImageInfo& b) {
    using namespace texture_shifts;
    NativeTextureShift best;
    if (!same_shape(rdram, a, b))
        return best;
    std::int64_t nearest = std::numeric_limits<std::int64_t>::max();
    for (std::uint32_t e = 0; e < a.height; ++e) {
        for (std::uint32_t j = 0; j < a.width; ++j) {
            const std::int32_t dx = signed_offset(j, a.width);
            const std::int32_t dy = signed_offset(e, a.height);
            const std::int64_t distance = std::int64_t{dx} * dx + std::int64_t{dy} * dy;
            if (distance >= nearest || !moved_by(rdram, a, b, j, e))
                continue;
            nearest = distance;
            best = {dx, dy, 1};
        }
    }
    return best;
}

NativeTextureShift native_texture_frame_shift(std::uint8_t* rdram, const NativeImageInfo& a, const NativeImageInfo& b) {
    auto& cache = native_texture_frame_state_for_update().shift_cache;
    const std::uint64_t hash_a = native_texture_image_hash(rdram, a);
    const std::uint64_t hash_b = native_texture_image_hash(rdram, b);
    const auto key = std::pair{a.block_address, b.block_address};
    if (const auto found = cache.find(key);
        found != cache.end() && found->second.hash_a == hash_a && found->second.hash_b == hash_b) {
        return found->second.shift;
    }
    if (cache.size() >= texture_shifts::kShiftCacheSize && !cache.contains(key))
        cache.clear();
    const NativeTextureShift shift = native_texture_find_shift(rdram, a, b);
    cache[key] = {hash_a, hash_b, shift};
    return shift;
}

NativeScrollLayout native_texture_scroll_layout(std::uint8_t* rdram, std::uint32_t frame_list, std::uint32_t delay_list,
                                                std::uint32_t image_table) {
    using namespace texture_shifts;
    const GuestMemory mem{rdram};
    NativeScrollLayout layout;
    std::vector<NativeImageInfo> images;
    for (std::uint32_t p = 0; p < kLongestList; ++p) {
        if (!native_guest_range_valid(frame_list + p, 1) || !native_guest_range_valid(delay_list + p, 1))
            return {};
        const std::uint8_t n = mem.u8(frame_list + p);
        if (n == kEndOfList)
            break;
        if (!native_guest_range_valid(image_table + 2 * n, 2))
            return {};
        const NativeImageInfo image = native_texture_asset_image(rdram, mem.s16(image_table + 2 * n));
        const std::uint8_t delay = mem.u8(delay_list + p);
        if (!image.valid || delay == 0 || delay != mem.u8(delay_list))
            return {};
        layout.start_ticks.push_back(layout.cycle_ticks);
        layout.cycle_ticks += delay;
        images.push_back(image);
    }
    const std::size_t count = images.size();
    if (count < kShortestScroll)
        return {};
    std::vector<NativeTextureShift> shifts;
    SignCheck s_signs, t_signs;
    std::int64_t s_sum = 0, t_sum = 0;
    for (std::size_t p = 0; p < count; ++p) {
        const NativeTextureShift shift = native_texture_frame_shift(rdram, images[p], images[(p + 1) % count]);
        if (!shift.found || (shift.dx == 0 && shift.dy == 0))
            return {};
        s_signs.add(shift.dx);
        t_signs.add(shift.dy);
        layout.offsets.push_back({static_cast<std::int32_t>(s_sum), static_cast<std::int32_t>(t_sum), 1});
        s_sum += shift.dx;
        t_sum += shift.dy;
        shifts.push_back(shift);
    }
    const std::int64_t width = images[0].width;
    const std::int64_t height = images[0].height;
    if (s_signs.consistent() && t_signs.consistent() && s_sum % width == 0 && t_sum % height == 0) {
        layout.s_travel = static_cast<double>(s_sum);
        layout.t_travel = static_cast<double>(t_sum);
        layout.valid = 1;
        return layout;
    }
    // A steady run that jumps back at the wrap.
    const NativeTextureShift first = shifts[0];
    for (std::size_t p = 1; p + 1 < count; ++p) {
        if (shifts[p].dx != first.dx || shifts[p].dy != first.dy)
            return {};
    }
    const auto back = static_cast<std::int32_t>(count - 1);
    if (shifts[count - 1].dx != -back * first.dx || shifts[count - 1].dy != -back * first.dy)
        return {};
    layout.s_travel = static_cast<double>(static_cast<std::int64_t>(count) * first.dx);
    layout.t_travel = static_cast<double>(static_cast<std::int64_t>(count) * first.dy);
    layout.valid = 1;
    return layout;
}

}  // namespace velm::native_session
