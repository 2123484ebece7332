// Scene set-up services. The reset runs the managers of every subsystem in a fixed order.
#include "game/section00/scene_reset.h"

#include "game/section00/addresses.h"
#include "game/section00/controller_tables.h"
#include "game/section00/display_list.h"
#include "game/section00/draw_state.h"
#include "game/section00/image_parts.h"
#include "game/section00/pool_models.h"
#include "game/section00/resource_manager.h"
#include "game/section00/rumble.h"
#include "game/section00/service_wrappers.h"
#include "game/section00/sprite_anims.h"
#include "osemu/os_records.h"
#include "runtime/guest_call.h"
#include "runtime/guest_record.h"
#include "runtime/sections.h"

using namespace game::section00;

namespace {

constexpr std::int32_t kPressRepeatDelay = 9;
constexpr std::int32_t kHeldRepeatDelay = 1;
constexpr std::uint16_t kDirectionBits =
    osemu::kContButtonUp | osemu::kContButtonDown | osemu::kContButtonLeft | osemu::kContButtonRight;

struct SceneRecord : GuestRecord {
    using GuestRecord::GuestRecord;
    GuestField<float> far_distance{this, 0x14};
    GuestField<float> scale{this, 0x28};
    GuestField<float> far_distance_2{this, 0x30};
};

class DisplayListWriter {
public:
    explicit DisplayListWriter(GuestMemory mem) : mem_(mem), at_(mem.u32(kDisplayListPointer)) {}
    ~DisplayListWriter() { mem_.set_u32(kDisplayListPointer, at_); }
    DisplayListWriter(const DisplayListWriter&) = delete;
    DisplayListWriter& operator=(const DisplayListWriter&) = delete;

    void command(std::uint32_t w0, std::uint32_t w1) {
        const velm_gfx at{mem_, at_};
        at.w0 = w0;
        at.w1 = w1;
        at_ += velm_gfx::kSize;
    }
    void fill_rect(std::uint32_t left, std::uint32_t top, std::uint32_t right, std::uint32_t bottom) {
        command(gbi::kFillRect | gbi::rectangle_corner(right, bottom), gbi::rectangle_corner(left, top));
    }

private:
    GuestMemory mem_;
    std::uint32_t at_;
};

// Pipe sync, one-cycle mode, geometry mode cleared and set, and the primitive-colour combiner.
void begin_flat_rectangles(DisplayListWriter& dl) {
    dl.command(gbi::kPipeSync, 0);
    dl.command(gbi::kOtherModeCycleType, gbi::kCycleOne);
    dl.command(gbi::kGeometryClearShading, 0);
    dl.command(gbi::kGeometrySet, gbi::kGeometryShadedRect);
    dl.command(gbi::kSetCombine, gbi::kCombinePrimitive);
}

constexpr std::uint32_t kRenderModeCommand = gbi::kOtherModeRender;
constexpr std::uint32_t kPrimitiveColourCommand = gbi::kSetPrimColor;
constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFF;

}  // namespace

void velm_scene_reset_managers(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}.arg(1).call(velm_set_draw_pass_enabled);
    GuestCall{rdram, ctx}.arg(1).call(velm_set_update_pass_enabled);
    GuestCall{rdram, ctx}.call(velm_scene_records_reset);
    GuestCall{rdram, ctx}.call(velm_asset_table_clear);
    GuestCall{rdram, ctx}.call(velm_draw_state_reset);
    GuestCall{rdram, ctx}.arg(0).arg(0).arg(0).arg(10).arg(42).arg(120).call(velm_set_view_light_params);
    GuestCall{rdram, ctx}.call(velm_part6_table_reset);
    GuestCall{rdram, ctx}.call(velm_part7_table_reset);
    GuestCall{rdram, ctx}.call(velm_part8_table_reset);
    GuestCall{rdram, ctx}.call(velm_sprite_anim_table_reset);
    GuestCall{rdram, ctx}.call(velm_image_part_table_reset);
    GuestCall{rdram, ctx}.call(velm_pool_model_table_reset);
    GuestCall{rdram, ctx}.call(velm_object_table_reset);
    GuestCall{rdram, ctx}.call(velm_rumble_init_all);
    GuestCall{rdram, ctx}.call(velm_do_nothing);
    GuestCall{rdram, ctx}.call(velm_scene_clear_input_words);
    mem.set_s32(kRetracesTotal, 0);
    mem.set_s32(kGameStepsRun, 0);
}

void velm_set_draw_pass_enabled(std::uint8_t* rdram, guest_context* ctx) {
    GuestMemory{rdram}.set_u32(kDrawPassSwitch, GuestArgs{rdram, ctx}.u32(0));
}

void velm_set_update_pass_enabled(std::uint8_t* rdram, guest_context* ctx) {
    GuestMemory{rdram}.set_u32(kUpdatePassSwitch, GuestArgs{rdram, ctx}.u32(0));
}

