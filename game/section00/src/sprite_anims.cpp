// Sprite animations. The step counts whole game ticks: inside the native road it runs only in the
// slice that ends a tick, and the native layers watch the start, the step and the bind.
#include "game/section00/sprite_anims.h"

#include "game/section00/display_list.h"
#include "game/section00/service_wrappers.h"
#include "osemu/errors.h"
#include "runtime/guest_call.h"
#include "runtime/native_hook_site.h"
#include "runtime/native_hooks/object_parts.h"
#include "runtime/native_hooks/simulation_time.h"

#include <cstdio>

using namespace game::section00;

namespace {

// Hook kinds of the source boundary.
constexpr std::uint32_t kStepOpens = 0;
constexpr std::uint32_t kStepCloses = 1;
constexpr std::uint32_t kStarted = 2;
constexpr std::uint32_t kPartApiCaller = 0;

std::atomic<bool> g_sprite_anim_table_full_reported{false};

velm_sprite_anim sprite_anim_entry(GuestMemory mem, std::uint32_t index) {
    return velm_sprite_anim{mem, kSpriteAnimTable.record(index)};
}

std::uint8_t frame_delay(std::uint8_t* rdram, guest_context* ctx, const velm_sprite_anim& e) {
    return static_cast<std::uint8_t>(GuestCall{rdram, ctx}.arg(e.address()).call(velm_sprite_anim_frame_delay).v0());
}

// The setters and the release write through the handle without looking at the kind; a handle that
// names no entry (an empty slot's -1) leaves the table alone instead of writing before it.
void apply_to_flag(std::uint8_t* rdram, guest_context* ctx, std::uint8_t bit) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t handle = PartSlot{mem, args.u32(0), args.u32(1)}.handle;
    if (kSpriteAnimTable.holds(handle)) {
        const velm_sprite_anim e = sprite_anim_entry(mem, handle);
        e.flags = apply_flag_mode(e.flags, bit, args.u32(2));
    }
}

void source_boundary(std::uint8_t* rdram, guest_context* ctx, std::uint32_t object, std::uint32_t slot,
                     std::uint32_t kind) {
    NativeHookSite site{ctx};
    site.a0 = object;
    site.a1 = slot;
    velm_native_sprite_anim_source_boundary(rdram, ctx, kind);
}

// A script comes from cartridge data a mod may patch: its record and both of its lists, which a
// frame number up to 255 indexes, must lie in guest RAM. The game read guest address 0 for a
// script whose list pointers are 0, which faults the host.
const char* unusable_script(GuestMemory mem, std::uint32_t script_address) {
    constexpr std::uint32_t kScriptBytes = 12;
    constexpr std::uint32_t kListBytes = 256;
    if (!guest_range_in_window(script_address, kScriptBytes)) {
        return "the script";
    }
    const velm_sprite_anim_script script{mem, script_address};
    if (!guest_range_in_window(script.frames, kListBytes)) {
        return "its frame list";
    }
    if (!guest_range_in_window(script.delays, kListBytes)) {
        return "its delay list";
    }
    return nullptr;
}

}  // namespace

void velm_sprite_anim_clear(std::uint8_t* rdram, guest_context* ctx) {
    const velm_sprite_anim e{rdram, GuestArgs{rdram, ctx}.u32(0)};
    e.script = 0;
    e.delay = 0;
    e.frame = 0;
    e.flags = 0;
}

void velm_sprite_anim_table_reset(std::uint8_t* rdram, guest_context* ctx) {
    for (std::uint32_t n = 0; n < kSpriteAnimTable.count; ++n) {
        GuestCall{rdram, ctx}.arg(kSpriteAnimTable.record(n)).call(velm_sprite_anim_clear);
    }
    GuestMemory{rdram}.set_u32(kSpriteAnimTable.cursor, 0);
}

void velm_sprite_anim_find_free(std::uint8_t* rdram, guest_context* ctx) {
    guest_return_s32(ctx, find_free_record(GuestMemory{rdram}, kSpriteAnimTable, g_sprite_anim_table_full_reported));
}

void velm_sprite_anim_frame_delay(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_sprite_anim e{mem, GuestArgs{rdram, ctx}.u32(0)};
    // A cleared record holds no script; a record whose script a patch damaged since its start is
    // read no further. Either has no delay.
    if (unusable_script(mem, e.script) != nullptr) {
        guest_return(ctx, 0u);
        return;
    }
    const velm_sprite_anim_script script{mem, e.script};
    guest_return(ctx, mem.u8(script.delays + e.frame));
}

void velm_object_part_release_sprite_anim(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const PartSlot slot{GuestMemory{rdram}, args.u32(0), args.u32(1)};
    if (kSpriteAnimTable.holds(slot.handle)) {
        GuestCall{rdram, ctx}.arg(kSpriteAnimTable.record(slot.handle)).call(velm_sprite_anim_clear);
    }
    slot.clear();
}

