#pragma once
// Native texture frames: while a native frame is built between two game ticks, the game's tick-
// stepped textures may be drawn for the frame's own moment. This is the state they share: the clock
// of the game's source updates, the open frame with its share of a tick, what each RDP segment holds
// in the frame, the log of command words rewritten in place, and the room at the top of the frame's
// display-list arena where native copies of lists and images are placed.

#include "runtime/guest_context.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

namespace velm::native_session {

// What an RDP segment holds in the open frame.
struct NativeSegmentSlot {
    std::uint32_t bound_address = 0;  // KSEG0; 0: empty
    std::uint32_t palette_address = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t byte_size = 0;
    double s_shift = 0.0;  // texels
    double t_shift = 0.0;
    std::uint8_t shift_active = 0;
    std::uint32_t replacement_pixels = 0;
    std::uint32_t replacement_palette = 0;

    bool operator==(const NativeSegmentSlot&) const = default;
};

using NativeSegmentSlots = std::array<NativeSegmentSlot, 16>;

// A command rewritten in place, so it can be put back.
struct NativeRewriteLogEntry {
    std::uint32_t address = 0;
    std::uint32_t old_word0 = 0, old_word1 = 0;
    std::uint32_t new_word0 = 0, new_word1 = 0;

    bool operator==(const NativeRewriteLogEntry&) const = default;
};

// What a walk of display-list commands carries from one command to the next and into called lists.
struct NativeDisplayListWalk {
    NativeSegmentSlot slot;  // the slot the last image command selected, when it has a shift
    std::uint8_t has_slot = 0;
    std::array<std::uint32_t, 8> tile_words{};  // the last set-tile word 1 of each tile; 0: none

    bool operator==(const NativeDisplayListWalk&) const = default;
};

// A rewritten copy of a list under one segment state, with the walk's effects to replay.
struct NativeDisplayListCopy {
    std::uint32_t address = 0;
    NativeDisplayListWalk walk;
    NativeSegmentSlots segments;
};

// A guest image block's header as the texture code reads it.
struct NativeImageInfo {
    std::uint32_t block_address = 0;
    std::uint32_t pixel_address = 0;
    std::uint32_t palette_address = 0;  // 0 for kind 2
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t kind = 0;  // 2: a byte per texel; 5: 4-bit indices into a palette
    std::uint32_t palette_count = 0;
    std::uint32_t palette_bytes = 0;
    std::uint8_t valid = 0;

    bool operator==(const NativeImageInfo&) const = default;
};

// How far the next image is the current one moved, in texels.
struct NativeTextureShift {
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    std::uint8_t found = 0;

