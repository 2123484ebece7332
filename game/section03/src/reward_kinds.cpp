// The flag-controlled kinds 481 and 482 and the reward containers 485-487. A container's prize
// index comes from its spawn point: one outside the prize table names no prize, and such a
// container releases and counts nothing.
#include "game/section03/reward_kinds.h"

#include "game/section00/progress_record.h"
#include "game/section00/sprite_anims.h"
#include "game/section01/game_state.h"
#include "game/section03/container_kinds.h"
#include "game/section03/object_kinds.h"
#include "game/section03/pickup_states.h"
#include "runtime/native_hooks/object_library.h"
#include "runtime/native_hooks/player.h"
#include "runtime/native_hooks/simulation_time.h"
#include "world_kind_steps.h"

#include <cstdint>

using namespace game::section03;

namespace {

constexpr std::uint32_t kHiddenList = 0x801FC634;
constexpr std::uint32_t kScaledHiddenList = 0x801FC650;
constexpr std::uint32_t kHiddenSpriteScript = 0x801FC628;
constexpr std::uint32_t kScaleFactor = 0x80211690;
constexpr std::uint32_t kRewardSpriteScript = 0x801FC6AC;
constexpr std::uint32_t kRewardPrizeTable = 0x801FC66C;
constexpr std::uint32_t kFlagKindSpritePart = 2;
// Parameter D of a spawn point in area 150 that places the object hidden.
constexpr std::int16_t kHiddenVariant = 2;
// Set once the hidden objects are no longer wanted: they are not placed at all.
constexpr std::int32_t kHiddenGoneFlag = 126;
// The flags 4 to 8 that show the hidden objects.
constexpr std::int32_t kFirstShowFlag = 4;
constexpr std::int32_t kLastShowFlag = 8;
constexpr float kPrizeFrame = 87.0f;
constexpr float kOpenFrame = 132.0f;
constexpr std::int32_t kPrizeReleased = 10;
constexpr std::uint32_t kFrameSiteSection = 3;

struct velm_hidden_work : velm_object_work {
    using velm_object_work::velm_object_work;
    // 1 while the object waits hidden for the flags that show it.
    GuestField<std::int16_t> waiting{this, 0x44};
};

struct velm_reward_work : velm_object_work {
    using velm_object_work::velm_object_work;
    GuestField<std::int16_t> flag{this, 0x42};
    GuestField<std::int16_t> prize{this, 0x44};
};

std::int16_t area_number(const GuestMemory& mem) { return game::section00::velm_game_state{mem}.current_area_number; }

bool flag_is_set(std::uint8_t* rdram, guest_context* ctx, std::int32_t flag) {
    return GuestCall{rdram, ctx}.arg(flag).call_at(game::section01::fn::velm_event_flag_test).v0() != 0;
}

void set_hidden(std::uint8_t* rdram, guest_context* ctx, std::uint32_t object, std::uint32_t hidden) {
    GuestCall{rdram, ctx}.arg(object).arg(0u).arg(hidden).call(velm_object_part_set_hidden);
}

// Kinds 481 and 482; the created object, or 0.
std::uint32_t place_hidden_kind(std::uint8_t* rdram, guest_context* ctx, std::uint32_t list) {
    const GuestMemory mem{rdram};
    const bool hidden_variant =
        area_number(mem) == kGatedArea && velm_spawn_context{mem, kSpawnContext}.parameter5 == kHiddenVariant;
    if (hidden_variant && flag_is_set(rdram, ctx, kHiddenGoneFlag)) {
        return 0;
    }
    const std::uint32_t created = create_at_spawn_point(rdram, ctx, list);
    if (created == 0) {
        return 0;
    }
    GuestCall{rdram, ctx}
        .arg(created)
        .arg(kFlagKindSpritePart)
        .arg(kHiddenSpriteScript)
        .call(velm_object_part_start_sprite_anim);
    if (hidden_variant) {
        set_hidden(rdram, ctx, created, 1);
        velm_hidden_work{mem, velm_object_record{mem, created}.work}.waiting = 1;
    }
    return created;
}

// Frame 87 of the opening as the native layers see it: the enemy layer while it evaluates the
// container or samples its model, the slice's own test inside a slice, else an exact match. The
// time's getter has already handed the model to the enemy layer's latch.
bool prize_frame_reached(const WorldKind& k, std::uint8_t* rdram, float time) {
    const std::uint32_t model = k.object.part_handle(0);
    const std::uint64_t site_id = std::uint64_t{kFrameSiteSection} << 32 | site::kRewardFrameSite;
    if (velm_native_in_continuous_slice()) {
        return velm_native_animation_frame_reached(rdram, model, time, kPrizeFrame, site_id);
    }
    if (velm_native_enemy_evaluation_active() || velm_native_model_has_native_frame(rdram, model)) {
        return velm_native_enemy_animation_frame_reached(rdram, model, time, kPrizeFrame, site_id);
    }
    return time == kPrizeFrame;
}

void release_prize(const WorldKind& k, std::int16_t prize) {
    if (prize < 0 || prize >= kPrizeEntries) {
        return;
    }
    const GuestMemory mem = k.mem();
    const std::uint32_t list = mem.u32(kRewardPrizeTable + 4u * static_cast<std::uint32_t>(prize));
    const std::uint32_t created = k.create_group(list, k.object.x, k.object.y, k.object.z, k.object.rotation_y);
    if (created != 0) {
        const velm_object_record released{mem, created};
        released.state = kPrizeReleased;
        velm_object_work{mem, released.work}.hit_flash = 0;
        k.call().arg(created).call(velm_pickup_apply_kind_scale);
    }
    k.call().arg(prize).arg(1).call_at(game::section01::fn::velm_item_count_add);
}

}  // namespace

