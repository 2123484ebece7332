// The slice horizon: no slice may cross an instant at which the game's tick logic sees a discrete
// event, so slices end at every animation end of a model the preview drives, at the tick boundary
// of every object measured from its own birth, and at the frames where the player's actions fire.
#include "native/model_simulation.h"
#include "native/preview/object_support.h"
#include "native/preview/preview_identity.h"
#include "native/preview/preview_program.h"
#include "native/preview/preview_world.h"

#include "game/section00/progress_record.h"
#include "game/section00/resource_manager.h"
#include "game/section03/object_pool.h"
#include "game/section03/world_globals.h"
#include "runtime/guest_memory.h"

#include <algorithm>
#include <unordered_map>

using game::section03::velm_object_work;

using game::section00::velm_object_record;

namespace velm::native_preview {

namespace slice_horizon {

namespace s3 = game::section03;
namespace world = game::section03::velm_world_globals;

using ModelRateMap = std::unordered_map<std::uint32_t, float>;

constexpr std::size_t kRateEntries = 592;
constexpr float kCommonRate = 3.0f;

bool actor_word(std::uint32_t address) {
    return address % 4 == 0 && address >= kGuestRamBase && address <= 0x807FFF34u;
}

ModelRateMap build_model_rates(std::uint8_t* rdram, const SimulationSlice& candidate) {
    const GameplayPreviewState& state = preview_state();
    const GuestMemory mem{rdram};
    ModelRateMap rates;
    rates.reserve(kRateEntries);
    if (state.player_family && mem.u32(world::kExitCountdown) == 0) {
        const std::uint32_t player_object = mem.u32(s3::kPlayerObject);
        if (actor_word(player_object)) {
            rates.try_emplace(mem.u32(player_object + velm_object_record::kPartHandles),
                              native_player_animation_rate(rdram, candidate));
        }
        const std::uint32_t partner = mem.u32(native_preview_world().partner_word);
        if (actor_word(partner)) {
            rates.try_emplace(mem.u32(partner + velm_object_record::kPartHandles), kCommonRate);
        }
    }
    if (state.objects_family) {
        for (std::uint32_t slot = 0; slot < kWorldObjectSlots; ++slot) {
            const std::uint32_t object = world_object_record(slot);
            if (mem.s32(object + velm_object_record::kState) == 0 || !native_preview_object_supported(rdram, object)) {
                continue;
            }
            const std::uint32_t work = mem.u32(object + velm_object_record::kWork);
            if (!game::section03::velm_object_work{mem, work}.held_still()) {
                const float rate = mem.f32(velm_object_work{mem, work}.animation_step.address());
                rates.try_emplace(mem.u32(object + velm_object_record::kPartHandles),
                                  rate != 0.0f ? rate : kCommonRate);
            }
        }
    }
    if (state.projectiles_family) {
        for (std::uint32_t slot = 0; slot < kProjectileSlots; ++slot) {
            const std::uint32_t record = projectile_record(slot);
            if (mem.s32(record + velm_object_record::kState) != 0 &&
                native_preview_projectile_kind_supported(rdram, record) &&
                !game::section03::velm_object_work{mem, mem.u32(record + velm_object_record::kWork)}.held_still()) {
                rates.try_emplace(mem.u32(record + velm_object_record::kPartHandles), kCommonRate);
            }
        }
    }
    return rates;
}

std::uint64_t until_own_tick_end(std::uint64_t now, std::uint64_t birth, std::uint64_t tick_length) {
    return tick_length - (now - birth) % tick_length;
}

std::uint64_t birth_boundaries(std::uint8_t* rdram, const SimulationSlice& candidate, std::uint64_t horizon) {
    const GameplayPreviewState& state = preview_state();
    const GuestMemory mem{rdram};
    const std::uint64_t now = native_slice_absolute_time(candidate, false);
    const std::uint64_t length = candidate.tick_length;
    if (state.objects_family) {
        for (const ObjectBirthRecord& birth : state.object_births) {
            if (birth.born && birth.serial != 0 && !game::section03::velm_object_work{mem, birth.work}.held_still() &&
                now >= birth.birth) {
                horizon = std::min(horizon, until_own_tick_end(now, birth.birth, length));
            }
        }
    }
    if (state.projectiles_family) {
        for (std::uint32_t slot = 0; slot < kProjectileSlots; ++slot) {
            const ProjectileBirthRecord& birth = state.projectile_births[slot];
            const std::uint32_t record = projectile_record(slot);
            if (birth.work == 0 || mem.s32(record + velm_object_record::kState) == 0 ||
                !native_preview_projectile_kind_supported(rdram, record) ||
                native_make_projectile_birth_record(rdram, record, birth.birth) != birth ||
                game::section03::velm_object_work{mem, birth.work}.held_still() || now < birth.birth) {
                continue;
            }
            horizon = std::min(horizon, until_own_tick_end(now, birth.birth, length));
        }
    }
    return horizon;
}

std::uint64_t action_boundaries(std::uint8_t* rdram, const SimulationSlice& candidate, std::uint64_t horizon) {
    const GuestMemory mem{rdram};
    const std::uint32_t player_object = mem.u32(s3::kPlayerObject);
    const std::int32_t s = mem.s32(player_object + velm_object_record::kState);
    const std::uint32_t model = mem.u32(player_object + velm_object_record::kPartHandles);
    const native_model::EventCandidate limit{candidate.duration, candidate.tick_length};
    const auto boundary = [&](float target) {
        horizon =
            std::min(horizon, native_model::native_model_animation_event_boundary(
                                  native_model::native_model_simulation(), rdram, limit, model, target, kCommonRate));
    };
    std::optional<float> action_frame;
    if (s == 17 || s == 18 || s == 20 || s == 28 || s == 29) {
        action_frame = 18.0f;
    } else if (s == 21 || s == 22) {
        action_frame = 15.0f;
    }
    if (action_frame) {
        boundary(*action_frame);
        const std::int32_t stage = game::section00::velm_game_state{mem}.current_item;
        if (stage == 1 || stage == 2 || stage == 4 || stage == 5) {
            boundary(*action_frame - 3.0f);
        }
    }
    if (s == 24 || s == 25 || s == 27) {
        boundary(18.0f);
    }
    if (s == 64) {
        const std::uint8_t character = game::section00::velm_game_state{mem}.current_character;
        if (character == 0) {
            boundary(48.0f);
            boundary(318.0f);
        } else if (character == 5) {
            boundary(111.0f);
            boundary(336.0f);
        }
    }
    return horizon;
}

}  // namespace slice_horizon

using namespace slice_horizon;

std::uint64_t native_gameplay_preview_horizon(std::uint8_t* rdram, const SimulationSlice& candidate) {
    const GameplayPreviewState& state = preview_state();
    if (state.objects_family) {
        native_object_birth_records_refresh(rdram, candidate);
    }
    const ModelRateMap rates = build_model_rates(rdram, candidate);
    const auto lookup = [&rates](std::uint32_t model) -> std::optional<float> {
        const auto found = rates.find(model);
        return found != rates.end() ? std::optional{found->second} : std::nullopt;
    };
    std::uint64_t horizon = native_model::native_model_next_event_time(
        native_model::native_model_simulation(), rdram, {candidate.duration, candidate.tick_length}, lookup);
    horizon = birth_boundaries(rdram, candidate, horizon);
    if (state.player_family) {
        horizon = action_boundaries(rdram, candidate, horizon);
    }
    return horizon;
}

}  // namespace velm::native_preview