void velm_scene_clear_input_words(std::uint8_t* rdram, guest_context*) {
    const GuestMemory mem{rdram};
    mem.set_u32(kSceneInputWord0, 0);
    mem.set_u32(kSceneInputWord1, 0);
}

void velm_scene_records_reset(std::uint8_t* rdram, guest_context*) {
    const GuestMemory mem{rdram};
    for (std::uint32_t i = 0; i < kSceneRecordCount; ++i) {
        const std::uint32_t address = kSceneRecords + kSceneRecordSize * i;
        for (std::uint32_t offset = 0; offset < kSceneRecordSize; offset += 4) {
            mem.set_u32(address + offset, 0);
        }
        const SceneRecord record{mem, address};
        record.far_distance = 1000.0f;
        record.scale = 1.0f;
        record.far_distance_2 = 1000.0f;
    }
}

void velm_game_mode_set(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    mem.set_u32(kGameMode, args.u32(0));
    mem.set_u8(kGameModeBytes + args.u32(0), static_cast<std::uint8_t>(args.u32(1)));
}

void velm_game_mode_get_arg(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    guest_return(ctx, mem.u8(kGameModeBytes + mem.u32(kGameMode)));
}

void velm_game_mode_bytes_init(std::uint8_t* rdram, guest_context*) {
    GuestMemory{rdram}.fill(kGameModeBytes, 1, kGameModeCount);
}

// A new press is reported at once, then nothing for 8 calls, then what is held on every call.
void velm_pad_repeat_update(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t n = GuestArgs{rdram, ctx}.u32(0);
    const std::uint32_t output = kPadRepeatOutput + 2 * n;
    const std::uint32_t counter = kPadRepeatCounter + 4 * n;
    mem.set_u16(output, 0);
    if (mem.s32(counter) != 0) {
        mem.set_s32(counter, mem.s32(counter) - 1);
    }
    const std::uint16_t pressed = mem.u16(kPadNewlyPressed + 2 * n);
    const std::uint16_t entered = mem.u16(kPadStickNewlyEntered + 2 * n);
    if (pressed != 0 || entered != 0) {
        mem.set_u16(output, pressed | (entered & kDirectionBits));
        mem.set_s32(counter, kPressRepeatDelay);
    }
    if (mem.s32(counter) != 0) {
        return;
    }
    const std::uint16_t held = mem.u16(kPadHeld + 2 * n);
    const std::uint16_t held_directions = mem.u16(kPadStickHeld + 2 * n);
    if (held != 0 || held_directions != 0) {
        mem.set_u16(output, held | (held_directions & kDirectionBits));
        mem.set_s32(counter, kHeldRepeatDelay);
    }
}

void velm_pad_repeat_update_all(std::uint8_t* rdram, guest_context* ctx) {
    for (std::uint32_t n = 0; n < kPadCount; ++n) {
        GuestCall{rdram, ctx}.arg(n).call(velm_pad_repeat_update);
    }
}

void velm_pad_repeat_reset(std::uint8_t* rdram, guest_context*) {
    const GuestMemory mem{rdram};
    for (std::uint32_t n = 0; n < kPadCount; ++n) {
        mem.set_u16(kPadRepeatOutput + 2 * n, 0);
        mem.set_s32(kPadRepeatCounter + 4 * n, 0);
    }
}

// A translucent rectangle of the given alpha inside a one-pixel opaque white frame.
void velm_draw_filled_rect(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const std::uint32_t left = args.u32(0);
    const std::uint32_t top = args.u32(1);
    const std::uint32_t right = args.u32(2);
    const std::uint32_t bottom = args.u32(3);
    const std::uint32_t shade = args.u32(4) & 0xFF;
    DisplayListWriter dl{GuestMemory{rdram}};
    begin_flat_rectangles(dl);
    dl.command(kRenderModeCommand, gbi::kRenderTranslucentSurface);
    dl.command(kPrimitiveColourCommand, shade);
    dl.fill_rect(left, top, right, bottom);
    dl.command(kRenderModeCommand, 0x0F0A4000);
    dl.command(kPrimitiveColourCommand, kOpaqueWhite);
    dl.fill_rect(left, top, right, top + 1);
    dl.fill_rect(left, bottom - 1, right, bottom);
    dl.fill_rect(left, top, left + 1, bottom);
    dl.fill_rect(right - 1, top, right, bottom);
}

void velm_draw_screen_frame(std::uint8_t* rdram, guest_context*) {
    DisplayListWriter dl{GuestMemory{rdram}};
    begin_flat_rectangles(dl);
    dl.command(kRenderModeCommand, 0x00552048);
    dl.command(kPrimitiveColourCommand, kOpaqueWhite);
    dl.fill_rect(21, 15, 299, 16);
    dl.fill_rect(21, 224, 299, 225);
    dl.fill_rect(20, 16, 21, 224);
    dl.fill_rect(299, 16, 300, 224);
}

void velm_do_nothing(std::uint8_t*, guest_context*) {}
