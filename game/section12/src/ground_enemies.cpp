// Section 12's ground-enemy family: kinds 354, 355 and 356 and the family's spawn routine.
#include "game/section12/ground_enemies.h"

#include "game/section03/object_creation.h"
#include "game/section12/addresses.h"
#include "game/stage_overlays/shared_stage_objects.h"
#include "game/stage_overlays/stage_object.h"

#include <cstdint>

using namespace game::section12;
using game::stage_overlays::FramePoint;
using game::stage_overlays::kStateDefeated;
using game::stage_overlays::kStateFirst;
using game::stage_overlays::StageObject;

namespace {

constexpr std::uint32_t kFamilyFlag = 8;  // work +0x44: the flag the defeat sets, 0 for none
constexpr float kRiderHeight = 180.0f;

void leave_remains(const StageObject& k, FramePoint at, float yaw) {
    const std::uint32_t remains = k.create_group(kRemainsList, at, yaw);
    if (remains != 0) {
        k.start_sprite_anim(remains, kSpriteSlot, kRemainsScript);
    }
}

}  // namespace

void velm_s12_8023D90C(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    const game::section03::velm_spawn_context spawn{k.mem(), game::section03::kSpawnContext};
    // A flag number past the game state's flags (a patched spawn point) names none.
    const std::int16_t named = spawn.parameter5;
    const std::int16_t flag = StageObject::is_event_flag(named) ? named : 0;
    const FramePoint at{static_cast<float>(spawn.x), static_cast<float>(spawn.y), static_cast<float>(spawn.z)};
    const float yaw = static_cast<float>(spawn.parameter[0]);
    if (flag != 0 && k.flag_set(static_cast<std::uint32_t>(flag))) {
        leave_remains(k, at, yaw);
        return;
    }
    const std::uint32_t standing = k.create_group(kStandingList, at, yaw);
    if (standing == 0) {
        return;
    }
    k.start_sprite_anim(standing, kSpriteSlot, kStandingScript);
    const game::section00::velm_object_record m{k.mem(), standing};
    k.call()
        .arg(standing)
        .arg(0u)
        .arg(kRiderList)
        .arg_float_bits(m.x)
        .arg_float_bits(m.y)
        .arg_float_bits(m.z)
        .arg_float_bits(m.rotation_y)
        .call_at(game::section03::fn::velm_object_create_child);
    game::section03::velm_object_work{k.mem(), m.work}.counter[kFamilyFlag] = flag;
}

void velm_s12_8023DA9C(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.contact_code() == game::stage_overlays::kContactHit) {
        k.flash_on_hit();
    } else if (k.contact_code() == game::stage_overlays::kContactLastHitPoint) {
        k.end_by_contact(kStateDefeated);
        const std::uint32_t rider = k.pool_record(k.work.child[0]);
        if (rider != 0) {
            game::section00::velm_object_record{k.mem(), rider}.state = kStateDefeated;
            k.call().arg(k.object.address()).arg(0u).call_at(game::section03::fn::velm_object_detach_child);
        }
    }
}

void velm_s12_8023DBE0(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    leave_remains(k, {k.object.x, k.object.y, k.object.z}, k.object.rotation_y);
    const std::int16_t flag = k.work.counter[kFamilyFlag];
    if (StageObject::is_event_flag(flag)) {
        k.set_flag(static_cast<std::uint32_t>(flag));
    }
    k.destroy();
}

void velm_s12_8023DC5C(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s12_8023DC5C, kRomAddress, velm_s12_8023DC5C)) {
        return;
    }
    if (k.object.state == kStateFirst) {
        k.call().call(velm_s6_8023E3AC);
    } else if (k.object.state == kStateDefeated) {
        k.call().call(velm_s12_8023DBE0);
    }
}

void velm_s12_8023D6E0(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (!k.first_run()) {
        return;
    }
    k.stop();
    k.start_sprite_anim(kSpriteSlot, kRiderScript);
    const std::uint32_t parent = k.pool_record(k.work.parent);
    if (parent != 0) {
        k.object.y = game::section00::velm_object_record{k.mem(), parent}.y + kRiderHeight;
    }
}

void velm_s12_8023D7C4(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s12_8023D7C4, kRomAddress, velm_s12_8023D7C4)) {
        return;
    }
    if (k.object.state == kStateFirst) {
        k.call().call(velm_s12_8023D6E0);
    } else if (k.object.state == kStateDefeated) {
        k.call().call(velm_current_object_clear_and_destroy);
    }
}

void velm_s12_8023D828(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.first_run()) {
        k.stop();
    }
    k.set_scale(1.0f);
    k.object.y = k.ground_height();
}

void velm_s12_8023D8D8(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s12_8023D8D8, kRomAddress, velm_s12_8023D8D8)) {
        return;
    }
    if (k.object.state == kStateFirst) {
        k.call().call(velm_s12_8023D828);
    }
}
