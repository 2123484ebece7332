#include "native/texture_frames.h"

#include "formats/display_list.h"
#include "game/section00/addresses.h"
#include "native/distance_frame_arenas.h"
#include "native/frame_bank_index.h"
#include "native/hook_boundary.h"
#include "native/native_scheduler.h"
#include "runtime/guest_memory.h"
#include "runtime/native_hooks/frame_build.h"
#include "runtime/native_hooks/native_programs.h"

#include <stdexcept>

namespace velm::native_session {

namespace texture_frames {

constexpr std::uint64_t kGameRamStart = kGuestRamBase;
constexpr std::uint64_t kGameRamEnd = kGuestRdramEnd;
constexpr std::uint32_t kPhysicalEnd = 0x00800000u;
constexpr std::uint32_t kSegmentedEnd = 0x10000000u;
constexpr std::uint64_t kHighestGameByte = 0x807FFFFFu;
constexpr std::uint32_t kTopReserve = 256;
constexpr std::uint64_t kDisplayListGap = 0x10000;  // between the game's list and the native copies
constexpr double kFieldsPerSecond = 60.0;
constexpr double kNanosecondsPerSecond = 1e9;

NativeTextureFrameState& state() {
    static NativeTextureFrameState s;
    return s;
}

// What belongs to one frame only.
void clear_frame_state(NativeTextureFrameState& s) {
    s.segments = {};
    s.builder_boundaries.clear();
    s.rewrite_log.clear();
    s.display_list_copies.clear();
    s.image_cache.clear();
    s.hash_cache.clear();
    s.scroll_layouts.clear();
    s.layouts.clear();
    s.layout_palettes.clear();
    s.blends.clear();
    s.animation_palettes.clear();
}

// The share of a tick between the last source update and the frame's moment, within [0, 1].
double frame_fraction(const NativeTextureFrameState& s, std::uint8_t* rdram, std::int64_t time) {
    const std::uint32_t fields_per_tick = GuestMemory{rdram}.u32(game::section00::kRetracesPerStep);
    if (s.source_owner != rdram || fields_per_tick == 0)
        return 0.0;
    const double x = static_cast<double>(time - s.source_time) * kFieldsPerSecond /
                     (static_cast<double>(fields_per_tick) * kNanosecondsPerSecond);
    return x < 0.0 ? 0.0 : x > 1.0 ? 1.0 : x;
}

}  // namespace texture_frames

const NativeTextureFrameState& native_texture_frame_state() { return texture_frames::state(); }
NativeTextureFrameState& native_texture_frame_state_for_update() { return texture_frames::state(); }

void native_texture_frame_begin(std::uint8_t* rdram, guest_context*, std::int64_t time, std::uint32_t bank) {
    using namespace texture_frames;
    auto& s = texture_frames::state();
    const NativeFrameClaim* claim = native_current_unpublished_frame();
    if (claim == nullptr || claim->bank != bank || s.frame_open != 0)
        throw std::logic_error("Invalid texture frame ownership");
    s.frame_open = 1;
    s.frame_owner = rdram;
    const std::uint32_t base = native_distance_arena_base(bank);
    s.arena_low = base != 0 ? base + kDistanceArenaDisplayListOffset : 0;
    s.arena_top = base != 0 ? base + kDistanceFrameArenaSize - kTopReserve : 0;
    s.frame_fraction = frame_fraction(s, rdram, time);
    clear_frame_state(s);
}

void native_texture_frame_end(std::uint8_t*, guest_context*) {
    auto& s = texture_frames::state();
    if (s.frame_open == 0)
        return;
    s.frame_owner = nullptr;
    s.frame_open = 0;
    texture_frames::clear_frame_state(s);
}

void native_texture_source_update(std::uint8_t* rdram, std::int64_t time) {
    auto& s = texture_frames::state();
    s.source_tick += 1;
    s.source_owner = rdram;
    s.source_time = time;
}

void native_texture_reset() {
    auto& s = texture_frames::state();
    if (s.frame_open != 0)
        throw std::logic_error("Texture reset inside frame");
    s = {};
}

bool native_guest_range_valid(std::uint32_t address, std::uint64_t count) {
    return (address >= texture_frames::kGameRamStart && address + count <= texture_frames::kGameRamEnd) ||
           native_distance_arena_contains(address, count);
}

std::uint32_t native_texture_resolve_address(std::uint32_t word) {
    using namespace texture_frames;
    if (word < kPhysicalEnd)
        return word | kGuestRamBase;
    if (word >= kGameRamStart)
        return word < kGameRamEnd || native_distance_arena_contains(word, 8) ? word : 0;
    if (word >= kSegmentedEnd)
        return 0;
    using Segmented = formats::gbi::SegmentedAddress;
    const std::uint32_t base = texture_frames::state().segments[Segmented::Segment::get(word)].bound_address;
    if (base == 0)
        return 0;
    const std::uint64_t resolved = std::uint64_t{base} + Segmented::Offset::get(word);
    if (resolved <= kHighestGameByte || native_distance_arena_contains(static_cast<std::uint32_t>(resolved), 8))
        return static_cast<std::uint32_t>(resolved);
    return 0;
}

std::uint32_t native_texture_arena_alloc(std::uint8_t* rdram, const std::vector<std::uint32_t>& words) {
    using namespace texture_frames;
    auto& s = texture_frames::state();
    const std::uint64_t n = 4 * std::uint64_t{words.size()};
    if (s.arena_low == 0 || s.arena_top - s.arena_low < n)
        return 0;
    const GuestMemory mem{rdram};
    const std::uint32_t pointer = mem.u32(game::section00::kDisplayListPointer);
    if (pointer < s.arena_low || s.arena_top < pointer + n + kDisplayListGap)
        return 0;
    const auto copy = static_cast<std::uint32_t>((s.arena_top - n) & ~std::uint64_t{7});
    for (std::size_t i = 0; i < words.size(); ++i)
        mem.set_u32(copy + 4 * static_cast<std::uint32_t>(i), words[i]);
    s.arena_top = copy;
    return copy;
}

void velm_native_material_rewrite_restore(std::uint8_t* rdram) {
    auto& s = texture_frames::state();
    const GuestMemory mem{rdram};
    if (s.frame_open == 0 || s.frame_owner != rdram || mem.u32(game::section00::kDisplayListPointer) <= s.arena_top)
        return;
    for (auto entry = s.rewrite_log.rbegin(); entry != s.rewrite_log.rend(); ++entry) {
        if (mem.u32(entry->address) == entry->new_word0 && mem.u32(entry->address + 4) == entry->new_word1) {
            mem.set_u32(entry->address, entry->old_word0);
            mem.set_u32(entry->address + 4, entry->old_word1);
        }
    }
    s.rewrite_log.clear();
}

namespace texture_frames {

void begin_frame(std::uint8_t* rdram, guest_context* ctx, std::int64_t time, std::uint32_t bank_address) {
    native_texture_frame_begin(rdram, ctx, time, native_frame_bank_index(bank_address));
}

}  // namespace texture_frames

void install_texture_frame_hooks() {
    ::native_texture_frame_begin.install(guarded<texture_frames::begin_frame>);
    ::native_texture_frame_end.install(native_texture_frame_end);
    ::native_texture_source_update.install(native_texture_source_update);
    ::native_texture_reset.install(guarded<native_texture_reset>);
    ::velm_native_distance_patch_display_list.install(velm_native_material_rewrite_restore);
}

}  // namespace velm::native_session
