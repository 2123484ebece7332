// The racers at the start and their shadows. The four players take four consecutive slots of
// the course's start grid from a random first one; a character outside the six (a save can hold
// any value) builds as character 0, with a line in the log, so no model, icon or marker table is
// read past its end.
#include "game/section21/racer_setup.h"

#include "game/section00/collision.h"
#include "game/section00/controller_tables.h"
#include "game/section00/draw_state.h"
#include "game/section00/game_modes.h"
#include "game/section00/object_matrix.h"
#include "game/section00/object_parts.h"
#include "game/section00/progress_record.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "game/section00/sprite_anims.h"
#include "game/section03/addresses.h"
#include "game/section20/minigame_scene.h"
#include "game/section21/addresses.h"
#include "osemu/errors.h"
#include "runtime/fatal.h"
#include "runtime/guest_call.h"
#include "runtime/guest_frame.h"
#include "runtime/native_hooks.h"

#include <bit>
#include <string>

using namespace game::section21;
namespace s0 = game::section00;
using s0::velm_object_record;

namespace racer_setup {

constexpr std::uint32_t kBodyAnimScript = 0x801CC71C;
constexpr std::uint32_t kStillPoseFactor = 0x801CC790;
constexpr std::uint32_t kCharacterJumps = 0x801CC778;
constexpr std::uint32_t kShadowSlots = 115;

// The resource lists of a body.
constexpr std::uint32_t kModelList = 1;
constexpr std::uint32_t kAnimationList = 2;
constexpr std::uint32_t kTextureList = 3;
constexpr std::uint32_t kShadowModelItem = 775;
constexpr float kShadowScale = 0.9f;
constexpr float kShadowSize = 3.0f;

// Per character: its second model (0 none) and its list-3 item, in the order they load, and the
// first of its five icons.
struct CharacterLoads {
    std::uint32_t model;
    std::uint32_t texture;
    bool texture_first;
    std::uint32_t first_icon;
};
constexpr CharacterLoads kCharacters[kCharacterCount] = {{0, 2776, true, 2727},     {2773, 2779, false, 2734},
                                                         {2774, 2780, false, 2741}, {2775, 2781, false, 2748},
                                                         {2772, 2778, true, 2755},  {2771, 2777, false, 2762}};

constexpr float kShadowLift = 5.0f;
constexpr float kNoShadowDrop = 1000.0f;
constexpr float kFullShadowDrop = 500.0f;
constexpr float kShadowFade = 800.0f;
constexpr float kDrawDistanceSquared = 67108864.0f;
constexpr float kNoRoom = -1.0f;

velm_object_record body_of(std::uint8_t* rdram, std::uint32_t k) { return {rdram, s0::objects::record(k)}; }
velm_object_record shadow_of(std::uint8_t* rdram, std::uint32_t k) {
    return {rdram, s0::objects::record(k + kShadowSlots)};
}

void load_into(std::uint8_t* rdram, guest_context* ctx, std::uint32_t object, std::uint32_t list, std::uint32_t item) {
    GuestCall{rdram, ctx}.arg(object).arg(list).arg(0u).arg(kAssetTable).arg(item).call(velm_s0_8002E214);
}

std::int32_t checked_character(std::int32_t character, std::uint32_t k) {
    if (character >= 0 && character < kCharacterCount) {
        return character;
    }
    osemu::report_notice("Race: player " + std::to_string(k) + "'s character " + std::to_string(character) +
                         " is not one of the six; character 0 is used");
    return 0;
}

std::int16_t course_index(GuestMemory mem) {
    const std::int16_t course = mem.s16(kCourse);
    return course >= 0 && course < kCourseCount ? course : 0;
}

}  // namespace racer_setup

void velm_s21_player_reset(std::uint8_t* rdram, guest_context* ctx) {
    using namespace racer_setup;
    const GuestMemory mem{rdram};
    const std::int32_t n = GuestArgs{rdram, ctx}.s32(0);
    const std::uint32_t record = player_record(n);
    for (const std::uint32_t word : {0x00u, 0x04u, 0x08u, 0x0Cu, 0x10u, 0x14u, 0x1Cu, 0x20u, 0x50u, 0x54u, 0x58u, 0x6Cu,
                                     0x70u, 0x74u, 0x80u, 0x84u, 0x88u}) {
        mem.set_u32(record + word, 0);
    }
    for (std::uint32_t word = 0x24; word <= 0x44; word += 4) {
        mem.set_u32(record + word, 0);
    }
    for (const std::uint32_t half :
         {0x48u, 0x4Au, 0x4Cu, 0x5Cu, 0x5Eu, 0x78u, 0x7Au, 0x7Cu, 0x8Cu, 0x90u, 0x92u, 0x94u, 0x96u, 0x98u}) {
        mem.set_u16(record + half, 0);
    }
    const velm_s21_player racer{mem, record};
    racer.best_lap = 0x7FFF;
    racer.computer = static_cast<std::int16_t>(s0::velm_game_state{mem}.minigame_computer_flags(n));
    const velm_s21_course_start start{
        mem, kCourseStartValues + velm_s21_course_start::kSize * static_cast<std::uint32_t>(course_index(mem))};
    racer.checkpoint = start.checkpoint;
    racer.laps_left = start.laps;
    racer.engine_sound = -1;
    racer.sound_slot1 = -1;
    racer.skid_sound = -1;
    if (racer.computer != 0) {
        mem.set_s16(kComputerCount, static_cast<std::int16_t>(mem.s16(kComputerCount) + 1));
    }
}

