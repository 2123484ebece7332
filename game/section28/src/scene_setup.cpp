// The battle's standing objects, made once before the first tick. Nothing here reports to the
// minigame recorder; the actor's shadow asks the actor's place of two routines that do.
#include "game/section28/scene_setup.h"

#include "game/section00/camera.h"
#include "game/section00/controller_tables.h"
#include "game/section00/game_heap.h"
#include "game/section00/game_modes.h"
#include "game/section00/object_parts.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "game/section00/service_wrappers.h"
#include "game/section00/sprite_anims.h"
#include "game/section20/minigame_objects.h"
#include "game/section28/actor_shadows.h"
#include "game/section28/addresses.h"
#include "runtime/guest_call.h"

#include <bit>

namespace s0 = game::section00;
using namespace game::section28;

namespace section28_setup {

constexpr std::uint32_t kRecordSize = 204;
constexpr std::uint32_t kPictureTable = 0;
constexpr std::uint32_t kFirstPortraitItem = 2727;
constexpr std::uint32_t kPortraitItemsPerCharacter = 7;
constexpr std::uint32_t kPortraitItemCount = 5;
constexpr std::uint32_t kHalfIconItems[2] = {2565, 2566};
constexpr std::uint32_t kActorShadowModel = 775;
constexpr std::uint32_t kArenaModel = 2965;
constexpr std::uint32_t kModelPart = 0;
constexpr std::uint32_t kSpritePart = 2;

// The actor's resource kinds 1 to 4 and how many slots each takes.
constexpr std::uint32_t kResourceKinds = 4;
constexpr std::uint32_t kResourceSlots[kResourceKinds] = {1, 7, 4, 1};
constexpr std::int16_t kRunEnd = -1;
// The description is read no further than the character offsets behind it.
constexpr std::uint32_t kResourceListEntries = (kCharacterResourceOffsets - kActorResources) / 2;

struct StartCorner {
    float x, z, turn;
};
constexpr StartCorner kStartCorners[kPlayerCount] = {
    {-301.0f, -301.0f, 45.0f}, {301.0f, -301.0f, -45.0f}, {-301.0f, 301.0f, 135.0f}, {301.0f, 301.0f, 225.0f}};

constexpr float kShadowHeight = 5.0f;
constexpr std::uint32_t kShadowScaleBits[kCharacterCount] = {0x3FD33333, 0x3FA66666, 0x3FA66666,
                                                             0x3FA66666, 0x40000000, 0x3FD33333};
constexpr float kArenaHeight = 25.0f;

constexpr std::int16_t kHalfIconsAtStart[4] = {2, 1, 0, -1};
constexpr std::int32_t kThrowCountWrapWithOption = 2;
constexpr std::int32_t kThrowCountWrap = 5;
constexpr std::int32_t kHeadingRange = 360;

std::uint32_t object_record(std::uint32_t n) { return s0::objects::kArray + kRecordSize * n; }

std::uint32_t load_picture_item(std::uint8_t* rdram, guest_context* ctx, std::uint32_t item) {
    return GuestCall{rdram, ctx}.arg(kPictureTable).arg(item).call(velm_load_rom_item).v0();
}

// The actor's resources: one run of ids per kind, each ended by -1, every id moved by the
// character's offset. A run longer than its kind's slots loads no more than the slots hold.
void load_actor_resources(std::uint8_t* rdram, guest_context* ctx, std::uint32_t record, std::int16_t offset) {
    const GuestMemory mem{rdram};
    std::uint32_t at = 0;
    for (std::uint32_t k = 0; k < kResourceKinds; ++k) {
        for (std::uint32_t n = 0; at < kResourceListEntries; ++n) {
            const std::int16_t id = mem.s16(kActorResources + 2 * at++);
            if (id == kRunEnd) {
                break;
            }
            if (n < kResourceSlots[k]) {
                GuestCall{rdram, ctx}
                    .arg(record)
                    .arg(k + 1)
                    .arg(n)
                    .arg(0u)
                    .arg(static_cast<std::uint32_t>(static_cast<std::int32_t>(id) + offset))
                    .call(velm_s0_8002E214);
            }
        }
    }
}

}  // namespace section28_setup

