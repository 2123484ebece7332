#include "native/display_list_rewrite.h"

#include "formats/display_list.h"
#include "formats/graphics_records.h"
#include "runtime/guest_memory.h"
#include "runtime/native_hooks/models.h"

#include <cmath>
#include <vector>

namespace velm::native_session {

namespace display_list_rewrite {

namespace gbi = formats::gbi;

constexpr std::uint32_t kPhysicalEnd = 0x00800000u;
constexpr std::uint32_t kMaxDepth = 8;
constexpr std::size_t kMaxCommands = 2048;
constexpr std::uint64_t kHashStart = 0x14650fb0739d0383ull;
constexpr std::uint64_t kHashPrime = 0x100000001b3ull;
// A tile only moves along an axis it neither clamps, mirrors nor shifts.
template <typename ClampMirror, typename Shift>
bool plain_along(std::uint32_t tile_word1) {
    return ClampMirror::get(tile_word1) == 0 && Shift::get(tile_word1) == 0;
}

std::uint32_t command_byte(std::uint32_t word0) { return gbi::Opcode::get(word0); }

std::int64_t quarter_texels(double shift) { return static_cast<std::int64_t>(std::round(shift * 4.0)); }

// The first of the slot's rules that applies; a shifted image only joins the walk.
bool apply_image_rule(const NativeSegmentSlot& r, std::uint32_t address, std::uint32_t& word1,
                      NativeDisplayListWalk& walk, bool& changed) {
    if (r.replacement_palette != 0 && address == r.palette_address) {
        word1 = ::velm_native_distance_physical_address(r.replacement_palette);
        changed = true;
        return true;
    }
    if (r.replacement_pixels != 0 && address >= r.bound_address &&
        std::uint64_t{address} < std::uint64_t{r.bound_address} + r.byte_size) {
        word1 = ::velm_native_distance_physical_address(address - r.bound_address + r.replacement_pixels);
        changed = true;
        return true;
    }
    if (r.shift_active != 0 && address == r.bound_address) {
        walk.slot = r;
        walk.has_slot = 1;
        return true;
    }
    return false;
}

bool set_texture_image(std::uint32_t& word1, NativeDisplayListWalk& walk) {
    walk.has_slot = 0;
    const std::uint32_t address = native_texture_resolve_address(word1);
    if (address == 0)
        return false;
    const auto& slots = native_texture_frame_state().segments;
    // The whole top byte: an address past the segments' numbers is matched against every slot.
    const std::uint32_t segment = word1 >> gbi::SegmentedAddress::Segment::kShift;
    bool changed = false;
    if (segment >= 1 && segment <= 15 && slots[segment].bound_address != 0) {
        apply_image_rule(slots[segment], address, word1, walk, changed);
        return changed;
    }
    for (const NativeSegmentSlot& r : slots) {
        if (apply_image_rule(r, address, word1, walk, changed))
            break;
    }
    return changed;
}

void bind_segment(std::uint32_t word0, std::uint32_t word1) {
    const std::uint32_t offset = gbi::MoveWord::Offset::get(word0);
    if (offset % 4 != 0 || offset >= 64)
        return;
    const std::uint32_t address = word1 < kPhysicalEnd ? word1 + kGuestRamBase : word1;
    NativeSegmentSlot& slot = native_texture_frame_state_for_update().segments[offset / 4];
    if (slot.bound_address != address)
        slot = NativeSegmentSlot{.bound_address = address};
}

// Moves a tile size's upper-left and lower-right coordinates along one axis by b quarter texels,
// wrapping at m.
template <typename UpperLeft, typename LowerRight>
void move_coordinates(std::uint32_t& word0, std::uint32_t& word1, std::int64_t b, std::int64_t m) {
    static_assert(UpperLeft::kWidth == LowerRight::kWidth);
    if (b == 0)
        return;
    const std::int64_t ul = UpperLeft::get(word0);
    const std::int64_t lr = LowerRight::get(word1);
    if (lr < ul)
        return;
    const std::int64_t moved_ul = ((ul - b) % m + m) % m;
    const std::int64_t moved_lr = lr + (moved_ul - ul);
    if (moved_lr > std::int64_t{LowerRight::kMask})
        return;
    word0 = UpperLeft::insert(word0, static_cast<std::uint32_t>(moved_ul));
    word1 = LowerRight::insert(word1, static_cast<std::uint32_t>(moved_lr));
}

bool shift_tile_size(std::uint32_t& word0, std::uint32_t& word1, const NativeDisplayListWalk& walk) {
    if (walk.has_slot == 0)
        return false;
    using Size = gbi::TileCoordinates;
    const std::uint32_t d = walk.tile_words[Size::Tile::get(word1)];
    const NativeSegmentSlot& slot = walk.slot;
    const std::uint32_t before0 = word0, before1 = word1;
    if (plain_along<gbi::SetTile::ClampMirrorS, gbi::SetTile::ShiftS>(d) &&
        (1u << gbi::SetTile::MaskS::get(d)) == slot.width) {
        const std::int64_t m = 4 * std::int64_t{slot.width};
        move_coordinates<Size::Uls, Size::Lrs>(word0, word1, quarter_texels(slot.s_shift) % m, m);
    }
    if (plain_along<gbi::SetTile::ClampMirrorT, gbi::SetTile::ShiftT>(d) &&
        (1u << gbi::SetTile::MaskT::get(d)) == slot.height) {
        const std::int64_t m = 4 * std::int64_t{slot.height};
        move_coordinates<Size::Ult, Size::Fourth>(word0, word1, quarter_texels(slot.t_shift) % m, m);
    }
    return word0 != before0 || word1 != before1;
}

std::uint64_t segment_state_hash(const NativeSegmentSlots& slots) {
    std::uint64_t h = kHashStart;
    for (const NativeSegmentSlot& s : slots) {
        const std::uint64_t values[] = {s.bound_address, static_cast<std::uint64_t>(quarter_texels(s.s_shift)),
                                        static_cast<std::uint64_t>(quarter_texels(s.t_shift)), s.replacement_pixels,
                                        s.replacement_palette};
        for (const std::uint64_t v : values)
            h = (h ^ v) * kHashPrime;
    }
    return h;
}

bool fresh(const NativeDisplayListWalk& walk) {
    for (const std::uint32_t w : walk.tile_words) {
        if (w != 0)
            return false;
    }
    return walk.has_slot == 0;
}

}  // namespace display_list_rewrite

bool native_texture_rewrite_command(std::uint8_t* rdram, std::uint32_t& word0, std::uint32_t& word1,
                                    std::uint32_t depth, NativeVisitedLists& visited, NativeDisplayListWalk& walk) {
    using namespace display_list_rewrite;
    switch (command_byte(word0)) {
        case gbi::op::kSetTextureImage:
            return set_texture_image(word1, walk);
        case gbi::op::kMoveWord:
            if (gbi::MoveWord::Index::get(word0) == gbi::move_word_index::kSegment)
                bind_segment(word0, word1);
            return false;
        case gbi::op::kSetTile:
            walk.tile_words[gbi::SetTile::Tile::get(word1)] = word1;
            return false;
        case gbi::op::kSetTileSize:
            return shift_tile_size(word0, word1, walk);
        case gbi::op::kDisplayList: {
            const std::uint32_t copy = native_texture_rewrite_display_list(rdram, word1, depth + 1, visited, walk);
            if (copy == word1)
                return false;
            word1 = ::velm_native_distance_physical_address(copy);
            return true;
        }
        default:
            return false;
    }
}

std::uint32_t native_texture_rewrite_display_list(std::uint8_t* rdram, std::uint32_t address, std::uint32_t depth,
                                                  NativeVisitedLists& visited, NativeDisplayListWalk& walk) {
    using namespace display_list_rewrite;
    const std::uint32_t list = native_texture_resolve_address(address);
    if (depth > kMaxDepth || !native_guest_range_valid(list, 8) || list % 8 != 0 || visited.contains(list))
        return address;
    visited.insert(list);
    auto& state = native_texture_frame_state_for_update();
    const std::uint64_t hash = segment_state_hash(state.segments);
    const bool cacheable = fresh(walk);
    if (cacheable) {
        if (const auto found = state.display_list_copies.find({list, hash}); found != state.display_list_copies.end()) {
            walk = found->second.walk;
            state.segments = found->second.segments;
            visited.erase(list);
            return found->second.address;
        }
    }
    const GuestMemory mem{rdram};
    std::vector<std::uint32_t> words;
    bool changed = false;
    bool complete = false;
    for (std::size_t i = 0; i < kMaxCommands && !complete; ++i) {
        const gbi::velm_gfx at{mem, list + gbi::velm_gfx::kSize * static_cast<std::uint32_t>(i)};
        if (!native_guest_range_valid(at.address(), gbi::velm_gfx::kSize))
            break;
        std::uint32_t word0 = at.w0;
        std::uint32_t word1 = at.w1;
        changed |= native_texture_rewrite_command(rdram, word0, word1, depth, visited, walk);
        words.push_back(word0);
        words.push_back(word1);
        const std::uint32_t command = command_byte(word0);
        complete = command == gbi::op::kEndDisplayList ||
                   (command == gbi::op::kDisplayList && gbi::DisplayList::NoPush::get(word0) != 0);
    }
    visited.erase(list);
    if (!complete || !changed)
        return address;
    const std::uint32_t copy = native_texture_arena_alloc(rdram, words);
    if (copy == 0)
        return address;
    if (cacheable)
        state.display_list_copies[{list, hash}] = {copy, walk, state.segments};
    return copy;
}

}  // namespace velm::native_session
