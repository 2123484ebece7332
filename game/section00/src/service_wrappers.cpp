// Service wrappers. None keeps state of its own: each reads and writes the guest records it is
// given and hands over to the sound system or the object library at their guest addresses.
#include "game/section00/service_wrappers.h"

#include "game/section00/display_list.h"
#include "game/section00/object_matrix.h"
#include "game/section00/object_work.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "game/section00/sound_interface.h"
#include "runtime/guest_call.h"
#include "runtime/guest_record.h"
#include "runtime/native_hook_site.h"
#include "runtime/native_hooks/library_routines.h"
#include "runtime/os_calls.h"
#include "runtime/sections.h"

using namespace game::section00;

namespace {

constexpr std::int8_t kNoChannel = -1;
constexpr float kTurnStepDegrees = -2.0f;

constexpr std::uint32_t kZAxis = 2;

velm_object_record object_by_index(const GuestMemory& mem, std::uint32_t n) {
    return velm_object_record{mem, objects::record(n)};
}

// The sound channel byte of an object's sound slot, in its work block.
std::uint32_t channel_byte(const GuestMemory& mem, std::uint32_t object, std::uint32_t slot) {
    return velm_object_work{mem, velm_object_record{mem, object}.work}.sound_channel.address() + slot;
}

velm_image_block image_block(std::uint8_t* rdram, guest_context* ctx) {
    return velm_image_block{GuestMemory{rdram}, GuestArgs{rdram, ctx}.u32(0)};
}

}  // namespace

void velm_sound_start(std::uint8_t* rdram, guest_context* ctx) { GuestCall{rdram, ctx}.call(velm_sound_system_init); }

void velm_sound_update(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.call(velm_sound_release_finished);
}

void velm_object_play_sound(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t object = args.u32(0);
    const std::uint32_t slot = args.u32(1);
    const std::uint32_t channel =
        GuestCall{rdram, ctx}.arg(args.u32(2)).arg(args.u32(3)).call(velm_sound_play_effect).v0();
    mem.set_u8(channel_byte(mem, object, slot), static_cast<std::uint8_t>(channel));
}

// The channel byte is kept: a second stop stops the same channel again.
void velm_object_stop_sound(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::int8_t channel = mem.s8(channel_byte(mem, args.u32(0), args.u32(1)));
    if (channel != kNoChannel) {
        GuestCall{rdram, ctx}.arg(channel).call(velm_sound_stop_channel);
    }
}

void velm_object_sound_set_param(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::int8_t channel = mem.s8(channel_byte(mem, args.u32(0), args.u32(1)));
    if (channel != kNoChannel) {
        GuestCall{rdram, ctx}.arg(channel).arg(args.u32(2)).call(velm_sound_set_channel_param);
    }
}

// A fresh work block: no sound channels, unit scale, no links (-1) and a full 0x7FFF timer.
void velm_object_work_init(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_object_work w{mem, GuestArgs{rdram, ctx}.u32(0)};
    const auto words = [&](std::uint32_t from, std::uint32_t count, std::uint32_t value) {
        for (std::uint32_t i = 0; i < count; ++i) {
            mem.set_u32(from + 4 * i, value);
        }
    };
    const auto halves = [&](std::uint32_t from, std::uint32_t count, std::uint16_t value) {
        for (std::uint32_t i = 0; i < count; ++i) {
            mem.set_u16(from + 2 * i, value);
        }
    };
    const auto bytes = [&](std::uint32_t from, std::uint32_t count, std::uint8_t value) {
        mem.fill(from, value, count);
    };
    words(w.speed.address(), 8, 0);  // +0x00..+0x18 and +0x1C
    halves(w.kind.address(), 1, 0);
    halves(w.collision_box.address(), 1, 0xFFFF);
    bytes(w.sound_channel.address(), 4, 0xFF);
    bytes(w.first_call.address(), 5, 0);
    w.shadow_size = 1.0f;
    halves(w.counter.address(), 9, 0);
    words(w.value.address(), 13, 0);
    halves(w.parent.address(), 2, 0xFFFF);
    halves(w.child.address(), 15, 0xFFFF);
    halves(w.group.address(), 16, 0xFFFF);
    halves(w.home_x.address(), 3, 0);
    words(w.grow_scale.address(), 1, 0);
    bytes(w.grow_mode.address(), 3, 0);
    words(w.animation_step.address(), 1, 0);
    halves(w.hit_points.address(), 2, 0);
    halves(w.contact_slot.address(), 1, 0xFFFF);
    halves(w.contact_type.address(), 2, 0);
    bytes(w.contact_flag.address(), 6, 0);
    halves(w.field_e0.address(), 2, 0);
    halves(w.kind_value_e4.address(), 1, 0x7FFF);
    words(w.angle.address(), 3, 0);
}

void velm_object_setup_fixed_part(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_object_record object = object_by_index(mem, GuestArgs{rdram, ctx}.u32(0));
    GuestCall{rdram, ctx}
        .arg(object.address())
        .arg(0)
        .arg(kFixedModelDisplayList)
        .call(velm_object_part_set_data_pointer);
    object.state = 1;
}