void velm_s28_player_setup(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section28_setup;
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t p = args.u32(0);
    const std::uint32_t character = args.u32(1);
    const std::uint32_t record = object_record(p);
    const s0::velm_object_record object{mem, record};
    const std::uint32_t work_block =
        s0::game_heap_alloc_or_exit(rdram, ctx, velm_s28_object_work::kSize, "velm_s28_player_setup's actor");
    mem.set_u32(record + s0::velm_object_record::kWork, work_block);
    GuestCall{rdram, ctx}.arg(work_block).call(velm_object_work_init);
    const velm_s28_object_work work{mem, work_block};
    work.hit_state = 1;
    work.hit_points = kStartHitPoints;
    work.speed = 0.0f;
    work.collision_box = 0;
    work.action = 1;
    work.character = static_cast<std::int32_t>(character);
    work.player = static_cast<std::int32_t>(p);
    mem.set_s32(record + s0::velm_object_record::kState, s0::velm_object_record::kActive);

    for (std::uint32_t k = 0; k < kResourceKinds; ++k) {
        GuestCall{rdram, ctx}.arg(record).arg(k + 1).arg(kResourceSlots[k]).call(velm_s0_8002E5D0);
    }
    // A character past the offsets' table takes its ids unmoved.
    const std::int16_t offset = character < static_cast<std::uint32_t>(kCharacterCount)
                                    ? mem.s16(kCharacterResourceOffsets + 2 * character)
                                    : 0;
    load_actor_resources(rdram, ctx, record, offset);
    GuestCall{rdram, ctx}.arg(record).arg(kModelPart).arg(0u).call(velm_object_part_create_model);
    GuestCall{rdram, ctx}.arg(record).arg(kSpritePart).arg(kActorSpriteScript).call(velm_object_part_start_sprite_anim);

    if (p < kPlayerCount) {
        const StartCorner& corner = kStartCorners[p];
        object.view_x = corner.x;
        object.view_y = 0.0f;
        object.view_z = corner.z;
        object.x = corner.x;
        object.y = 0.0f;
        object.z = corner.z;
        object.rotation_y =
            GuestCall{rdram, ctx}.f12(object.rotation_y).f14(corner.turn).call(velm_angle_add_wrap360).f0();
    }
    work.heading = object.rotation_y;

    const velm_s28_player_state state{mem, player_state_address(p)};
    state.knock_out_time = kPlayTicks;
    state.character = static_cast<std::int16_t>(character);
    state.stick_x = 0.0f;
    state.stick_y = 0.0f;
    state.strong_throw = 0;
    state.knocked_out = 0;
    state.voice_delay = 0;
    state.result_rank = 0;
    state.flee_hold = 0;
    state.throw_request = 0;
    state.computer = static_cast<std::int16_t>(mem.u32(kComputerFlags + 4 * p));
    // The two draws of each player, heading first, are part of the battle's one random sequence.
    const std::int32_t heading = GuestCall{rdram, ctx}.arg(kHeadingRange).call(velm_random_below).v0();
    state.desired_heading = static_cast<float>(heading);
    state.desired_length = 0.0f;
    const std::int32_t wrap = mem.u32(kMinigameOption) != 0 ? kThrowCountWrapWithOption : kThrowCountWrap;
    state.throw_count = static_cast<std::int32_t>(GuestCall{rdram, ctx}.arg(wrap).call(velm_random_below).v0());

    mem.set_u16(s0::kPadHeld + 2 * p, 0);
    mem.set_u16(s0::kPadNewlyPressed + 2 * p, 0);
    mem.set_u8(s0::kPadStickX + p, 0);
    mem.set_u8(s0::kPadStickY + p, 0);
}

void velm_s28_mini_801C7444(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section28_setup;
    const GuestMemory mem{rdram};
    const std::uint32_t p = GuestArgs{rdram, ctx}.u32(0);
    const std::uint32_t record = object_record(kFirstActorShadowRecord + p);
    const s0::velm_object_record shadow{mem, record};
    game::section20::one_model_object(rdram, ctx, record, kActorShadowModel);
    shadow.view_x = GuestCall{rdram, ctx}.arg(p).call(velm_s28_actor_x).f0();
    shadow.view_z = GuestCall{rdram, ctx}.arg(p).call(velm_s28_actor_z).f0();
    shadow.view_y = kShadowHeight;
    const std::uint16_t character =
        static_cast<std::uint16_t>(velm_s28_player_state{mem, player_state_address(p)}.character);
    if (character < kCharacterCount) {
        shadow.scale_x = std::bit_cast<float>(kShadowScaleBits[character]);
        shadow.scale_z = std::bit_cast<float>(kShadowScaleBits[character]);
    }
}

void velm_s28_mini_801C4F88(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section28_setup;
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t p = args.u32(0);
    const std::uint16_t character =
        static_cast<std::uint16_t>(mem.s16(args.u32(1) + velm_s28_player_state::kCharacter));
    if (character >= kCharacterCount) {
        return;
    }
    for (std::uint32_t k = 0; k < kPortraitItemCount; ++k) {
        const std::uint32_t item = kFirstPortraitItem + kPortraitItemsPerCharacter * character + k;
        mem.set_u32(kPortraitItems + 20 * p + 4 * k, load_picture_item(rdram, ctx, item));
    }
}

void velm_s28_life_icons_setup(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section28_setup;
    const GuestMemory mem{rdram};
    const std::uint32_t p = GuestArgs{rdram, ctx}.u32(0);
    for (std::uint32_t image = 0; image < 2; ++image) {
        mem.set_u16(kLifeIconImages + 4 * p + 2 * image,
                    static_cast<std::uint16_t>(load_picture_item(rdram, ctx, kHalfIconItems[image])));
    }
    for (std::uint32_t e = 0; e < 4; ++e) {
        mem.set_s8(kLifeRows + 8 * p + e, static_cast<std::int8_t>(kHalfIconsAtStart[e]));
    }
}

void velm_s28_arena_setup(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section28_setup;
    const std::uint32_t record = object_record(kArenaRecord);
    const s0::velm_object_record arena{GuestMemory{rdram}, record};
    game::section20::one_model_object(rdram, ctx, record, kArenaModel);
    arena.view_x = 0.0f;
    arena.view_z = 0.0f;
    arena.view_y = kArenaHeight;
}

// The first view looks over the arena from the left of player 0's corner.
void velm_s28_camera_setup(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section28_setup;
    const GuestMemory mem{rdram};
    const s0::velm_camera camera{mem, kCamera + s0::velm_camera::kSize * GuestArgs{rdram, ctx}.u32(0)};
    camera.target_x = -300.0f;
    camera.target_y = 100.0f;
    camera.target_z = 390.0f;
    camera.pitch = 6.0f;
    camera.yaw = 315.0f;
    camera.distance = 480.0f;
    camera.cleared_with_yaw = 0.0f;
}
