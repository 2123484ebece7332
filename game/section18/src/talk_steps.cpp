// What section 18's talkers share.
#include "talk_steps.h"

#include "game/section03/object_creation.h"
#include "game/section03/object_pool.h"
#include "game/section03/world_module.h"
#include "runtime/guest_memory.h"

namespace game::section18 {

namespace {

constexpr float kDefaultRadius = 100.0f;
constexpr std::int16_t kCountedFrames = 6;
constexpr float kFacedFrom = 350.0f;
constexpr float kFacedTo = 10.0f;
constexpr std::int32_t kModeBoth = 1;
constexpr std::int32_t kModeBeforeFlag = 2;
constexpr std::int32_t kModeAfterFlag = 3;

std::uint32_t sprite_of(const StageObject& k, std::uint32_t base) {
    return base + static_cast<std::uint32_t>(k.work.counter[work_word::kVariant]) * kScriptStride;
}

void face_saved_heading(const StageObject& k) {
    const float saved = k.work.value_float[work_float::kSavedHeading];
    k.work.heading = saved;
    k.object.rotation_y = saved;
}

}  // namespace

bool layer_ran(const StageObject& k, std::uint32_t address, guest_func routine) {
    return k.object_layer_ran(address, kRomAddress, routine);
}

std::uint32_t spawn_group(const StageObject& k, std::uint32_t list) {
    return game::stage_overlays::spawn_group_at_spawn_point(k.rdram(), k.context(), list, false);
}

std::int16_t spawn_mode(const StageObject& k) {
    return game::section03::velm_spawn_context{k.mem(), game::section03::kSpawnContext}.parameter5;
}

std::int16_t spawn_parameter(const StageObject& k) {
    return game::section03::velm_spawn_context{k.mem(), game::section03::kSpawnContext}.parameter[1];
}

std::optional<std::int32_t> variant_by_mode(const StageObject& k) {
    const std::int32_t mode = spawn_mode(k);
    const bool later = k.flag_set(kLaterStoryFlag);
    if (mode == kModeBoth) {
        return later ? 1 : 0;
    }
    if (mode == kModeBeforeFlag) {
        return later ? std::nullopt : std::optional<std::int32_t>{0};
    }
    if (mode == kModeAfterFlag) {
        return later ? std::optional<std::int32_t>{1} : std::nullopt;
    }
    return 0;
}

float walking_radius(const StageObject& k) {
    const std::int16_t parameter = spawn_parameter(k);
    return parameter == 0 ? kDefaultRadius : static_cast<float>(parameter);
}

std::int16_t index_from_mode(const StageObject& k) {
    const std::int16_t mode = spawn_mode(k);
    return mode > 0 ? static_cast<std::int16_t>(mode - 1) : std::int16_t{0};
}

std::uint32_t table_message(const StageObject& k, std::uint32_t table, std::uint32_t table_end, std::int32_t index) {
    const std::uint32_t entries = (table_end - table) / 4;
    if (index < 0 || static_cast<std::uint32_t>(index) >= entries) {
        return 0;
    }
    return k.mem().u32(table + 4 * static_cast<std::uint32_t>(index));
}

void show_message(const StageObject& k, std::uint32_t message) {
    if (message != 0) {
        k.call().arg(message).call_at(game::section03::fn::velm_world_show_message);
    }
}

bool hand_over(const StageObject& k, std::uint32_t list, float yaw, std::uint32_t item) {
    const std::uint32_t created = k.create_group(list, {k.object.x, k.object.y, k.object.z}, yaw);
    if (created == 0) {
        return false;
    }
    k.show_as_collected(created);
    k.give_item(item, 1);
    return true;
}

void five_frame_talk(const StageObject& k, const FiveFrameTalk& talk) {
    if (k.first_run()) {
        k.work.counter[work_word::kCount] = 0;
        k.work.counter[work_word::kPhase] = 0;
        k.work.value_float[work_float::kTurnStep] = 0.0f;
        k.work.heading = k.object.rotation_y;
        if (talk.saves_heading) {
            k.work.value_float[work_float::kSavedHeading] = k.object.rotation_y;
        }
    }
    if (k.work.counter[work_word::kPhase] == 0) {
        const float turned = k.turn_toward_player(game::stage_overlays::kTalkTurnStep);
        k.work.heading = turned;
        k.object.rotation_y = turned;
        const float toward = k.angle_to_player();
        const float off = k.wrap(turned, -toward);
        if (off >= kFacedFrom || off <= kFacedTo) {
            k.work.heading = toward;
            k.object.rotation_y = toward;
            k.start_animation(k.object.address(), talk.talk_animation);
            if (talk.talk_sprites != 0) {
                k.start_sprite_anim(k.object.address(), kFacePart, sprite_of(k, talk.talk_sprites));
            }
            k.work.counter[work_word::kPhase] = 1;
        }
    }
    if (k.work.counter[work_word::kCount] != 0) {
        const float yaw = k.wrap(k.object.rotation_y, k.work.value_float[work_float::kTurnStep]);
        k.object.rotation_y = k.equation(talk.site, yaw);
        const std::int16_t frames = static_cast<std::int16_t>(k.work.counter[work_word::kCount] + 1);
        k.work.counter[work_word::kCount] = frames;
        if (frames == kCountedFrames) {
            if (talk.idle_sprites != 0) {
                k.start_sprite_anim(k.object.address(), kFacePart, sprite_of(k, talk.idle_sprites));
            }
            k.enter(kStateIdle);
            face_saved_heading(k);
            if (talk.end != nullptr) {
                talk.end(k);
            }
        }
    } else if (!k.message_pending()) {
        const float turn =
            game::stage_overlays::shorter_turn(k.work.value_float[work_float::kSavedHeading], k.work.heading);
        k.work.counter[work_word::kCount] = 1;
        k.work.counter[work_word::kPhase] = 1;
        k.work.value_float[work_float::kTurnStep] =
            static_cast<float>(static_cast<double>(turn) * k.constant(talk.factor));
    }
}

void closing_talk(const StageObject& k, const ClosingTalk& talk) {
    if (k.first_run()) {
        k.start_animation(k.object.address(), talk.greeting);
        k.work.counter[work_word::kCount] = 0;
        k.work.counter[work_word::kPhase] = 0;
        k.work.value_float[work_float::kTurnStep] = 0.0f;
        k.work.value_float[work_float::kSavedHeading] = k.work.heading;
        k.work.heading = k.object.rotation_y;
    }
    if (k.work.counter[work_word::kPhase] == 0) {
        const float turned = k.turn_toward_player(game::stage_overlays::kTalkTurnStep);
        k.work.heading = turned;
        k.object.rotation_y = turned;
        if (k.animation_ended()) {
            k.start_animation(k.object.address(), talk.greeting + 1);
            k.start_sprite_anim(k.object.address(), kFacePart, talk.talk_sprite);
            k.work.counter[work_word::kPhase] = 1;
        }
    }
    if (k.work.counter[work_word::kCount] != 0) {
        const float yaw = k.wrap(k.object.rotation_y, k.work.value_float[work_float::kTurnStep]);
        k.object.rotation_y = k.equation(talk.site, yaw);
        if (k.animation_ended()) {
            k.start_sprite_anim(k.object.address(), kFacePart, talk.idle_sprite);
            k.enter(talk.end(k));
            face_saved_heading(k);
        }
    } else if (!k.message_pending()) {
        k.start_held_animation(talk.greeting + 2);
        const float turn =
            game::stage_overlays::shorter_turn(k.work.value_float[work_float::kSavedHeading], k.work.heading);
        k.work.counter[work_word::kCount] = 1;
        k.work.counter[work_word::kPhase] = 1;
        k.work.value_float[work_float::kTurnStep] = turn;
        k.work.value_float[work_float::kTurnStep] = game::stage_overlays::turn_over_animation(k, turn);
    }
}

}  // namespace game::section18
