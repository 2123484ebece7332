// Models change hands between a native program and the game's own per-tick path. At an owner
// boundary the program's models go back to where their tick began, so its slices replay the tick;
// when the program stops, each model it advanced keeps a hand-off state that the game's own steps
// then carry on, so that event tests and the enemy motion can tell whether the game's model is
// still the one handed over.
#include "model_words.h"

#include "native/simulation_scope.h"

#include <algorithm>

namespace velm::native_model {

namespace {

struct TickStart {
    double time = 0.0;
    double distance = 0.0;
};

TickStart tick_start(const NativeModelRecord& record, const SliceAdvanceState& advance, std::uint8_t flags) {
    const std::uint64_t end_offset = advance.last_slice ? advance.last_slice->offset + advance.last_slice->duration : 0;
    const std::uint64_t e = advance.elapsed;
    const double len = advance.length;
    const double l = native_model_epoch_value(advance, e);
    const double u = native_model_epoch_value(advance, e > end_offset ? e - end_offset : 0);
    const bool h = (flags & kModelHold) != 0 && advance.epoch_speed >= 0.0f;
    TickStart start;
    start.distance = record.distance - (h ? std::min(l, len) - std::min(u, len) : l - u);
    if (h && u >= len) {
        start.time = len;
    } else {
        start.time = std::fmod(u, len);
        if (start.time < 0.0) {
            start.time += len;
        }
    }
    return start;
}

// The reference values an acquisition rewinds to: a settled hand-off's, else the observed step's.
SourceTickObservation::Override reference_of(const SourceTickObservation& observation) {
    if (observation.override_state) {
        return *observation.override_state;
    }
    return {observation.time_before, observation.length, observation.speed, observation.flags};
}

void rewind_to_tick_start(NativeModelSimulation& simulation, std::uint8_t* rdram, std::uint32_t model,
                          NativeModelRecord& record, float answer) {
    if (!record.tick_observation || record.slice_advance || !record.drawn_time) {
        return;
    }
    const SourceTickObservation& observation = *record.tick_observation;
    const SourceTickObservation::Override reference = reference_of(observation);
    const GuestMemory mem{rdram};
    const ModelWords words = read_model_words(mem, model);
    if (observation.tick_counter != simulation.tick_counter || observation.divider != simulation.divider ||
        words.time_word != float_bits(observation.time_after) || float_bits(answer) != float_bits(reference.speed) ||
        float_bits(*record.drawn_time) != float_bits(observation.time_before) || words.channel_array == 0 ||
        words.channel_array != observation.channel_array || words.header != observation.header) {
        return;
    }
    const float length = read_length(mem, words.header);
    if (float_bits(length) != float_bits(reference.length) ||
        (words.flags & kFlagsButHiddenEnded) != (reference.flags & kFlagsButHiddenEnded)) {
        return;
    }
    mem.set_f32(model + velm_model_instance::kTime, reference.time);
    mem.set_u8(model + velm_model_instance::kFlags,
               static_cast<std::uint8_t>((reference.flags & ~kModelHidden) | (words.flags & kModelHidden)));
    record.restarted_at_zero = reference.time == 0.0f;
    record.tick_observation.reset();
    record.event_cache.clear();
    record.advance_count = 0;
}

}  // namespace

void native_model_acquire_owners(NativeModelSimulation& simulation, std::uint8_t* rdram, const ModelOwnerSpeed& owner,
                                 bool reset) {
    if (simulation.frame_active || !owner) {
        fail("Model simulation acquisition outside owner boundary");
    }
    for (auto& [model, record] : simulation.records) {
        const std::optional<float> answer = owner(model);
        if (reset) {
            record.restarted_at_zero = false;
            record.last_slice.reset();
            record.drained_slice.reset();
            record.handoff.reset();
            record.motion_slot.reset();
            record.crossings.clear();
            if (record.slice_advance) {
                record.slice_advance->wrap_mark.reset();
            }
        } else if (!answer) {
            continue;
        }
        record.clear_observation_maps();
        if (answer) {
            rewind_to_tick_start(simulation, rdram, model, record, *answer);
        }
    }
}

void native_model_handoff_to_game(NativeModelSimulation& simulation, std::uint8_t* rdram) {
    if (simulation.frame_active || native_time::native_time_current_slice() != nullptr) {
        fail("Original model handoff before owner drain");
    }
    const GuestMemory mem{rdram};
    for (auto& [model, record] : simulation.records) {
        if (!record.slice_advance) {
            continue;
        }
        const SliceAdvanceState advance = *record.slice_advance;
        if (!native_model_advance_matches(rdram, model, advance)) {
            record.slice_advance.reset();
            record.drawn_in_slice = false;
            record.handoff.reset();
            record.motion_slot.reset();
            record.crossings.clear();
            continue;
        }
        const ModelWords words = read_model_words(mem, model);
        const TickStart start = tick_start(record, advance, words.flags);
        HandoffState handoff;
        handoff.rdram = rdram;
        handoff.animation_serial = record.animation_serial;
        handoff.time_word = words.time_word;
        handoff.channel_array = words.channel_array;
        handoff.header = words.header;
        handoff.flags = words.flags;
        handoff.time = static_cast<float>(start.time);
        handoff.length = advance.length;
        handoff.speed = advance.epoch_speed;
        handoff.last_speed = advance.epoch_speed;
        handoff.handoff_flags = words.flags;
        const bool projected =
            record.periodic || (record.motion_slot && record.motion_slot->animation_serial == record.animation_serial);
        if (projected) {
            const NativeAnimationSnapshot end =
                record.last_slice ? native_model_advance_animation(simulation, rdram, model, *record.last_slice)
                                  : native_model_animation_snapshot(simulation, rdram, model);
            handoff.time = end.time;
            handoff.handoff_flags = record.last_slice ? end.flags : words.flags;
            handoff.settled = true;
        }
        handoff.snapshot = native_model_animation_snapshot(simulation, rdram, model);
        handoff.snapshot.distance = start.distance;
        handoff.snapshot.time = static_cast<float>(start.time);
        record.handoff = handoff;
        record.slice_advance.reset();
        record.drawn_in_slice = false;
        record.last_slice.reset();
        record.drained_slice.reset();
        record.clear_observation_maps();
    }
}

void native_model_handoff_clock(NativeModelSimulation& simulation, std::uint8_t* rdram, std::int64_t clock) {
    if (simulation.frame_active || clock < 0) {
        fail("Model handoff inside frame or invalid clock");
    }
    const GuestMemory mem{rdram};
    std::vector<SourceTickObservation*> current;
    for (auto& [model, record] : simulation.records) {
        if (!record.tick_observation || record.tick_observation->tick_counter != simulation.tick_counter) {
            continue;
        }
        const ModelWords words = read_model_words(mem, model);
        SourceTickObservation& observation = *record.tick_observation;
        if (words.time_word != float_bits(observation.time_after) || words.channel_array != observation.channel_array ||
            words.header != observation.header) {
            continue;
        }
        if (clock < observation.tick_clock) {
            fail("Model handoff clock moved backwards");
        }
        current.push_back(&observation);
    }
    for (SourceTickObservation* observation : current) {
        observation->tick_clock = clock;
    }
}

bool native_model_handoff_matches(std::uint8_t* rdram, std::uint32_t model, const NativeModelRecord& record) {
    if (!record.handoff || record.handoff->rdram != rdram ||
        record.handoff->animation_serial != record.animation_serial) {
        return false;
    }
    const HandoffState& handoff = *record.handoff;
    const GuestMemory mem{rdram};
    const ModelWords words = read_model_words(mem, model);
    return words.time_word == handoff.time_word && words.channel_array != 0 &&
           words.channel_array == handoff.channel_array && words.header == handoff.header &&
           (words.flags & kFlagsButHiddenEnded) == (handoff.flags & kFlagsButHiddenEnded) &&
           float_bits(read_length(mem, words.header)) == float_bits(handoff.length);
}

bool native_model_has_native_frame(std::uint8_t* rdram, std::uint32_t model) {
    NativeModelSimulation& simulation = native_model_simulation();
    if (simulation.frame_active || native_time::native_time_current_slice() != nullptr) {
        return false;
    }
    const NativeModelRecord* record = simulation.find(model);
    return record != nullptr && native_model_handoff_matches(rdram, model, *record);
}

bool native_model_handoff_frame_reached(NativeModelSimulation& simulation, std::uint8_t* rdram, std::uint32_t model,
                                        float frame, float target) {
    const NativeModelRecord* record = simulation.find(model);
    if (record != nullptr && native_model_handoff_matches(rdram, model, *record) &&
        read_model_words(GuestMemory{rdram}, model).time_word == float_bits(frame)) {
        return record->handoff->settled ? record->handoff->time == target : frame == target;
    }
    return frame == target;
}

std::optional<std::uint8_t> native_model_handoff_flags(NativeModelSimulation& simulation, std::uint8_t* rdram,
                                                       std::uint32_t model) {
    const NativeModelRecord* record = simulation.find(model);
    if (record == nullptr || !native_model_handoff_matches(rdram, model, *record) || !record->handoff->settled) {
        return std::nullopt;
    }
    const std::uint8_t model_flags = GuestMemory{rdram}.u8(model + velm_model_instance::kFlags);
    return static_cast<std::uint8_t>((record->handoff->handoff_flags & ~kModelHidden) | (model_flags & kModelHidden));
}

}  // namespace velm::native_model