void velm_kind481_spawn(std::uint8_t* rdram, guest_context* ctx) { place_hidden_kind(rdram, ctx, kHiddenList); }

void velm_kind482_spawn(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::int16_t a = velm_spawn_context{mem, kSpawnContext}.parameter[1];
    const std::uint32_t created = place_hidden_kind(rdram, ctx, kScaledHiddenList);
    if (created == 0) {
        return;
    }
    const float scale = a == 0 ? 0.5f : static_cast<float>(a * mem.f64(kScaleFactor));
    const velm_object_record object{mem, created};
    object.scale_x = scale;
    object.scale_y = scale;
    object.scale_z = scale;
}

// Once shown, the object stays shown whatever happens to the flags afterwards.
void velm_kind481_update(std::uint8_t* rdram, guest_context* ctx) {
    const WorldKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_kind481_update, velm_kind481_update)) {
        return;
    }
    const velm_hidden_work work{k.mem(), k.object.work};
    if (work.waiting != 1 || area_number(k.mem()) != kGatedArea) {
        return;
    }
    for (std::int32_t flag = kFirstShowFlag; flag <= kLastShowFlag; ++flag) {
        if (!flag_is_set(rdram, ctx, flag)) {
            return;
        }
    }
    set_hidden(rdram, ctx, k.object.address(), 0);
    work.waiting = 0;
}

void velm_kind485_spawn(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_spawn_context spawn{mem, kSpawnContext};
    std::uint32_t list = 0;
    switch (spawn.kind) {
        case 485:
            list = 0x801FC6B8;
            break;
        case 486:
            list = 0x801FC6D8;
            break;
        case 487:
            list = 0x801FC6F8;
            break;
        default:
            return;
    }
    const std::int16_t flag = spawn.parameter5;
    const std::int16_t a = spawn.parameter[1];
    const std::uint32_t created = create_at_spawn_point(rdram, ctx, list);
    if (created == 0) {
        return;
    }
    const velm_object_record container{mem, created};
    const velm_reward_work work{mem, container.work};
    work.flag = flag;
    work.prize = a < kPrizeEntries ? a : 0;
    GuestCall{rdram, ctx}
        .arg(created)
        .arg(kFlagKindSpritePart)
        .arg(kRewardSpriteScript)
        .call(velm_object_part_start_sprite_anim);
    if (flag_is_set(rdram, ctx, flag)) {
        GuestCall{rdram, ctx}.arg(created).arg(0u).arg(0u).call(velm_object_part_set_animation);
        GuestCall{rdram, ctx}.arg(created).arg(0u).arg_float_bits(kOpenFrame).call(velm_object_part_set_anim_time);
        GuestCall{rdram, ctx}.arg(created).arg(0u).arg(1u).call(velm_object_part_set_anim_paused);
        container.state = kRewardOpen;
    }
}

void velm_kind485_open(std::uint8_t* rdram, guest_context* ctx) {
    const WorldKind k{rdram, ctx};
    const velm_reward_work work{k.mem(), k.object.work};
    if (k.first_run()) {
        k.start_animation(k.object.address(), 0);
        k.call().arg(static_cast<std::int32_t>(work.flag)).call_at(game::section01::fn::velm_event_flag_set);
    }
    const float time = k.call().arg(k.object.address()).arg(0u).call(velm_object_part_get_anim_time).f0();
    if (prize_frame_reached(k, rdram, time)) {
        release_prize(k, work.prize);
    } else if (time >= kOpenFrame) {
        k.call().arg(k.object.address()).arg(0u).arg(1u).call(velm_object_part_set_anim_paused);
        k.enter(kRewardOpen);
    }
}

void velm_kind485_update(std::uint8_t* rdram, guest_context* ctx) {
    const WorldKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_kind485_update, velm_kind485_update)) {
        return;
    }
    if (k.object.state == kRewardOpening) {
        k.call().call(velm_kind485_open);
    }
}
