// The model latch, its sample cache and the animation-frame test of the recorded routines.

#include "native/enemies/enemy_model_samples.h"

#include "native/enemies/enemy_kinds.h"
#include "native/enemies/enemy_recording.h"
#include "native/enemies/enemy_stores.h"

#include "game/section00/model_instance.h"
#include "game/section03/object_pool.h"
#include "runtime/guest_memory.h"

#include <bit>
#include <cmath>

namespace velm::native_enemy {

namespace enemy_model_samples {

constexpr std::uint32_t kAnimationTimeOffset = game::section00::velm_model_instance::kTime;
constexpr std::uint32_t kModelFlagsOffset = game::section00::velm_model_instance::kFlags;
constexpr std::uint8_t kFlagBit2 = 0x04;
// Two samples of one animation state differ by less than this in their distance.
constexpr double kSameSampleDistance = 1e-5;

bool entry_still_describes(native_model::NativeModelSimulation& simulation, const EnemyModelSampleEntry& entry,
                           std::uint32_t model) {
    return native_model::native_model_registration_serial(simulation, model) == entry.registration_serial &&
           native_model::native_model_animation_serial(simulation, model) == entry.animation_serial &&
           native_model::native_model_started_animation_serial(simulation, model) == entry.started_animation_serial;
}

}  // namespace enemy_model_samples

native_model::NativeAnimationSnapshot native_enemy_model_sample(std::uint8_t* rdram, std::uint32_t model) {
    using namespace enemy_model_samples;
    const GuestMemory mem{rdram};
    native_model::NativeModelSimulation& simulation = native_model::native_model_simulation();
    const std::map<std::uint32_t, EnemyModelSampleEntry>& cache = native_enemy_stores().model_sample_cache;
    const auto cached = cache.find(model);
    if (cached != cache.end() && entry_still_describes(simulation, cached->second, model) &&
        cached->second.written_time_word == mem.u32(model + kAnimationTimeOffset)) {
        native_model::NativeAnimationSnapshot sample = cached->second.sample;
        sample.flags =
            static_cast<std::uint8_t>((sample.flags & ~kFlagBit2) | (mem.u8(model + kModelFlagsOffset) & kFlagBit2));
        return sample;
    }
    const EnemyRecordingFlags& flags = native_enemy_recording_flags();
    if (flags.open) {
        return native_model::native_model_advance_animation(simulation, rdram, model, flags.slice);
    }
    native_model::NativeAnimationSnapshot sample =
        native_model::native_model_animation_snapshot(simulation, rdram, model);
    sample.flags = mem.u8(model + kModelFlagsOffset);
    return sample;
}

void native_enemy_latch_model(std::uint8_t* rdram, std::uint32_t model) {
    using namespace enemy_model_samples;
    native_model::NativeModelSimulation& simulation = native_model::native_model_simulation();
    if (!native_enemy_evaluation_active() || native_model::native_model_registration_serial(simulation, model) == 0) {
        return;
    }
    const GuestMemory mem{rdram};
    const native_model::NativeAnimationSnapshot sample = native_enemy_model_sample(rdram, model);
    EnemyStores& stores = native_enemy_stores();
    if (!stores.model_sample_cache.contains(model)) {
        const std::uint32_t written = std::bit_cast<std::uint32_t>(sample.time);
        stores.model_sample_cache[model] = {native_model::native_model_registration_serial(simulation, model),
                                            native_model::native_model_animation_serial(simulation, model),
                                            native_model::native_model_started_animation_serial(simulation, model),
                                            mem.u32(model + kAnimationTimeOffset),
                                            written,
                                            sample};
        mem.set_u32(model + kAnimationTimeOffset, written);
    }
    native_model::NativeAnimationSnapshot unflagged = sample;
    unflagged.flags = 0;
    stores.latched_samples[model] = unflagged;
}

void native_enemy_restore_latched_models(std::uint8_t* rdram) {
    using namespace enemy_model_samples;
    const GuestMemory mem{rdram};
    native_model::NativeModelSimulation& simulation = native_model::native_model_simulation();
    std::map<std::uint32_t, EnemyModelSampleEntry>& cache = native_enemy_stores().model_sample_cache;
    for (const auto& [model, entry] : cache) {
        if (entry_still_describes(simulation, entry, model) &&
            mem.u32(model + kAnimationTimeOffset) == entry.written_time_word) {
            mem.set_u32(model + kAnimationTimeOffset, entry.saved_time_word);
        }
    }
    cache.clear();
}

bool native_enemy_animation_frame_reached(std::uint8_t* rdram, std::uint32_t model, float frame, float target,
                                          std::uint64_t site) {
    using namespace enemy_model_samples;
    if (!native_enemy_evaluation_active()) {
        return frame == target;
    }
    if (frame != target) {
        return false;
    }
    if (!native_enemy_actor_lookup(rdram, GuestMemory{rdram}.u32(game::section03::kCurrentObject)).found) {
        return true;
    }
    const native_model::NativeAnimationSnapshot sample = native_enemy_model_sample(rdram, model);
    const std::uint64_t serial =
        native_model::native_model_registration_serial(native_model::native_model_simulation(), model);
    std::map<EnemyEventKey, EnemyEvent>& events = native_enemy_stores().events;
    const EnemyEventKey key{model, site, std::bit_cast<std::uint32_t>(target)};
    const auto taken = events.find(key);
    if (taken != events.end() && taken->second.registration_serial == serial &&
        taken->second.sample_head == sample.animation_serial &&
        std::fabs(taken->second.sample_distance - sample.distance) < kSameSampleDistance) {
        return false;
    }
    events.insert_or_assign(key, EnemyEvent{serial, sample.animation_serial, sample.distance});
    return true;
}

bool native_enemy_animation_frame_at_start(std::uint8_t* rdram, std::uint32_t model, float frame, std::uint64_t site) {
    return frame <= 0.0f || native_enemy_animation_frame_reached(rdram, model, frame, 0.0f, site);
}

}  // namespace velm::native_enemy