void velm_s21_mini_801C60BC(std::uint8_t* rdram, guest_context* ctx) {
    using namespace racer_setup;
    const GuestMemory mem{rdram};
    const GuestArgs args{rdram, ctx};
    const std::uint32_t k = args.u32(0);
    const std::int32_t character = checked_character(args.s32(1), k);
    const velm_object_record body = body_of(rdram, k);
    const std::uint32_t b = body.address();
    body.state = velm_object_record::kActive;
    GuestCall{rdram, ctx}.arg(b).arg(kModelList).arg(2u).call(velm_s0_8002E5D0);
    GuestCall{rdram, ctx}.arg(b).arg(kTextureList).arg(1u).call(velm_s0_8002E5D0);
    GuestCall{rdram, ctx}.arg(b).arg(kAnimationList).arg(1u).call(velm_s0_8002E5D0);
    load_into(rdram, ctx, b, kModelList, kBodyModelItem);
    load_into(rdram, ctx, b, kAnimationList, kBodyAnimationItem);

    // The character's own loads, a dispatch over the six characters.
    if (static_cast<std::uint32_t>(character) >= kCharacterCount) {
        switch_error("velm_s21_mini_801C60BC", fn::velm_s21_mini_801C60BC, kCharacterJumps);
    }
    const CharacterLoads& loads = kCharacters[character];
    const auto load_model = [&] {
        if (loads.model != 0) {
            GuestCall{rdram, ctx}
                .arg(b)
                .arg(kModelList)
                .arg(1u)
                .arg(kAssetTable)
                .arg(loads.model)
                .call(velm_s0_8002E214);
        }
    };
    if (!loads.texture_first) {
        load_model();
    }
    load_into(rdram, ctx, b, kTextureList, loads.texture);
    if (loads.texture_first) {
        load_model();
    }
    for (std::uint32_t j = 0; j < kIconsPerPlayer; ++j) {
        const std::uint32_t asset =
            GuestCall{rdram, ctx}.arg(kAssetTable).arg(loads.first_icon + j).call(velm_load_rom_item).v0();
        mem.set_u32(kIconAssets + 20 * (k - 1) + 4 * j, asset);
    }

    GuestCall{rdram, ctx}.arg(b).arg(1u).arg(2u).arg(0u).call(velm_object_set_rotation_axis_order);
    GuestCall{rdram, ctx}.arg(b).arg(0u).arg(0u).call(velm_object_part_create_model);
    GuestCall{rdram, ctx}.arg(b).arg(2u).arg(kBodyAnimScript).call(velm_object_part_start_sprite_anim);
    if (character != 0) {
        GuestCall{rdram, ctx}.arg(b).arg(1u).arg(1u).call(velm_object_part_create_model);
        GuestCall{rdram, ctx}.arg(b).arg(0u).arg(1u).arg(2u).arg(0u).call(velm_object_part_attach_node);
    }
    GuestCall{rdram, ctx}.arg(b).arg(0u).arg(0u).call(velm_object_part_set_animation);
    GuestCall{rdram, ctx}.arg(b).arg(0u).arg(1u).call(velm_object_part_set_anim_paused);
    const float length = GuestCall{rdram, ctx}.arg(b).arg(0u).call(velm_object_part_get_anim_length).f0();
    const float still = static_cast<float>(static_cast<double>(length) * mem.f64(kStillPoseFactor));
    GuestCall{rdram, ctx}.arg(b).arg(0u).arg_float_bits(still).call(velm_object_part_set_anim_time);

    GuestCall{rdram, ctx}.arg(k - 1).call(velm_s21_player_reset);

    // Four consecutive slots of the grid from a random first one.
    if (k == 1) {
        mem.set_s32(kStartSlot, GuestCall{rdram, ctx}.arg(4u).call(velm_random_below).s_v0());
    }
    std::int32_t slot = mem.s32(kStartSlot) + 1;
    if (slot > 3) {
        slot = 0;
    }
    mem.set_s32(kStartSlot, slot);
    const velm_s21_start_grid_entry grid{mem, start_grid_entry(racer_setup::course_index(mem), slot)};
    const velm_s21_player racer = player(mem, static_cast<std::int32_t>(k) - 1);
    body.x = grid.x;
    body.y = grid.y;
    body.z = grid.z;
    racer.prev_x = grid.x;
    racer.prev_y = grid.y;
    racer.prev_z = grid.z;
    body.rotation_y = grid.heading;
    racer.heading = grid.heading;

    racer.character = character;
    mem.set_u16(s0::kPadHeld + 2 * (k - 1), 0);
    mem.set_u16(s0::kPadNewlyPressed + 2 * (k - 1), 0);
    mem.set_s8(s0::kPadStickX + (k - 1), 0);
    mem.set_s8(s0::kPadStickY + (k - 1), 0);
    racer.created = 1;
    racer.shadow_size = kShadowSize;
}