void velm_object_turn_step(std::uint8_t* rdram, guest_context* ctx) {
    const velm_object_record object = object_by_index(GuestMemory{rdram}, GuestArgs{rdram, ctx}.u32(0));
    if (object.state != 0) {
        const GuestField<float> angle{object.rotation(kZAxis)};
        angle = GuestCall{rdram, ctx}.f12(angle).f14(kTurnStepDegrees).call(velm_angle_add_wrap360).f0();
    }
}

void velm_object_draw_simple(std::uint8_t* rdram, guest_context* ctx) {
    const velm_object_record object = object_by_index(GuestMemory{rdram}, GuestArgs{rdram, ctx}.u32(0));
    if (object.state == 0) {
        return;
    }
    GuestCall{rdram, ctx}.arg(object.address()).call(velm_object_build_matrix);
    GuestCall{rdram, ctx}.arg(object.address()).arg(0).call(velm_object_load_matrix);
    GuestCall{rdram, ctx}.arg(object.address()).arg(0).call(velm_dl_call_attachment);
}

// A localized replacement image takes precedence; otherwise the pixels follow the header and the
// palette, which is padded to 8 bytes.
void velm_image_block_pixels(std::uint8_t* rdram, guest_context* ctx) {
    const velm_image_block block = image_block(rdram, ctx);
    NativeHookSite site{ctx};
    site.a0 = block.address();
    if (velm_native_image_block_pixels(rdram, ctx)) {  // v0 holds the replacement's pixels
        return;
    }
    std::uint32_t pixels = block.address() + velm_image_block::kSize;
    if (block.kind >= velm_image_block::kFirstPaletteKind) {
        pixels += (static_cast<std::uint32_t>(block.palette_count_low) * 2 + 7) & ~7u;
    }
    guest_return(ctx, pixels);
}

void velm_image_block_palette(std::uint8_t* rdram, guest_context* ctx) {
    const velm_image_block block = image_block(rdram, ctx);
    guest_return(ctx,
                 block.kind >= velm_image_block::kFirstPaletteKind ? block.address() + velm_image_block::kSize : 0);
}

void velm_image_block_width(std::uint8_t* rdram, guest_context* ctx) {
    guest_return(ctx, image_block(rdram, ctx).width);
}

void velm_image_block_height(std::uint8_t* rdram, guest_context* ctx) {
    guest_return(ctx, image_block(rdram, ctx).height);
}

void velm_image_block_palette_count(std::uint8_t* rdram, guest_context* ctx) {
    guest_return(ctx, image_block(rdram, ctx).palette_count);
}

// Only kind 5 has 4-bit texels; every other kind counts as 8-bit.
void velm_image_block_texel_bits(std::uint8_t* rdram, guest_context* ctx) {
    guest_return(ctx, image_block(rdram, ctx).kind == velm_image_block::kFirstPaletteKind ? 4 : 8);
}

void velm_image_block_read_header(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t block = args.u32(0);
    const guest_func accessors[6] = {velm_image_block_pixels,        velm_image_block_palette,
                                     velm_image_block_width,         velm_image_block_height,
                                     velm_image_block_palette_count, velm_image_block_texel_bits};
    std::uint32_t outputs[6];
    for (unsigned i = 0; i < 6; ++i) {
        outputs[i] = args.u32(1 + i);
    }
    for (unsigned i = 0; i < 6; ++i) {
        mem.set_u32(outputs[i], GuestCall{rdram, ctx}.arg(block).call(accessors[i]).v0());
    }
}

void velm_texel_size_not_4bit(std::uint8_t* rdram, guest_context* ctx) {
    guest_return(ctx, GuestArgs{rdram, ctx}.u32(0) != 4 ? 1 : 0);
}

void velm_light_set_direction(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_light light{mem, kLightRecords + velm_light::kSize * (args.u32(3) - 1)};
    for (std::uint32_t axis = 0; axis < 3; ++axis) {
        light.direction[axis] = static_cast<std::uint8_t>(args.u32(axis));
    }
}

void velm_set_view_light_params(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    for (unsigned i = 0; i < 6; ++i) {
        mem.set_u8(kViewLightParams[i], static_cast<std::uint8_t>(args.u32(i)));
    }
}

// The release build prints nothing; only the variadic prologue is left.
void velm_debug_print(std::uint8_t* rdram, guest_context* ctx) { GuestArgs{rdram, ctx}.home_register_arguments(0); }

void velm_fb_background_off(std::uint8_t* rdram, guest_context*) {
    GuestMemory{rdram}.set_u32(kFramebufferBackgroundSwitch, 0);
}

// 0 once the RSP program counter is reset, -1 while a task still runs.
void velm_after_pre_nmi(std::uint8_t* rdram, guest_context* ctx) {
    guest_return(ctx, GuestCall{rdram, ctx}.arg(0).call(rsp_set_pc_runtime).v0());
}
