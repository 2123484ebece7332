#include "native/sprite_frame_hooks.h"

#include "game/section00/object_parts.h"
#include "game/section00/resource_manager.h"
#include "game/section00/sprite_anims.h"
#include "game/section03/world_globals.h"
#include "native/hook_boundary.h"
#include "native/material_layouts.h"
#include "native/texture_blends.h"
#include "native/texture_frames.h"
#include "native/texture_images.h"
#include "native/texture_shifts.h"
#include "runtime/guest_memory.h"
#include "runtime/native_hooks/object_parts.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace velm::native_session {

namespace sprite_frame_hooks {

namespace s0 = game::section00;

constexpr std::uint32_t kImageList = 3;  // the resource list of the sprites' images
constexpr std::uint32_t kScriptBytes = 12;
constexpr std::uint32_t kSegments = 16;
constexpr std::uint8_t kEndOfList = 255;
constexpr std::uint32_t kSceneryCaller = 1;

enum BoundaryKind : std::uint32_t { kStepOpens = 0, kStepCloses = 1, kAnimationStarts = 2 };

struct PartAnimation {
    std::uint32_t entry;
    std::uint32_t handle;
};

std::optional<PartAnimation> part_animation(GuestMemory mem, std::uint32_t object, std::uint32_t slot) {
    if (slot >= s0::objects::kPartSlots || !native_guest_range_valid(object, s0::objects::kRecordSize))
        return std::nullopt;
    const s0::velm_object_record record{mem, object};
    if (record.part_kind(slot) != s0::kPartSpriteAnim)
        return std::nullopt;
    const std::uint32_t handle = record.part_handle(slot);
    if (handle >= s0::kSpriteAnimTable.count)
        return std::nullopt;
    return PartAnimation{s0::kSpriteAnimTable.record(handle), handle};
}

// The step just taken counts: the clock names the source tick after which its count is current.
void count_step(GuestMemory mem, NativeTextureFrameState& s) {
    if (s.source_boundaries.empty())
        throw std::logic_error("Unmatched bitmap Source update boundary");
    const NativeSourceBoundary b = s.source_boundaries.back();
    s.source_boundaries.pop_back();
    if (b.entry == 0 || b.running == 0 || !native_guest_range_valid(b.script, kScriptBytes) ||
        mem.u32(b.entry) != b.script) {
        return;
    }
    NativeSpriteAnimClock& clock =
        s.sprite_clocks[(b.entry - s0::kSpriteAnimTable.base) / s0::kSpriteAnimTable.record_size];
    if (clock.script != b.script || clock.ticks == 0) {
        const s0::velm_sprite_anim_script script{mem, b.script};
        const std::uint32_t delays = script.delays;
        if (!native_guest_range_valid(delays, std::uint64_t{b.frame_index} + 1))
            return;
        const std::uint8_t delay = mem.u8(delays + b.frame_index);
        if (delay == 0 || delay < b.delay_counter)
            return;
        std::uint64_t before = 0;
        for (std::uint32_t k = 0; k < b.frame_index; ++k)
            before += mem.u8(delays + k);
        clock = {b.script, before + delay - b.delay_counter, 0};
    }
    clock.ticks += 1;
    clock.last_source_tick = s.source_tick + 1;
}

// The three sequences of the room scenery that share one palette over their images.
std::uint32_t shared_palette_frames(std::uint32_t script, std::uint32_t frames, std::uint32_t delays,
                                    std::uint32_t pixel_segment, std::uint32_t palette_segment) {
    struct Sequence {
        std::uint32_t script, frames, delays, pixel_segment, palette_segment, count;
    };
    constexpr Sequence kSequences[] = {{0x801FD890, 0x801FD868, 0x801FD87C, 4, 5, 16},
                                       {0x801FD478, 0x801FD450, 0x801FD458, 4, 5, 7},
                                       {0x801FD484, 0x801FD460, 0x801FD46C, 6, 7, 8}};
    for (const Sequence& q : kSequences) {
        if (q.script == script && q.frames == frames && q.delays == delays && q.pixel_segment == pixel_segment &&
            q.palette_segment == palette_segment) {
            return q.count;
        }
    }
    return 0;
}

// The segments' native copy: its texels for the pixel segment, its palette for both.
void replace(NativeTextureFrameState& s, std::uint32_t pixel_segment, std::uint32_t palette_segment,
             std::uint64_t copy) {
    s.segments[pixel_segment].replacement_pixels = static_cast<std::uint32_t>(copy);
    s.segments[pixel_segment].replacement_palette = static_cast<std::uint32_t>(copy >> 32);
    s.segments[palette_segment].replacement_palette = static_cast<std::uint32_t>(copy >> 32);
}

void bind(std::uint8_t* rdram, guest_context* ctx, std::uint32_t caller, NativeTextureFrameState& s) {
    const GuestMemory mem{rdram};
    const bool scenery = caller == kSceneryCaller;
    const auto object = static_cast<std::uint32_t>(ctx->r[scenery ? reg::s4 : reg::a0]);
    const auto slot = static_cast<std::uint32_t>(ctx->r[scenery ? reg::s2 : reg::a1]);
    const auto part = part_animation(mem, object, slot);
    if (!part)
        return;
    const s0::velm_sprite_anim entry{mem, part->entry};
    const std::uint32_t script_address = entry.script;
    if (!native_guest_range_valid(script_address, kScriptBytes))
        return;
    const s0::velm_sprite_anim_script script{mem, script_address};
    const std::uint32_t e = script.pixel_segment;
    const std::uint32_t f = script.palette_segment;
    if (e >= kSegments || f >= kSegments)
        return;
    s.segments[e] = {};
    s.segments[f] = {};
    const std::uint32_t frames = script.frames;
    const std::uint32_t delays = script.delays;
    const std::uint32_t k = entry.frame;
    if (!native_guest_range_valid(frames, std::uint64_t{k} + 2) ||
        !native_guest_range_valid(delays, std::uint64_t{k} + 1))
        return;
    const std::uint8_t flags = entry.flags;
    const std::uint8_t current = mem.u8(frames + k);
    std::uint8_t next = mem.u8(frames + k + 1);
    if (next == kEndOfList)
        next = (flags & s0::kSpritePlayOnce) != 0 ? current : mem.u8(frames);
    if (current == kEndOfList || next == kEndOfList)
        return;
    const std::uint32_t images = scenery ? game::section03::velm_world_globals::kRoomAssetSlots
                                         : std::uint32_t{s0::velm_object_record{mem, object}.list(kImageList)};
    if (!native_guest_range_valid(images, 2ull * std::max(current, next) + 2))
        return;
    const NativeImageInfo c = native_texture_asset_image(rdram, mem.u16(images + 2 * current));
    const NativeImageInfo n = native_texture_asset_image(rdram, mem.u16(images + 2 * next));
    if (!c.valid || !n.valid)
        return;
    NativeSegmentSlot& pixels = s.segments[e];
    pixels = {.bound_address = c.pixel_address,
              .palette_address = c.palette_address,
              .width = c.width,
              .height = c.height,
              .byte_size = c.kind == 5 ? c.width * c.height / 2 : c.width * c.height};
    s.segments[f] = {.bound_address = c.palette_address, .palette_address = c.palette_address};
    if ((flags & s0::kSpriteRunning) == 0)
        return;
    const std::uint32_t shared = scenery ? shared_palette_frames(script_address, frames, delays, e, f) : 0;
    const std::uint8_t delay = mem.u8(delays + k);
    const std::uint8_t left = entry.delay;
    if (delay == 0 || (shared == 0 && left >= delay))
        return;
    const NativeSpriteAnimClock& clock = s.sprite_clocks[part->handle];
    const bool measured = clock.script == script_address && clock.ticks != 0;
    const double reached = !measured || s.source_tick == clock.last_source_tick ? s.frame_fraction : 0.0;
    const double into_image = left < delay ? delay - left - 1 + reached : 0.0;
    const double w = into_image / delay;
    if (shared != 0) {
        replace(s, e, f, native_texture_shared_palette_blend(rdram, c, n, frames, images, shared, w));
        return;
    }
    const NativeTextureShift shift = native_texture_frame_shift(rdram, c, n);
    const NativeListKey key{frames, delays, images};
    if (scenery && c.kind == 5 && (flags & s0::kSpritePlayOnce) == 0) {
        auto layout = s.layouts.find(key);
        if (layout == s.layouts.end())
            layout = s.layouts.emplace(key, native_material_build_layout(rdram, frames, delays, images)).first;
        if (layout->second.valid != 0) {
            replace(s, e, f, native_material_layout_palette(rdram, layout->second, k, w, c.palette_bytes));
            return;
        }
    }
    if (!shift.found) {
        if (scenery)
            replace(s, e, f, native_texture_blend_pair(rdram, c, n, w));
        return;
    }
    pixels.shift_active = 1;
    pixels.s_shift = shift.dx * w;
    pixels.t_shift = shift.dy * w;
    if ((flags & s0::kSpritePlayOnce) != 0)
        return;
    auto layout = s.scroll_layouts.find(key);
    if (layout == s.scroll_layouts.end())
        layout = s.scroll_layouts.emplace(key, native_texture_scroll_layout(rdram, frames, delays, images)).first;
    const NativeScrollLayout& scroll = layout->second;
    if (!scroll.valid || k >= scroll.offsets.size())
        return;
    const double ticks = measured ? static_cast<double>(clock.ticks - 1) + reached : scroll.start_ticks[k] + into_image;
    const double phase = ticks / scroll.cycle_ticks;
    pixels.s_shift = std::fmod(phase * scroll.s_travel, c.width) - scroll.offsets[k].s;
    pixels.t_shift = std::fmod(phase * scroll.t_travel, c.height) - scroll.offsets[k].t;
}

}  // namespace sprite_frame_hooks