    bool operator==(const NativeTextureShift&) const = default;
};

struct NativeShiftCacheEntry {
    std::uint64_t hash_a = 0, hash_b = 0;
    NativeTextureShift shift;
};

// A flip-book that scrolls through all its images: its travel over one cycle and where each
// position stands in it.
struct NativeScrollOffset {
    std::int32_t s = 0, t = 0;
    std::uint8_t valid = 1;
};
struct NativeScrollLayout {
    double s_travel = 0.0;
    double t_travel = 0.0;
    std::uint32_t cycle_ticks = 0;
    std::vector<NativeScrollOffset> offsets;  // the sum of the shifts before each position
    std::vector<std::uint32_t> start_ticks;
    std::uint8_t valid = 0;
};

// How long a sprite animation has run in its cycle, in the game's ticks.
struct NativeSpriteAnimClock {
    std::uint32_t script = 0;
    std::uint64_t ticks = 0;  // 0: not measured
    std::uint64_t last_source_tick = 0;
};

// A sprite animation's entry as it stood before the game stepped it.
struct NativeSourceBoundary {
    std::uint32_t entry = 0;  // 0: the part slot held no sprite animation
    std::uint32_t script = 0;
    std::uint32_t frame_index = 0;
    std::uint32_t delay_counter = 0;
    std::uint8_t running = 0;
};

using NativeListKey = std::array<std::uint32_t, 3>;  // frame list, delay list, image table

// A colour cycle's images as one index image and a palette per image, shared by every animation
// of the same images.
struct MaterialLayout {
    std::uint32_t palette_count = 0;
    std::vector<std::uint8_t> indices;          // one per texel
    std::vector<std::vector<double>> palettes;  // per distinct image: red, green, blue per entry
};
struct NativeLayoutEntry {
    std::vector<std::int32_t> image_of_position;
    std::shared_ptr<const MaterialLayout> layout;
    std::uint8_t valid = 0;
};
using NativeLayoutPaletteKey = std::tuple<const MaterialLayout*, std::uint32_t, std::uint32_t, std::uint32_t>;

struct NativeTextureFrameState {
    std::uint8_t* source_owner = nullptr;
    std::uint8_t* frame_owner = nullptr;
    std::int64_t source_time = 0;  // steady clock, nanoseconds
    std::uint64_t source_tick = 0;
    double frame_fraction = 0.0;
    std::uint32_t arena_low = 0;  // the display-list half of the frame's arena
    std::uint32_t arena_top = 0;  // moves down as native copies are placed
    std::uint8_t frame_open = 0;
    NativeSegmentSlots segments{};
    std::vector<std::uint32_t> builder_boundaries;  // where each open material build began
    std::vector<NativeRewriteLogEntry> rewrite_log;
    std::map<std::pair<std::uint32_t, std::uint64_t>, NativeDisplayListCopy> display_list_copies;
    std::map<std::uint32_t, NativeImageInfo> image_cache;                                              // per frame
    std::map<std::uint32_t, std::uint64_t> hash_cache;                                                 // per frame
    std::map<NativeListKey, NativeScrollLayout> scroll_layouts;                                        // per frame
    std::map<NativeListKey, NativeLayoutEntry> layouts;                                                // per frame
    std::map<NativeLayoutPaletteKey, std::uint64_t> layout_palettes;                                   // per frame
    std::map<std::tuple<std::uint32_t, std::uint64_t, std::uint64_t>, std::uint64_t> blends;           // per frame
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::vector<std::uint16_t>> animation_palettes;  // per frame
    std::map<std::vector<std::uint64_t>, std::vector<std::uint16_t>> merged_palettes;                  // across frames
    std::map<std::vector<std::uint64_t>, std::shared_ptr<const MaterialLayout>> material_layouts;      // across frames
    std::map<std::pair<std::uint32_t, std::uint32_t>, NativeShiftCacheEntry> shift_cache;              // across frames
    std::array<NativeSpriteAnimClock, 2048> sprite_clocks{};
    std::vector<NativeSourceBoundary> source_boundaries;
};

const NativeTextureFrameState& native_texture_frame_state();
NativeTextureFrameState& native_texture_frame_state_for_update();

// Opens the frame of a native frame build for the bank it builds; "Invalid texture frame
// ownership" outside such a build, for another bank or while a frame is open.
void native_texture_frame_begin(std::uint8_t* rdram, guest_context* ctx, std::int64_t time, std::uint32_t bank);
void native_texture_frame_end(std::uint8_t* rdram, guest_context* ctx);
void native_texture_source_update(std::uint8_t* rdram, std::int64_t time);
// "Texture reset inside frame" while a frame is open.
void native_texture_reset();

// Within the game's 8 MiB or one frame arena.
bool native_guest_range_valid(std::uint32_t address, std::uint64_t count);
// A display-list image address as a KSEG0 guest address through the segment slots, or 0.
std::uint32_t native_texture_resolve_address(std::uint32_t word);
// Copies the words to the top of the frame's display-list arena, keeping 64 KiB above the game's
// display list; the copy's guest address, or 0 without room.
std::uint32_t native_texture_arena_alloc(std::uint8_t* rdram, const std::vector<std::uint32_t>& words);

// At the end of the game's frame build: when the display list has run into the native copies, the
// rewritten commands are put back, newest first, where they still hold the rewritten words.
// Alias: velm_native_distance_patch_display_list, the slot it fills.
void velm_native_material_rewrite_restore(std::uint8_t* rdram);

void install_texture_frame_hooks();

}  // namespace velm::native_session
