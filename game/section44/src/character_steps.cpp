// The steps section 44's characters share.
#include "character_steps.h"

#include "game/section00/object_parts.h"
#include "game/section00/progress_record.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_kinds.h"
#include "game/section03/spawner.h"
#include "game/section03/world_module.h"
#include "runtime/guest_arith.h"
#include "runtime/native_hook_site.h"
#include "runtime/native_hooks/world_module.h"

#include <bit>
#include <cmath>

namespace game::section44 {

namespace {

constexpr std::int16_t kRestedFrames = 40;
constexpr std::int16_t kCountedTurnBackEnd = 6;
constexpr float kHalfTurn = 180.0f;
constexpr float kFacedUpTo = 10.0f;
constexpr float kFacedFrom = 310.0f;

void face_saved_angle(const StageObject& k) {
    const float saved = k.work.value_float[work_float::kSavedAngle];
    k.work.heading = saved;
    k.object.rotation_y = saved;
}

// The heading turned toward the player by at most 30 degrees, unless the preview at `site` answers
// with it in f0.
float turned_toward_player(const StageObject& k, std::uint32_t site) {
    if (site != 0) {
        NativeHookSite hook{k.context()};
        hook.a0 = k.object.address();
        hook.a1 = std::bit_cast<std::uint32_t>(game::stage_overlays::kTalkTurnStep);
        if (previewed(k, site)) {
            return guest_fpr_s(k.context(), 0);
        }
    }
    return k.turn_toward_player(game::stage_overlays::kTalkTurnStep);
}

// The yaw set to the new heading and the angle to the player, unless the preview at `site` has done
// the store and answers with the angle in f0.
float yaw_and_angle_to_player(const StageObject& k, std::uint32_t site, float heading) {
    if (site != 0) {
        NativeHookSite hook{k.context()};
        hook.a0 = k.object.address();
        guest_set_fpr_s(k.context(), 0, heading);
        if (previewed(k, site)) {
            return guest_fpr_s(k.context(), 0);
        }
    }
    k.object.rotation_y = heading;
    return k.angle_to_player();
}

void face(const StageObject& k, const TalkTurn& talk) {
    if (talk.turns) {
        const float heading = turned_toward_player(k, talk.facing_site);
        k.work.heading = heading;
        if (talk.angle_site == 0) {
            k.object.rotation_y = heading;
        }
    }
    if (talk.facing_animation < 0) {
        const float toward =
            talk.angle_site == 0 ? k.angle_to_player() : yaw_and_angle_to_player(k, talk.angle_site, k.work.heading);
        const float off = k.wrap(k.work.heading, -toward);
        if (off <= kFacedUpTo || off >= kFacedFrom) {
            start_face(k, k.object.address(), talk.facing_face);
            k.work.counter[work_word::kPhase] = 1;
        }
    } else if (k.animation_ended()) {
        k.start_animation(k.object.address(), static_cast<std::uint32_t>(talk.facing_animation));
        start_face(k, k.object.address(), talk.facing_face);
        k.work.counter[work_word::kPhase] = 1;
    }
}

void turn_back(const StageObject& k, const TalkTurn& talk) {
    const float turned = k.wrap(k.object.rotation_y, k.work.value_float[work_float::kTurnStep]);
    k.object.rotation_y = talk.turn_back_site == 0 ? turned : k.equation(talk.turn_back_site, turned);
    bool ended = false;
    if (talk.factor != 0) {
        const std::int16_t steps = static_cast<std::int16_t>(k.work.counter[work_word::kTurnBack] + 1);
        k.work.counter[work_word::kTurnBack] = steps;
        ended = steps == kCountedTurnBackEnd;
    } else {
        ended = k.animation_ended();
    }
    if (!ended) {
        return;
    }
    start_face(k, k.object.address(), talk.idle_face);
    k.enter(talk.end(k));
    face_saved_angle(k);
}

void start_turn_back(const StageObject& k, const TalkTurn& talk) {
    if (talk.closing_animation >= 0) {
        k.start_held_animation(static_cast<std::uint32_t>(talk.closing_animation));
    }
    k.work.counter[work_word::kTurnBack] = 1;
    k.work.counter[work_word::kPhase] = 1;
    if (talk.keeps_step_zero) {
        return;
    }
    float step = game::stage_overlays::shorter_turn(k.work.value_float[work_float::kSavedAngle], k.work.heading);
    if (talk.factor != 0) {
        step = static_cast<float>(static_cast<double>(step) * k.constant(talk.factor));
    } else {
        step = game::stage_overlays::turn_over_animation(k, step);
    }
    k.work.value_float[work_float::kTurnStep] = step;
}

}  // namespace

bool previewed(const StageObject& k, std::uint32_t site) {
    return site != 0 && velm_native_preview_hook(k.rdram(), k.context(), site) != 0;
}

std::int16_t current_area(const StageObject& k) {
    return game::section00::velm_game_state{k.mem()}.current_area_number;
}

std::int16_t spawn_value(const StageObject& k) {
    return game::section03::velm_spawn_context{k.mem(), game::section03::kSpawnContext}.parameter5;
}

std::int16_t spawn_parameter(const StageObject& k) {
    return game::section03::velm_spawn_context{k.mem(), game::section03::kSpawnContext}.parameter[1];
}

std::uint32_t spawn_group(const StageObject& k, std::uint32_t list) {
    return game::stage_overlays::spawn_group_at_spawn_point(k.rdram(), k.context(), list, false);
}

bool layer_ran(const StageObject& k, std::uint32_t address, guest_func routine) {
    return k.object_layer_ran(address, kRomAddress, routine);
}

std::uint32_t spawn_character(const StageObject& k, std::uint32_t list) {
    const std::uint32_t record = spawn_group(k, list);
    if (record != 0) {
        const velm_object_record created{k.mem(), record};
        velm_object_work{k.mem(), created.work}.heading = created.rotation_y;
    }
    return record;
}

void show_message(const StageObject& k, std::uint32_t message) {
    k.call().arg(message).call_at(game::section03::fn::velm_world_show_message);
}

void set_up_models(const StageObject& k, std::uint32_t record, ModelShape shape) {
    namespace fn0 = game::section00::fn;
    if (shape == ModelShape::face) {
        return;
    }
    k.call().arg(record).arg(1u).arg(1u).call_at(fn0::velm_object_part_create_model);
    k.call().arg(record).arg(0u).arg(1u).arg(2u).arg(0u).call_at(fn0::velm_object_part_attach_node);
    if (shape == ModelShape::flagged_nodes) {
        k.call().arg(record).arg(0u).arg(3u).arg(1u).call_at(fn0::velm_object_part_set_node_flag);
        k.call().arg(record).arg(0u).arg(4u).arg(1u).call_at(fn0::velm_object_part_set_node_flag);
    }
}

void start_face(const StageObject& k, std::uint32_t record, std::uint32_t script) {
    if (script != 0) {
        k.start_sprite_anim(record, kFacePart, script);
    }
}

void face_player_if_rested(const StageObject& k, std::int32_t resting_state) {
    if (k.object.state == resting_state && k.work.counter[work_word::kPhase] >= kRestedFrames) {
        k.object.rotation_y = k.angle_to_player();
    }
}

void dispatch_state(const StageObject& k, std::initializer_list<game::stage_overlays::StateRoutine> states) {
    if (k.object.state == kStateStand) {
        k.call().call_at(game::section03::fn::velm_current_object_start_once);
    } else {
        game::stage_overlays::run_state_routine(k, states);
    }
}

void pace(const StageObject& k, PaceAxis axis, float range, std::int32_t next) {
    if (k.first_run()) {
        k.start_animation(k.object.address(), 2);
    }
    const bool along_x = axis == PaceAxis::x;
    const std::int16_t home = along_x ? k.work.home_x : k.work.home_z;
    const float at = along_x ? k.object.x : k.object.z;
    const float d = static_cast<float>(home) - at;
    if (std::fabs(d) < range) {
        return;
    }
    const float placed = static_cast<float>(home) + (d >= range ? -(range + 1.0f) : range - 1.0f);
    if (along_x) {
        k.object.x = placed;
    } else {
        k.object.z = placed;
    }
    k.work.heading = k.wrap(k.work.heading, kHalfTurn);
    k.enter(next);
}

void walk_when(const StageObject& k, std::int32_t walking) {
    k.work.speed = k.object.state == walking ? kWalkSpeed : 0.0f;
    k.set_velocity_from_heading();
}

void talk_turn(const StageObject& k, const TalkTurn& talk) {
    if (previewed(k, talk.entry_site)) {
        return;
    }
    if (k.first_run()) {
        if (talk.first_animation >= 0) {
            k.start_animation(k.object.address(), static_cast<std::uint32_t>(talk.first_animation));
            if (talk.first_held) {
                k.hold_animation();
            }
        }
        k.work.counter[work_word::kTurnBack] = 0;
        k.work.counter[work_word::kPhase] = 0;
        k.work.value_float[work_float::kTurnStep] = 0.0f;
        k.work.value_float[work_float::kSavedAngle] = talk.saves_yaw ? k.object.rotation_y : k.work.heading;
        k.work.heading = k.object.rotation_y;
        if (talk.opening_message != 0) {
            show_message(k, talk.opening_message);
        }
    }
    if (k.work.counter[work_word::kPhase] == 0) {
        face(k, talk);
    }
    if (k.work.counter[work_word::kTurnBack] != 0) {
        turn_back(k, talk);
    } else if (!k.message_pending() && (talk.holds_turn_back == nullptr || !talk.holds_turn_back(k))) {
        start_turn_back(k, talk);
    }
    previewed(k, talk.exit_site);
}

bool give_gift(const StageObject& k, std::uint32_t list, std::uint32_t item, std::uint32_t scale_factor,
               std::initializer_list<std::uint32_t> flags) {
    const std::uint32_t created = k.create_group(list, {k.object.x, k.object.y, k.object.z}, 0.0f);
    if (created == 0) {
        return false;
    }
    for (const std::uint32_t flag : flags) {
        k.set_flag(flag);
    }
    k.show_as_collected(created);
    if (scale_factor != 0) {
        const velm_object_record gift{k.mem(), created};
        const float scale = static_cast<float>(static_cast<double>(gift.scale_x) * k.constant(scale_factor));
        gift.scale_x = scale;
        gift.scale_y = scale;
        gift.scale_z = scale;
    }
    k.give_item(item, 1);
    return true;
}

}  // namespace game::section44
