// The game's "animation time equals frame" tests where time no longer moves in whole ticks: inside a
// slice, and after a hand-off back to the game's own path, the test becomes whether the last step
// passed the frame, once per crossing. Also how long until the next loop boundary or target frame,
// so that a native timeline can end a slice exactly there.
#include "model_words.h"

#include "native/simulation_scope.h"

#include <algorithm>
#include <limits>

namespace velm::native_model {

namespace {

constexpr double kTimeGuard = 0x1p-48;

// A time in field units just short of `time`, so that the slice ending there stops before the event.
std::uint64_t guarded_time(double time) {
    const double guarded = std::ceil(std::max(time - std::max(time, 1.0) * kTimeGuard, 0.0));
    return std::max<std::uint64_t>(static_cast<std::uint64_t>(guarded), 1);
}

bool passed_forward(double start, double end, double target, double length) {
    return std::floor((end - target) / length) > std::floor((start - target) / length);
}

bool passed_backward(double start, double end, double target, double length) {
    return std::ceil((start - target) / length) > std::ceil((end - target) / length);
}

bool in_slice_result(const NativeModelRecord& record, float frame, float target, bool alternate, double length) {
    const double b = target;
    if (alternate && record.restarted_at_zero && !record.slice_advance) {
        return record.advance_count != 0 && frame == target;
    }
    if (!record.slice_advance || record.advance_count == 0) {
        return frame == target;
    }
    const double start = record.last_step_start;
    const double end = record.last_step_end;
    if (b < 0.0) {
        return false;
    }
    if (b >= length) {
        return record.last_step_held && b == length && start < b && b <= end;
    }
    if (record.last_step_held) {
        return start < b && b <= end;
    }
    if (end > start) {
        return passed_forward(start, end, b, length);
    }
    if (end < start) {
        return passed_backward(start, end, b, length);
    }
    return false;
}

bool event_in_slice(std::uint8_t* rdram, NativeModelRecord& record, std::uint32_t model, float frame, float target,
                    std::uint64_t site, bool alternate, const SimulationSlice& slice) {
    const GuestMemory mem{rdram};
    const ModelWords words = read_model_words(mem, model);
    if (words.time_word != float_bits(frame)) {
        return frame == target;
    }
    if (!std::isfinite(target)) {
        return false;
    }
    const EventKey key{site, float_bits(target)};
    const auto cached = record.event_cache.find(key);
    if (cached != record.event_cache.end() && cached->second.advance_count == record.advance_count) {
        return cached->second.slice == slice && cached->second.result;
    }
    const double length = record.slice_advance ? static_cast<double>(record.slice_advance->length)
                                               : (words.channel_array != 0 ? read_length(mem, words.header) : 0.0);
    const bool result = in_slice_result(record, frame, target, alternate, length);
    record.event_cache[key] = EventCacheEntry{record.advance_count, slice, result};
    if (result) {
        record.crossings[key] = native_model_animation_snapshot(native_model_simulation(), rdram, model);
    }
    return result;
}

bool event_after_handoff(std::uint8_t* rdram, NativeModelRecord& record, std::uint32_t model, float target,
                         std::uint64_t site) {
    const HandoffState& handoff = *record.handoff;
    const EventKey key{site, float_bits(target)};
    const NativeAnimationSnapshot current = native_model_animation_snapshot(native_model_simulation(), rdram, model);
    const auto replace_crossing = [&] { record.crossings[key] = current; };
    if (!std::isfinite(target) || target < 0.0f || target > handoff.length) {
        replace_crossing();
        return false;
    }
    double w = handoff.snapshot.time;
    double u = handoff.snapshot.distance;
    const auto crossing = record.crossings.find(key);
    if (crossing != record.crossings.end() && crossing->second.animation_serial == record.animation_serial) {
        const double ahead = crossing->second.distance - u;
        if ((handoff.last_speed >= 0.0f && ahead > 0.0) || (handoff.last_speed < 0.0f && ahead < 0.0)) {
            w = crossing->second.time;
            u = crossing->second.distance;
        }
    }
    const double e = record.distance - u + w;
    const double b = target;
    const double length = handoff.length;
    bool result = false;
    if ((handoff.handoff_flags & kModelHold) != 0 && handoff.last_speed >= 0.0f) {
        result = w < b && b <= e;
    } else if (b < length) {
        result = (w < e && passed_forward(w, e, b, length)) || (w > e && passed_backward(w, e, b, length));
    }
    replace_crossing();
    return result;
}

}  // namespace

std::uint64_t native_model_next_event_time(NativeModelSimulation& simulation, std::uint8_t* rdram,
                                           const EventCandidate& candidate, const ModelOwnerSpeed& owner) {
    std::uint64_t result = candidate.limit;
    const GuestMemory mem{rdram};
    for (auto& [model, record] : simulation.records) {
        const std::optional<SliceAdvanceState>& advance = record.slice_advance;
        std::optional<float> speed;
        if (owner) {
            speed = owner(model);
        } else if (advance) {
            speed = advance->epoch_speed;
        }
        if (!speed || !std::isfinite(*speed) || *speed == 0.0f) {
            continue;
        }
        const ModelWords words = read_model_words(mem, model);
        if ((words.flags & kModelPaused) != 0 || words.channel_array == 0) {
            continue;
        }
        const float length = read_length(mem, words.header);
        const float time = words.time();
        if (!finite_positive(length) || !std::isfinite(time) || time < 0.0f || time > length) {
            continue;
        }
        const bool advance_current = advance && advance->epoch_tick_length == candidate.tick_length &&
                                     native_model_advance_matches(rdram, model, *advance);
        if (!owner && (!advance_current || float_bits(advance->epoch_speed) != float_bits(*speed))) {
            continue;
        }
        const double g = advance_current ? advance->current_time : static_cast<double>(time);
        const double len = length;
        if (*speed > 0.0f && (words.flags & kModelHold) != 0 && g >= len) {
            continue;
        }
        if (*speed < 0.0f && g == 0.0 && (words.flags & kModelEnded) == 0) {
            return 1;
        }
        const double frames = *speed > 0.0f ? len - g : (g == 0.0 ? len : g);
        const double time_to =
            static_cast<double>(candidate.tick_length) * frames / std::fabs(static_cast<double>(*speed));
        if (time_to <= static_cast<double>(result)) {
            result = std::min(result, guarded_time(time_to));
        }
    }
    return result;
}

std::uint64_t native_model_animation_event_boundary(NativeModelSimulation& simulation, std::uint8_t* rdram,
                                                    const EventCandidate& candidate, std::uint32_t model, float target,
                                                    float frames_per_tick) {
    NativeModelRecord* record = simulation.find(model);
    if (record == nullptr || !std::isfinite(target) || !std::isfinite(frames_per_tick) || !(frames_per_tick > 0.0f)) {
        return candidate.limit;
    }
    const GuestMemory mem{rdram};
    const ModelWords words = read_model_words(mem, model);
    if (words.channel_array == 0 || (words.flags & kModelPaused) != 0) {
        return candidate.limit;
    }
    const float length = read_length(mem, words.header);
    if (!finite_positive(length) || !(target >= 0.0f && target < length) || !std::isfinite(words.time())) {
        return candidate.limit;
    }
    double h = words.time();
    if (record->slice_advance && record->slice_advance->epoch_tick_length == candidate.tick_length &&
        native_model_advance_matches(rdram, model, *record->slice_advance)) {
        h = record->slice_advance->current_time;
    }
    if (!(h >= 0.0 && h < static_cast<double>(target))) {
        return candidate.limit;
    }
    const double time = (static_cast<double>(target) - h) * static_cast<double>(candidate.tick_length) /
                        static_cast<double>(frames_per_tick);
    if (time > static_cast<double>(candidate.limit)) {
        return candidate.limit;
    }
    return std::min(guarded_time(time), candidate.limit);
}

bool native_model_animation_event_reached(std::uint8_t* rdram, std::uint32_t model, float frame, float target,
                                          std::uint64_t site, bool alternate) {
    NativeModelSimulation& simulation = native_model_simulation();
    NativeModelRecord* record = simulation.find(model);
    if (const SimulationSlice* slice = native_time::native_time_current_slice()) {
        if (record == nullptr) {
            fail("Unregistered animation event owner");
        }
        return event_in_slice(rdram, *record, model, frame, target, site, alternate, *slice);
    }
    if (!simulation.frame_active && record != nullptr && native_model_handoff_matches(rdram, model, *record) &&
        read_model_words(GuestMemory{rdram}, model).time_word == float_bits(frame)) {
        return event_after_handoff(rdram, *record, model, target, site);
    }
    return frame == target;
}

}  // namespace velm::native_model
