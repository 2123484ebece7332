// The game's per-tick animation step inside a slice of a tick: the time is a linear function of the
// simulated time since its epoch began, so however a tick is cut into slices, the last slice lands
// where the whole tick does. Also the projection to the end of the tick, the frame override and the
// latch of the animation a model showed when the game last looked at it.
#include "model_words.h"

#include "game/section00/resource_manager.h"
#include "native/simulation_scope.h"

#include <algorithm>

namespace velm::native_model {

namespace {

constexpr double kSnapGuard = 0x1p-49;
constexpr std::uint64_t kEpochTickLimit = 1'000'000;
constexpr std::uint32_t kObjectVariantSize = 120;
constexpr std::uint32_t kObjectModelWord = game::section00::velm_object_record::kPartHandles;

// c modulo length in [0, length).
double wrap_into(double c, double length) {
    double t = std::fmod(c, length);
    if (t < 0.0) {
        t += length;
    }
    return t;
}

void start_advance(SliceAdvanceState& advance, const ModelWords& words, float length, float speed,
                   const SimulationSlice& slice) {
    advance = SliceAdvanceState{};
    const double time = words.time();
    advance.current_time = time;
    advance.epoch_time = time;
    advance.epoch_tick_length = slice.tick_length;
    advance.epoch_speed = speed;
    advance.time_word = words.time_word;
    advance.channel_array = words.channel_array;
    advance.header = words.header;
    advance.length = length;
    advance.flags = words.flags;
    if (!(time >= 0.0 && time <= static_cast<double>(length))) {
        advance.started_outside = slice.tick_index;
    }
}

bool words_match(const ModelWords& words, float length, const SliceAdvanceState& advance) {
    return words.time_word == advance.time_word &&
           (words.flags & kFlagsButHidden) == (advance.flags & kFlagsButHidden) &&
           words.channel_array == advance.channel_array && words.header == advance.header &&
           float_bits(length) == float_bits(advance.length);
}

}  // namespace

double native_model_epoch_value(const SliceAdvanceState& advance, std::uint64_t elapsed) {
    const double value = advance.epoch_time + static_cast<double>(advance.epoch_speed) * static_cast<double>(elapsed) /
                                                  static_cast<double>(advance.epoch_tick_length);
    const double length = advance.length;
    const double k = std::round(value / length);
    const double boundary = k * length;
    if (std::fabs(value - boundary) <= std::max(std::fabs(value), 1.0) * kSnapGuard) {
        return boundary;
    }
    return value;
}

bool native_model_advance_matches(std::uint8_t* rdram, std::uint32_t model, const SliceAdvanceState& advance) {
    const GuestMemory mem{rdram};
    const ModelWords words = read_model_words(mem, model);
    if (words.channel_array == 0) {
        return false;
    }
    return words_match(words, read_length(mem, words.header), advance);
}

void native_model_step_in_slice(std::uint8_t* rdram, std::uint32_t model, float speed) {
    NativeModelSimulation& simulation = native_model_simulation();
    const SimulationSlice* open = native_time::native_time_current_slice();
    if (open == nullptr || simulation.frame_active) {
        fail("Animation simulation outside update boundary");
    }
    const SimulationSlice slice = *open;
    native_model_check_rdram_range(model, kModelSize);
    NativeModelRecord* record = simulation.find(model);
    if (record == nullptr) {
        fail("Unregistered model in native simulation");
    }
    const GuestMemory mem{rdram};
    record->tick_observation.reset();
    record->handoff.reset();
    record->frame_override.reset();
    mem.set_u32(kCurrentModelWord, model);
    record->owner_epoch = simulation.owner_epoch;
    if (record->drained_slice) {
        if (same_tick(*record->drained_slice, slice)) {
            return;
        }
        record->drained_slice.reset();
    }
    record->last_slice = slice;
    const ModelWords words = read_model_words(mem, model);
    if ((words.flags & kModelPaused) != 0 || words.channel_array == 0) {
        return;
    }
    const float length = read_length(mem, words.header);
    const float time = words.time();
    if (!finite_positive(length) || !std::isfinite(speed) || !std::isfinite(time)) {
        fail("Invalid native animation state");
    }
    std::optional<SliceAdvanceState>& engaged = record->slice_advance;
    if (engaged && !words_match(words, length, *engaged)) {
        record->event_cache.clear();
        record->advance_count = 0;
        record->animation_serial = ++simulation.animation_counter;
        engaged.reset();
    }
    if (!engaged) {
        engaged.emplace();
        start_advance(*engaged, words, length, speed, slice);
    }
    SliceAdvanceState& advance = *engaged;
    if (float_bits(speed) != float_bits(advance.epoch_speed) || slice.tick_length != advance.epoch_tick_length ||
        advance.elapsed > advance.epoch_tick_length * kEpochTickLimit) {
        advance.epoch_time = advance.current_time;
        advance.elapsed = 0;
        advance.epoch_speed = speed;
        advance.epoch_tick_length = slice.tick_length;
    }
    const double len = length;
    const double v = native_model_epoch_value(advance, advance.elapsed);
    advance.elapsed += slice.duration;
    const double c = native_model_epoch_value(advance, advance.elapsed);
    double floor_before = std::floor(v / len);
    if (speed < 0.0f && advance.current_time == len) {
        floor_before -= 1.0;
    }
    bool crossed = advance.started_outside == slice.tick_index || std::floor(c / len) != floor_before;
    double t = wrap_into(c, len);
    const bool hold_forward = (words.flags & kModelHold) != 0 && speed >= 0.0f;
    if (hold_forward && c >= len) {
        t = len;
        crossed = true;
    }
    if (crossed) {
        advance.wrap_mark = slice.tick_index;
        advance.wrap_direction = speed < 0.0f ? -1 : 1;
        ++record->loop_count;
    }
    const double start = hold_forward ? std::min(len, v) : v;
    const double end = hold_forward ? std::min(len, c) : c;
    if (start != end) {
        ++record->advance_count;
        record->last_step_start = start;
        record->last_step_end = end;
        record->last_step_held = hold_forward;
        record->distance += end - start;
    }
    const float written = static_cast<float>(t);
    const std::uint8_t flags = static_cast<std::uint8_t>((words.flags & ~kModelEnded) | (crossed ? kModelEnded : 0));
    mem.set_f32(model + velm_model_instance::kTime, written);
    mem.set_u8(model + velm_model_instance::kFlags, flags);
    advance.current_time = t;
    advance.time_word = float_bits(written);
    advance.flags = flags;
    advance.last_slice = slice;
}

bool native_model_step_hook(std::uint8_t* rdram, guest_context* ctx) {
    if (native_time::native_time_current_slice() == nullptr) {
        return false;
    }
    native_model_step_in_slice(rdram, static_cast<std::uint32_t>(ctx->r[4]),
                               std::bit_cast<float>(static_cast<std::uint32_t>(ctx->r[5])));
    return true;
}

NativeAnimationSnapshot native_model_animation_snapshot(NativeModelSimulation& simulation, std::uint8_t* rdram,
                                                        std::uint32_t model) {
    const NativeModelRecord* record = simulation.find(model);
    if (record == nullptr) {
        return {};
    }
    native_model_check_rdram_range(model, kModelSize);
    return {record->animation_serial, record->distance, GuestMemory{rdram}.f32(model + velm_model_instance::kTime),
            record->loop_count, 0};
}

NativeAnimationSnapshot native_model_advance_animation(NativeModelSimulation& simulation, std::uint8_t* rdram,
                                                       std::uint32_t model, const SimulationSlice& given) {
    NativeAnimationSnapshot result = native_model_animation_snapshot(simulation, rdram, model);
    NativeModelRecord* record = simulation.find(model);
    if (record == nullptr) {
        return result;
    }
    // A model the game stepped itself (no slice advance engaged) keeps the game's own flags: its
    // ended bit is what the game's end test reads on this tick.
    const GuestMemory mem{rdram};
    const ModelWords words = read_model_words(mem, model);
    result.flags = words.flags;
    if (!record->slice_advance) {
        return result;
    }
    const SliceAdvanceState& advance = *record->slice_advance;
    const SimulationSlice slice = advance.last_slice.value_or(given);
    std::uint64_t end_offset = slice.offset + slice.duration;
    if (slice.tick_length == 0 || slice.tick_length < end_offset || slice.tick_length != advance.epoch_tick_length ||
        words.channel_array == 0 || (words.flags & kModelPaused) != 0 ||
        !words_match(words, read_length(mem, words.header), advance)) {
        return result;
    }
    const std::uint64_t e = advance.elapsed;
    const std::uint64_t tick = slice.tick_length;
    if (record->periodic) {
        end_offset = e % tick == 0 ? tick : e % tick;
    }
    const std::uint64_t r = tick - end_offset;
    const double len = advance.length;
    const double l = native_model_epoch_value(advance, e);
    const double m = native_model_epoch_value(advance, e + r);
    const double u = native_model_epoch_value(advance, e > end_offset ? e - end_offset : 0);
    const float speed = advance.epoch_speed;
    const bool h = (words.flags & kModelHold) != 0 && speed >= 0.0f;
    double floor_start = std::floor(u / len);
    if (speed < 0.0f && u == len) {
        floor_start -= 1.0;
    }
    const bool ended = advance.wrap_mark == slice.tick_index || advance.started_outside == slice.tick_index ||
                       std::floor(m / len) != floor_start || (h && m >= len);
    const bool looped = std::floor(l / len) != std::floor(m / len) || (h && m >= len && r > 0);
    result.distance += h ? std::min(m, len) - std::min(l, len) : m - l;
    result.time = static_cast<float>(h && m >= len ? len : wrap_into(m, len));
    if (looped) {
        ++result.loop_count;
    }
    result.flags = static_cast<std::uint8_t>((words.flags & ~kModelEnded) | (ended ? kModelEnded : 0));
    return result;
}

void native_model_override_frame(NativeModelSimulation& simulation, std::uint8_t* rdram, std::uint32_t model,
                                 float frame) {
    const SimulationSlice* slice = native_time::native_time_current_slice();
    NativeModelRecord* record = simulation.find(model);
    if (slice == nullptr || simulation.frame_active || record == nullptr || !record->slice_advance ||
        !record->slice_advance->last_slice || !(record->slice_advance->last_slice == *slice)) {
        return;
    }
    const SliceAdvanceState& advance = *record->slice_advance;
    const ModelWords words = read_model_words(GuestMemory{rdram}, model);
    if (words.time_word != advance.time_word || words.channel_array != advance.channel_array ||
        words.header != advance.header || !(frame >= 0.0f && frame <= advance.length)) {
        return;
    }
    record->frame_override = FrameOverride{record->animation_serial, *slice, frame};
}

std::optional<ObservedStep> native_model_observed_step(NativeModelSimulation& simulation, std::uint8_t* rdram,
                                                       std::uint32_t model) {
    const NativeModelRecord* record = simulation.find(model);
    if (record == nullptr || !record->tick_observation) {
        return std::nullopt;
    }
    const SourceTickObservation& observation = *record->tick_observation;
    if (observation.tick_counter != simulation.tick_counter || observation.divider != simulation.divider) {
        return std::nullopt;
    }
    const GuestMemory mem{rdram};
    const ModelWords words = read_model_words(mem, model);
    if (words.time_word != float_bits(observation.time_after) || words.channel_array != observation.channel_array ||
        words.header != observation.header ||
        (words.flags & kFlagsButHiddenEnded) != (observation.flags & kFlagsButHiddenEnded) ||
        words.channel_array == 0 || float_bits(read_length(mem, words.header)) != float_bits(observation.length)) {
        return std::nullopt;
    }
    return ObservedStep{observation.time_before, observation.length, observation.speed,
                        static_cast<std::uint8_t>((observation.flags & ~kModelHidden) | (words.flags & kModelHidden)),
                        observation.divider};
}

NativeModelRecord* native_model_wrapped_this_tick(NativeModelSimulation& simulation, std::uint32_t model) {
    const SimulationSlice* slice = native_time::native_time_current_slice();
    NativeModelRecord* record = simulation.find(model);
    if (slice == nullptr || record == nullptr || !record->slice_advance ||
        record->slice_advance->wrap_mark != slice->tick_index) {
        return nullptr;
    }
    return record;
}

void native_model_sample_animation(std::uint8_t* rdram, std::uint32_t model) {
    NativeModelSimulation& simulation = native_model_simulation();
    NativeModelRecord* record = simulation.find(model);
    if (simulation.frame_active || record == nullptr) {
        return;
    }
    const GuestMemory mem{rdram};
    const ModelWords words = read_model_words(mem, model);
    if (words.channel_array == 0) {
        return;
    }
    const float length = read_length(mem, words.header);
    if (!finite_positive(length)) {
        return;
    }
    const SimulationSlice* slice = native_time::native_time_current_or_suspended_slice();
    record->latch = LatchedAnimation{record->animation_serial,
                                     simulation.tick_counter,
                                     words.channel_array,
                                     words.header,
                                     length,
                                     slice != nullptr ? *slice : SimulationSlice{},
                                     slice != nullptr};
}

void native_model_sample_object_animation(std::uint8_t* rdram, std::uint32_t object, std::uint32_t skip) {
    if (native_model_simulation().frame_active || native_time::native_time_current_slice() != nullptr || skip != 0) {
        return;
    }
    native_model_check_rdram_range(object, kObjectVariantSize);
    native_model_sample_animation(rdram, GuestMemory{rdram}.u32(object + kObjectModelWord));
}

}  // namespace velm::native_model