// A slot that holds an animation gets the new one in its place; a slot holding another kind of
// part keeps it and nothing starts. A script outside guest RAM is reported and starts nothing,
// and the slot keeps what it held.
void velm_object_part_start_sprite_anim(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t object = args.u32(0);
    const std::uint32_t slot_index = args.u32(1);
    const std::uint32_t script = args.u32(2);
    const PartSlot slot{mem, object, slot_index};
    std::int32_t started = kNoFreeRecord;
    const char* unusable = unusable_script(mem, script);
    if (unusable != nullptr) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "Object 0x%08X: sprite animation script 0x%08X not started: %s lies outside guest RAM",
                      static_cast<unsigned>(object), static_cast<unsigned>(script), unusable);
        osemu::report_notice(text);
    } else if (slot.kind == kPartSpriteAnim) {
        GuestCall{rdram, ctx}.arg(object).arg(slot_index).call(velm_object_part_release_sprite_anim);
    }
    if (unusable == nullptr && slot.kind == kPartEmpty) {
        started = GuestCall{rdram, ctx}.call(velm_sprite_anim_find_free).s_v0();
    }
    if (started != kNoFreeRecord) {
        const auto index = static_cast<std::uint32_t>(started);
        slot.set(kPartSpriteAnim, index);
        const velm_sprite_anim e = sprite_anim_entry(mem, index);
        e.script = script;
        e.frame = 0;
        // Frame 0 is held for its full delay: the counter is not reduced by one as at later frames.
        e.delay = frame_delay(rdram, ctx, e);
        e.flags = kSpriteRunning;
    }
    source_boundary(rdram, ctx, object, slot_index, kStarted);
    guest_return_s32(ctx, started);
}

void velm_object_part_sprite_anim_step(std::uint8_t* rdram, guest_context* ctx) {
    if (!velm_native_slice_ends_source_tick()) {
        return;
    }
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t object = args.u32(0);
    const std::uint32_t slot_index = args.u32(1);
    source_boundary(rdram, ctx, object, slot_index, kStepOpens);
    const PartSlot slot{mem, object, slot_index};
    if (slot.kind == kPartSpriteAnim) {
        const velm_sprite_anim e = sprite_anim_entry(mem, slot.handle);
        e.flags = e.flags & ~(kSpriteFrameChanged | kSpriteEndReached);
        if ((e.flags & kSpriteRunning) != 0) {
            if (e.delay != 0) {
                e.delay = e.delay - 1;
            } else {
                e.flags = e.flags | kSpriteFrameChanged;
                e.frame = e.frame + 1;
                const velm_sprite_anim_script script{mem, e.script};
                if (mem.u8(script.frames + e.frame) == kSpriteFramesEnd) {
                    e.flags = e.flags | kSpriteEndReached;
                    if ((e.flags & kSpritePlayOnce) != 0) {
                        // The last real frame stays shown.
                        e.flags = e.flags & ~kSpriteRunning;
                        e.frame = e.frame - 1;
                    } else {
                        e.frame = 0;
                    }
                }
                // A delay byte of 0 holds the frame for 256 steps.
                e.delay = static_cast<std::uint8_t>(frame_delay(rdram, ctx, e) - 1);
            }
        }
    }
    velm_native_sprite_anim_source_boundary(rdram, ctx, kStepCloses);
}

void velm_object_part_bind_sprite_frame(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t object = args.u32(0);
    const std::uint32_t slot_index = args.u32(1);
    {
        NativeHookSite site{ctx};
        site.a0 = object;
        site.a1 = slot_index;
        velm_native_bind_sprite_frame_texture(rdram, ctx, kPartApiCaller);
    }
    const PartSlot slot{mem, object, slot_index};
    if (slot.kind != kPartSpriteAnim) {
        return;
    }
    const velm_sprite_anim e = sprite_anim_entry(mem, slot.handle);
    const velm_sprite_anim_script script{mem, e.script};
    const std::uint8_t image = mem.u8(script.frames + e.frame);
    const std::uint32_t block = object_resource_data(mem, object, kListSpriteImages, image);
    if (block == 0) {
        return;
    }
    const std::uint32_t pixels = GuestCall{rdram, ctx}.arg(block).call(velm_image_block_pixels).v0();
    const std::uint32_t palette = GuestCall{rdram, ctx}.arg(block).call(velm_image_block_palette).v0();
    std::uint32_t pixel_word = pixels - kGuestRamBase;
    {
        // A localized replacement of the image, installed by the port, may take the frame's place.
        NativeHookSite site{ctx};
        site.s0 = pixel_word;
        velm_native_localized_texture_address(rdram, ctx);
        pixel_word = site.s0;
    }
    dl_append(mem, gbi::move_word(gbi::move_word_index::kSegment, script.pixel_segment << 2), pixel_word);
    dl_append(mem, gbi::move_word(gbi::move_word_index::kSegment, script.palette_segment << 2),
              palette - kGuestRamBase);
}

void velm_object_part_sprite_anim_ended(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const PartSlot slot{mem, args.u32(0), args.u32(1)};
    if (slot.kind != kPartSpriteAnim) {
        guest_return(ctx, kPartSpriteAnim);
        return;
    }
    guest_return(ctx, sprite_anim_entry(mem, slot.handle).flags & kSpriteEndReached);
}

void velm_object_part_set_sprite_anim_once(std::uint8_t* rdram, guest_context* ctx) {
    apply_to_flag(rdram, ctx, kSpritePlayOnce);
}

void velm_object_part_set_sprite_anim_running(std::uint8_t* rdram, guest_context* ctx) {
    apply_to_flag(rdram, ctx, kSpriteRunning);
}
