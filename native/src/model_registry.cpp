// The registry of the game's heap models: what the model library's hook sites tell it (creation,
// release, animation changes, the game's own per-tick step, a heap region's reuse, the model
// system's reset), the bone tree each record keeps, and the serials that tell whether an animation
// is still the one a native program observed.
#include "model_words.h"
#include "native/game_ram.h"

#include "native/native_session.h"
#include "native/simulation_scope.h"

#include "game/section00/hook_sites.h"
#include "game/section00/resource_manager.h"

#include <algorithm>
#include <mutex>
#include <unordered_set>

using game::section00::velm_object_record;

namespace velm::native_model {

namespace {

namespace site = game::section00::site;

constexpr std::uint32_t kMinimumRegion = 32;

constexpr std::uint32_t kFirstSearchedObject = 30;
constexpr std::uint32_t kObjectRecordCount = 600;
constexpr std::uint32_t kObjectState = velm_object_record::kState;
constexpr std::uint32_t kObjectFirstPart = velm_object_record::kPartHandles;

// The model words that may point into other guest memory.
constexpr std::array<std::uint32_t, 10> kPointerWords{0, 4, 20, 24, 28, 32, 36, 96, 108, 112};

bool slice_open() { return native_time::native_time_current_slice() != nullptr; }

bool overlaps(std::uint64_t a, std::uint64_t a_size, std::uint64_t start, std::uint64_t end) {
    return a < end && start < a + a_size;
}

// The game's own step: paused holds, otherwise wrap at either end or hold at the length.
float game_step(float time, float speed, float length, std::uint8_t flags) {
    if ((flags & kModelPaused) != 0) {
        return time;
    }
    const float t = time + speed;
    if (t < 0.0f) {
        return t + length;
    }
    if (t >= length) {
        return (flags & kModelHold) != 0 ? length : t - length;
    }
    return t;
}

void register_model(NativeModelSimulation& simulation, std::uint8_t* rdram, std::uint32_t model) {
    native_model_check_rdram_range(model, kModelSize);
    NativeModelRecord record;
    record.registration_serial = ++simulation.registration_counter;
    record.animation_serial = ++simulation.animation_counter;
    record.bones = native_model_read_bone_tree(rdram, model);
    record.born_natively = slice_open() || native_session::native_session_engaged();
    simulation.records.insert_or_assign(model, std::move(record));
}

// The hand-off follows the game's own steps, so that event tests after it see where the handed-off
// animation went.
void follow_handoff(NativeModelRecord& record, const SourceTickObservation& observation, std::uint8_t model_flags) {
    HandoffState& handoff = *record.handoff;
    if (handoff.settled) {
        record.tick_observation->override_state = SourceTickObservation::Override{
            handoff.time, handoff.length, observation.speed,
            static_cast<std::uint8_t>((handoff.handoff_flags & ~kModelHidden) | (model_flags & kModelHidden))};
    }
    const float speed = observation.speed;
    const float length = observation.length;
    const bool paused = (observation.flags & kModelPaused) != 0;
    // The distance counts frames moved, so a step that wraps adds its speed, not the jump back
    // across the loop that its wrapped time shows.
    float after = observation.time_before + speed;
    if (paused) {
        after = observation.time_before;
    } else if ((observation.flags & kModelHold) != 0 && speed >= 0.0f) {
        after = std::min(length, after);
    }
    const double advance = static_cast<double>(after) - static_cast<double>(observation.time_before);
    record.distance += advance;
    if (advance != 0.0) {
        ++record.advance_count;
    }
    handoff.last_speed = speed;
    handoff.time_word = float_bits(observation.time_after);
    handoff.flags = model_flags;
    if (paused) {
        return;
    }
    const float own = handoff.time + speed;
    const bool handoff_ended = own < 0.0f || own >= handoff.length;
    handoff.time = game_step(handoff.time, speed, handoff.length, handoff.handoff_flags);
    handoff.handoff_flags =
        static_cast<std::uint8_t>((handoff.handoff_flags & ~kModelEnded) | (handoff_ended ? kModelEnded : 0));
    const float game_unwrapped = observation.time_before + speed;
    if (game_unwrapped < 0.0f || game_unwrapped >= length) {
        handoff.flags |= kModelEnded;
        ++record.loop_count;
    } else {
        handoff.flags &= static_cast<std::uint8_t>(~kModelEnded);
    }
}

void observe_tick_step(NativeModelSimulation& simulation, std::uint8_t* rdram, std::uint32_t model, float speed) {
    NativeModelRecord* record = simulation.find(model);
    if (record == nullptr) {
        return;
    }
    record->tick_observation.reset();
    if (slice_open()) {
        return;
    }
    record->born_natively = false;
    record->restarted_at_zero = false;
    record->slice_advance.reset();
    const GuestMemory mem{rdram};
    const ModelWords words = read_model_words(mem, model);
    if (!native_time::is_scene_tick_divider(simulation.divider) || words.channel_array == 0) {
        return;
    }
    const float length = read_length(mem, words.header);
    const float time = words.time();
    if (!std::isfinite(time) || !std::isfinite(speed) || !finite_positive(length)) {
        return;
    }
    SourceTickObservation observation;
    observation.time_before = time;
    observation.length = length;
    observation.speed = speed;
    observation.flags = words.flags;
    observation.time_after = game_step(time, speed, length, words.flags);
    observation.tick_counter = simulation.tick_counter;
    observation.divider = simulation.divider;
    observation.tick_clock = simulation.tick_clock;
    observation.channel_array = words.channel_array;
    observation.header = words.header;
    record->tick_observation = observation;
    if (!record->handoff) {
        return;
    }
    if (!native_model_handoff_matches(rdram, model, *record)) {
        record->handoff.reset();
        return;
    }
    follow_handoff(*record, observation, words.flags);
}

// An animation change of the object the native enemy motion is evaluating settles this tick's step
// at once: the flag change would otherwise make the slice advance forget where the tick ends.
void drain_active_object(NativeModelSimulation& simulation, std::uint8_t* rdram, std::uint32_t model,
                         NativeModelRecord& record, bool flag_site) {
    if (simulation.active_object == 0 || !record.last_slice || record.owner_epoch != simulation.owner_epoch) {
        return;
    }
    const GuestMemory mem{rdram};
    for (std::uint32_t i = kFirstSearchedObject; i < kObjectRecordCount; ++i) {
        const std::uint32_t object = game::section00::objects::kArray + kObjectSize * i;
        if (object > simulation.active_object) {
            return;
        }
        if (mem.u32(object + kObjectState) == 0 || mem.u32(object + kObjectFirstPart) != model) {
            continue;
        }
        if (flag_site && record.slice_advance) {
            mem.set_u32(model + velm_model_instance::kTime, record.slice_advance->time_word);
            const NativeAnimationSnapshot projected =
                native_model_advance_animation(simulation, rdram, model, *record.last_slice);
            mem.set_f32(model + velm_model_instance::kTime, projected.time);
            mem.set_u8(model + velm_model_instance::kFlags, projected.flags);
        }
        record.drained_slice = record.last_slice;
        return;
    }
}

void change_animation(NativeModelSimulation& simulation, std::uint8_t* rdram, guest_context* ctx, std::uint32_t model,
                      std::uint32_t change_site) {
    NativeModelRecord* record = simulation.find(model);
    if (record == nullptr) {
        return;
    }
    const GuestMemory mem{rdram};
    const bool flag_site = change_site == site::kModelSetAnimPausedSite || change_site == site::kModelSetAnimHoldSite;
    const std::uint32_t argument = static_cast<std::uint32_t>(ctx->r[5]);
    if (flag_site && argument <= 1) {
        const std::uint8_t bit = change_site == site::kModelSetAnimPausedSite ? kModelPaused : kModelHold;
        native_model_check_rdram_range(model, kModelSize);
        const bool set = (mem.u8(model + velm_model_instance::kFlags) & bit) != 0;
        if (set == (argument == 1)) {
            return;
        }
    }
    drain_active_object(simulation, rdram, model, *record, flag_site);
    std::optional<HandoffState> saved;
    if (flag_site && native_model_handoff_matches(rdram, model, *record)) {
        saved = record->handoff;
    }
    native_model_forget_animation(simulation, rdram, *record);
    if (saved && argument <= 1) {
        const std::uint8_t bit = change_site == site::kModelSetAnimPausedSite ? kModelPaused : kModelHold;
        const auto apply = [&](std::uint8_t flags) {
            return static_cast<std::uint8_t>(argument == 1 ? (flags | bit) : (flags & ~bit));
        };
        saved->animation_serial = record->animation_serial;
        saved->flags = apply(saved->flags);
        saved->handoff_flags = apply(saved->handoff_flags);
        saved->snapshot = native_model_animation_snapshot(simulation, rdram, model);
        record->handoff = saved;
    }
    if (change_site == site::kModelSetAnimTimeSite || change_site == site::kModelSetAnimationSite ||
        change_site == site::kModelFreeChannelListSite) {
        record->started_serial = record->animation_serial;
    }
    if (change_site == site::kModelSetAnimationSite || change_site == site::kModelFreeChannelListSite) {
        record->drawn_time.reset();
    }
}

void release_region(NativeModelSimulation& simulation, std::uint8_t* rdram, std::uint32_t start, std::uint32_t size) {
    if (size < kMinimumRegion) {
        return;
    }
    const std::uint64_t s = start;
    const std::uint64_t e = s + size;
    const GuestMemory mem{rdram};
    const auto in_range = [&](std::uint64_t a, std::uint64_t n) { return overlaps(a, n, s, e); };
    for (auto it = simulation.records.begin(); it != simulation.records.end();) {
        const std::uint32_t model = it->first;
        NativeModelRecord& record = it->second;
        bool covered = in_range(model, kModelSize);
        for (const NativeBoneEntry& bone : record.bones) {
            covered = covered || in_range(bone.bone, kBoneSize);
        }
        for (const std::uint32_t offset : kPointerWords) {
            const std::uint32_t pointer = mem.u32(model + offset);
            covered = covered || (pointer >= s && pointer < e);
        }
        if (covered) {
            it = simulation.records.erase(it);
            continue;
        }
        std::erase_if(record.scalar_observations, [&](const auto& entry) { return in_range(entry.first, 4); });
        std::erase_if(record.angle_samples, [&](const auto& entry) { return in_range(entry.first, 2); });
        std::erase_if(record.motion_owners, [&](const auto& entry) {
            return in_range(entry.first, kObjectSize) || in_range(entry.second.work_block, kWorkBlockSize);
        });
        std::erase_if(record.captured_actors, [&](const auto& entry) {
            const CapturedActor& actor = entry.second;
            return in_range(entry.first, 4) || in_range(actor.object, kObjectSize) ||
                   in_range(actor.work_block, kWorkBlockSize) || in_range(actor.model, kModelSize);
        });
        ++it;
    }
}

void reset_model_system(NativeModelSimulation& simulation) {
    for (auto& [model, record] : simulation.records) {
        record.tick_observation.reset();
        record.latch.reset();
        record.drawn_time.reset();
        record.slice_advance.reset();
        record.event_cache.clear();
        record.advance_count = 0;
        record.clear_observation_maps();
    }
}

void release_model(NativeModelSimulation& simulation, std::uint8_t* rdram, std::uint32_t model) {
    NativeModelRecord* record = simulation.find(model);
    if (record == nullptr) {
        return;
    }
    native_model_restore_bones(rdram, *record);
    simulation.records.erase(model);
}

}  // namespace

void NativeModelRecord::clear_observation_maps() {
    scalar_observations.clear();
    angle_samples.clear();
    motion_owners.clear();
    captured_actors.clear();
}

NativeModelRecord* NativeModelSimulation::find(std::uint32_t model) {
    const auto it = records.find(model);
    return it == records.end() ? nullptr : &it->second;
}

NativeModelSimulation& native_model_simulation() {
    static NativeModelSimulation simulation;
    return simulation;
}

void native_model_check_rdram_range(std::uint32_t address, std::uint32_t length) {
    if (!native_game_ram::inside(address, 4, length)) {
        fail("Model animation address outside game RDRAM");
    }
}

std::vector<NativeBoneEntry> native_model_read_bone_tree(std::uint8_t* rdram, std::uint32_t model) {
    const GuestMemory mem{rdram};
    native_model_check_rdram_range(model, kModelSize);
    std::vector<NativeBoneEntry> bones;
    std::vector<std::uint32_t> stack{mem.u32(model + velm_model_instance::kRoot)};
    std::unordered_set<std::uint32_t> visited;
    while (!stack.empty()) {
        const std::uint32_t bone = stack.back();
        stack.pop_back();
        native_model_check_rdram_range(bone, kBoneSize);
        if (!visited.insert(bone).second) {
            fail("Cyclic/aliased model bone tree");
        }
        bones.push_back({bone, {}});
        const std::int32_t count = mem.s32(bone + velm_model_node::kChildCount);
        if (count < 0) {
            fail("Negative model child count");
        }
        if (count == 0) {
            continue;
        }
        const std::uint32_t children = mem.u32(bone + velm_model_node::kChildren);
        native_model_check_rdram_range(children, 4u * static_cast<std::uint32_t>(count));
        for (std::int32_t i = 0; i < count; ++i) {
            stack.push_back(mem.u32(children + 4u * static_cast<std::uint32_t>(i)));
        }
    }
    return bones;
}

void native_model_animation_hook_at(std::uint8_t* rdram, guest_context* ctx, std::uint32_t hook_site,
                                    std::int64_t now) {
    NativeModelSimulation& simulation = native_model_simulation();
    const bool known = hook_site == site::kStepStartSite || hook_site == site::kHeapRegionSite ||
                       hook_site == site::kModelEvaluateSite || hook_site == site::kModelAdvanceSite ||
                       hook_site == site::kModelSetAnimTimeSite || hook_site == site::kModelSetAnimPausedSite ||
                       hook_site == site::kModelSetAnimHoldSite || hook_site == site::kModelCreatedSite ||
                       hook_site == site::kModelSetAnimationSite || hook_site == site::kModelFreeChannelListSite ||
                       hook_site == site::kModelFreeSite || hook_site == site::kDrawStateResetSite;
    if (!known) {
        fail("Unknown model animation hook");
    }
    if (simulation.frame_active) {
        if (hook_site == site::kModelEvaluateSite) {
            return;
        }
        if (hook_site != site::kModelFreeSite && hook_site != site::kModelFreeChannelListSite) {
            fail("Unreviewed animation command inside native draw");
        }
    }
    const std::uint32_t model = static_cast<std::uint32_t>(ctx->r[hook_site == site::kModelCreatedSite ? 2 : 4]);
    const GuestMemory mem{rdram};
    switch (hook_site) {
        case site::kStepStartSite:
            ++simulation.tick_counter;
            simulation.tick_clock = now;
            simulation.divider = mem.u32(kTickDividerWord);
            return;
        case site::kHeapRegionSite:
            release_region(simulation, rdram, model, static_cast<std::uint32_t>(ctx->r[5]));
            return;
        case site::kModelEvaluateSite:
            if (NativeModelRecord* record = simulation.find(model)) {
                native_model_check_rdram_range(model, kModelSize);
                record->drawn_time = mem.f32(model + velm_model_instance::kTime);
                record->drawn_in_slice = slice_open();
            }
            return;
        case site::kModelAdvanceSite:
            observe_tick_step(simulation, rdram, model, std::bit_cast<float>(static_cast<std::uint32_t>(ctx->r[5])));
            return;
        case site::kModelCreatedSite:
            register_model(simulation, rdram, model);
            return;
        case site::kModelFreeSite:
            release_model(simulation, rdram, model);
            return;
        case site::kDrawStateResetSite:
            reset_model_system(simulation);
            return;
        default:
            change_animation(simulation, rdram, ctx, model, hook_site);
            return;
    }
}

void native_model_forget_animation(NativeModelSimulation& simulation, std::uint8_t* rdram, NativeModelRecord& record) {
    native_model_restore_bones(rdram, record);
    record.tick_observation.reset();
    record.latch.reset();
    record.slice_advance.reset();
    record.event_cache.clear();
    record.crossings.clear();
    record.advance_count = 0;
    record.restarted_at_zero = false;
    record.handoff.reset();
    record.motion_slot.reset();
    record.animation_serial = ++simulation.animation_counter;
}

std::uint64_t native_model_registration_serial(NativeModelSimulation& simulation, std::uint32_t model) {
    const NativeModelRecord* record = simulation.find(model);
    return record == nullptr ? 0 : record->registration_serial;
}

std::uint64_t native_model_animation_serial(NativeModelSimulation& simulation, std::uint32_t model) {
    const NativeModelRecord* record = simulation.find(model);
    return record == nullptr ? 0 : record->animation_serial;
}

std::uint64_t native_model_started_animation_serial(NativeModelSimulation& simulation, std::uint32_t model) {
    const NativeModelRecord* record = simulation.find(model);
    return record == nullptr ? 0 : record->started_serial;
}

void native_model_simulation_reset(NativeModelSimulation& simulation) {
    if (simulation.frame_active) {
        fail("Model reset during active frame");
    }
    simulation = NativeModelSimulation{};
}

void native_model_begin_owner_epoch(NativeModelSimulation& simulation) { ++simulation.owner_epoch; }

void native_model_set_periodic(NativeModelSimulation& simulation, std::uint32_t model, bool periodic) {
    if (NativeModelRecord* record = simulation.find(model)) {
        record->periodic = periodic;
    }
}

std::uint32_t native_model_simulation_set_active_object(NativeModelSimulation& simulation, std::uint32_t object) {
    return std::exchange(simulation.active_object, object);
}

void native_model_restore_bones(std::uint8_t* rdram, NativeModelRecord& record) {
    if (!record.bones_saved) {
        return;
    }
    const GuestMemory mem{rdram};
    for (const NativeBoneEntry& bone : record.bones) {
        for (std::uint32_t i = 0; i < bone.transform.size(); ++i) {
            mem.set_u32(bone.bone + velm_model_node::kTranslationOffset + 4 * i, bone.transform[i]);
        }
    }
    record.bones_saved = false;
}

void native_model_end_native_frame(std::uint8_t* rdram) {
    NativeModelSimulation& simulation = native_model_simulation();
    for (auto& [model, record] : simulation.records) {
        native_model_restore_bones(rdram, record);
    }
    simulation.frame_active = false;
}

}  // namespace velm::native_model