void velm_native_sprite_anim_source_boundary(std::uint8_t* rdram, guest_context* ctx, std::uint32_t kind) {
    using namespace sprite_frame_hooks;
    auto& s = native_texture_frame_state_for_update();
    if (s.frame_open != 0)
        return;
    const GuestMemory mem{rdram};
    if (kind == kStepCloses) {
        count_step(mem, s);
        return;
    }
    const auto part =
        part_animation(mem, static_cast<std::uint32_t>(ctx->r[reg::a0]), static_cast<std::uint32_t>(ctx->r[reg::a1]));
    if (kind == kAnimationStarts) {
        if (part)
            s.sprite_clocks[part->handle] = {mem.u32(part->entry), 0, 0};
        return;
    }
    if (!part) {
        s.source_boundaries.push_back({});
        return;
    }
    const s0::velm_sprite_anim entry{mem, part->entry};
    s.source_boundaries.push_back({part->entry, entry.script, entry.frame, entry.delay,
                                   static_cast<std::uint8_t>(entry.flags & s0::kSpriteRunning)});
}

void velm_native_bind_sprite_frame_texture(std::uint8_t* rdram, guest_context* ctx, std::uint32_t caller) {
    auto& s = native_texture_frame_state_for_update();
    if (s.frame_open != 0 && s.frame_owner == rdram)
        sprite_frame_hooks::bind(rdram, ctx, caller, s);
}

void install_sprite_frame_hooks() {
    ::velm_native_sprite_anim_source_boundary.install(guarded<velm_native_sprite_anim_source_boundary>);
    ::velm_native_bind_sprite_frame_texture.install(guarded<velm_native_bind_sprite_frame_texture>);
}

}  // namespace velm::native_session