void velm_s21_shadow_create(std::uint8_t* rdram, guest_context* ctx) {
    using namespace racer_setup;
    const velm_object_record shadow = shadow_of(rdram, GuestArgs{rdram, ctx}.u32(0));
    const std::uint32_t s = shadow.address();
    shadow.state = velm_object_record::kActive;
    GuestCall{rdram, ctx}.arg(s).arg(kModelList).arg(1u).call(velm_s0_8002E5D0);
    load_into(rdram, ctx, s, kModelList, kShadowModelItem);
    GuestCall{rdram, ctx}.arg(s).arg(0u).arg(0u).call(velm_object_part_create_model);
    GuestCall{rdram, ctx}.arg(s).arg(2u).arg(0u).arg(1u).call(velm_object_set_rotation_axis_order);
    GuestCall{rdram, ctx}.arg(s).arg(0u).arg_float_bits(kShadowScale).call(velm_object_part_set_scale);
}

void velm_s21_shadow_draw(std::uint8_t* rdram, guest_context* ctx) {
    using namespace racer_setup;
    const std::uint32_t k = GuestArgs{rdram, ctx}.u32(0);
    GuestCall{rdram, ctx}.arg(2u).call(velm_set_draw_mode);
    const velm_object_record body = body_of(rdram, k);
    if (shadow_of(rdram, k).state != 0 && body.state != 0) {
        GuestCall{rdram, ctx}.arg(k).arg(body.address()).call(velm_s21_shadow_draw_at);
    }
}

void velm_s21_shadow_draw_at(std::uint8_t* rdram, guest_context* ctx) {
    using namespace racer_setup;
    const GuestMemory mem{rdram};
    const GuestArgs args{rdram, ctx};
    const std::uint32_t k = args.u32(0);
    const velm_object_record body{mem, args.u32(1)};
    const velm_object_record shadow = shadow_of(rdram, k);
    const velm_s21_player racer = player(mem, static_cast<std::int32_t>(k) - 1);
    const float x = body.x;
    const float y = body.y;
    const float z = body.z;
    GuestCall{rdram, ctx}
        .d12(x)
        .d14(y + kShadowLift)
        .arg64(std::bit_cast<std::uint64_t>(static_cast<double>(z)))
        .call(velm_collision_query_height);
    const s0::collision::velm_collision_result below{mem, s0::collision::kGroundResult};
    const float ground = below.height;
    const float drop = y - ground;
    if (drop > kNoShadowDrop) {
        return;
    }
    {
        GuestStackFrame frame{ctx, 16};
        GuestCall{rdram, ctx}
            .f12(below.normal_x)
            .f14(below.normal_y)
            .arg_float_bits(below.normal_z)
            .arg_float_bits(below.plane_constant)
            .arg(frame.local(0))
            .arg(frame.local(4))
            .arg(frame.local(8))
            .arg(frame.local(12))
            .call(velm_vector_tilt_angles);
        shadow.rotation_x = mem.f32(frame.local(0));
        shadow.rotation_y = 0.0f;
        shadow.rotation_z = mem.f32(frame.local(8));
    }
    shadow.view_x = x - mem.f32(game::section03::kViewPointX);
    shadow.view_y = ground + kShadowLift - mem.f32(game::section03::kViewPointY);
    shadow.view_z = z - mem.f32(game::section03::kViewPointZ);
    const float m = drop > kFullShadowDrop ? kFullShadowDrop : drop;
    const float scale = (kShadowFade - m) * racer.shadow_size / kShadowFade;
    shadow.scale_x = scale;
    shadow.scale_y = scale;
    shadow.scale_z = scale;
    GuestCall{rdram, ctx}.arg(2u).call(velm_set_draw_mode);
    const float sx = shadow.view_x;
    const float sy = shadow.view_y;
    const float sz = shadow.view_z;
    const float d = (sx * sx + sy * sy) + sz * sz;
    const float limit =
        velm_native_distance_has_room() ? velm_native_scale_draw_distance_squared(kDrawDistanceSquared) : kNoRoom;
    if (!(d <= limit)) {
        return;
    }
    const std::uint32_t s = shadow.address();
    GuestCall{rdram, ctx}.arg(s).call(velm_object_build_matrix);
    GuestCall{rdram, ctx}.arg(s).arg(1u).call(velm_object_load_matrix);
    GuestCall{rdram, ctx}.arg(s).arg(0u).call(velm_object_part_compute_node_matrices);
    GuestCall{rdram, ctx}.arg(s).call(velm_set_node_anchor_point);
    GuestCall{rdram, ctx}.call(velm_minigame_apply_fog);
    GuestCall{rdram, ctx}.arg(s).arg(0u).call(velm_object_part_draw);
}
