// Per-tick quantities of a model's owner advanced by the slice's share only: a halfword angle, float
// angles and scalars with a per-tick increment, the owner object's motion and the actors the owner
// holds. Every slice of one tick continues from the value the tick started with, so the slices of
// a tick end where the whole tick does.
#include "model_words.h"
#include "native/game_ram.h"

#include "native/simulation_scope.h"

#include "game/section00/resource_manager.h"
#include "game/section03/object_pool.h"
#include "runtime/guest_arith.h"

#include <bit>

namespace velm::native_model {

namespace {

constexpr double kTurnDegrees = 360.0;
constexpr std::uint32_t kHalfwordSize = 2;
constexpr std::uint32_t kWordSize = 4;
using Object = game::section00::velm_object_record;
constexpr std::uint32_t kObjectWorkBlock = Object::kWork;
constexpr std::uint32_t kObjectLiveState = Object::kState;
constexpr std::uint32_t kObjectModel = Object::kPartHandles;

double wrap_turn(double x) {
    double r = std::fmod(x, kTurnDegrees);
    if (r < 0.0) {
        r += kTurnDegrees;
    }
    return r;
}

std::uint64_t slice_end(const SimulationSlice& slice) { return slice.offset + slice.duration; }

// base + (slice end - base offset) * increment / tick length
double along_tick(float base, std::uint64_t base_offset, const SimulationSlice& slice, double increment) {
    return static_cast<double>(base) +
           static_cast<double>(slice_end(slice) - base_offset) * increment / static_cast<double>(slice.tick_length);
}

bool of_slice_tick(std::uint64_t tick_index, std::uint64_t tick_length, const SimulationSlice& slice) {
    return tick_index == slice.tick_index && tick_length == slice.tick_length;
}

// The record of a registered model for a hook inside a slice; `message` when there is none or a
// native frame is being drawn.
NativeModelRecord& slice_owner(std::uint32_t model, const char* message) {
    NativeModelSimulation& simulation = native_model_simulation();
    NativeModelRecord* record = simulation.find(model);
    if (simulation.frame_active || record == nullptr) {
        fail(message);
    }
    return *record;
}

ScalarObservation& scalar_observation(std::uint8_t* rdram, NativeModelRecord& record, std::uint32_t address,
                                      float value, const SimulationSlice& slice) {
    native_model_check_rdram_range(address, kWordSize);
    if (!std::isfinite(value) || float_bits(value) != GuestMemory{rdram}.u32(address)) {
        fail("Invalid native model scalar observation");
    }
    ScalarObservation& entry = record.scalar_observations[address];
    if (of_slice_tick(entry.tick_index, entry.tick_length, slice) && entry.last_offset == slice.offset &&
        float_bits(entry.last_value) == float_bits(value)) {
        return entry;
    }
    entry = ScalarObservation{slice.tick_index, slice.tick_length, slice.offset, slice.offset, value, value, {}};
    return entry;
}

MotionKey read_motion_key(GuestMemory mem, std::uint32_t object, std::uint32_t work_block) {
    native_model_check_rdram_range(object, kObjectSize);
    native_model_check_rdram_range(work_block, kWorkBlockSize);
    const game::section03::velm_object_work work{mem, work_block};
    return {mem.u32(object + Object::kWorldPosition),
            mem.u32(object + Object::kWorldPositionY),
            mem.u32(object + Object::kWorldPositionZ),
            mem.u32(work.speed.address()),
            mem.u32(work.heading.address()),
            mem.u32(work.vertical_speed.address()),
            mem.u32(work.pitch.address()),
            mem.u32(work.target_scale.address()),
            static_cast<std::uint32_t>(static_cast<std::int32_t>(work.counter[0].get())),
            static_cast<std::uint32_t>(static_cast<std::int32_t>(work.counter[1].get())),
            static_cast<std::uint8_t>(work.frozen.get())};
}

bool entry_of_slice(const MotionOwnerEntry& entry, const SimulationSlice& slice) {
    return entry.used && of_slice_tick(entry.tick_index, entry.tick_length, slice) && entry.last_offset == slice.offset;
}

}  // namespace

float native_model_advance_short_angle(std::uint8_t* rdram, std::uint32_t model, std::uint32_t address,
                                       float increment) {
    if (!native_game_ram::inside(address, kHalfwordSize, kHalfwordSize) || !std::isfinite(increment) ||
        std::fabs(increment) > 360.0f) {
        fail("Invalid native short angle");
    }
    const GuestMemory mem{rdram};
    const std::int16_t b = mem.s16(address);
    const SimulationSlice* slice = native_time::native_time_current_slice();
    if (slice == nullptr) {
        const double r = wrap_turn(static_cast<double>(b) + static_cast<double>(increment));
        mem.set_s16(address, static_cast<std::int16_t>(guest_trunc_w(r)));
        return static_cast<float>(r);
    }
    NativeModelRecord& record = slice_owner(model, "Invalid native angle owner");
    AngleSample& sample = record.angle_samples[address];
    const bool continues = sample.engaged && of_slice_tick(sample.tick_index, sample.tick_length, *slice) &&
                           sample.last_offset == slice->offset && sample.last_value == b;
    if (!continues) {
        sample = AngleSample{
            slice->tick_index, slice->tick_length, slice->offset, slice->offset, static_cast<float>(b), b, 0.0, false};
    }
    sample.increment = increment;
    sample.engaged = true;
    const double r = wrap_turn(along_tick(sample.base_value, sample.base_offset, *slice, sample.increment));
    sample.last_offset = slice_end(*slice);
    sample.last_value = guest_trunc_w(r);
    mem.set_s16(address, static_cast<std::int16_t>(sample.last_value));
    return static_cast<float>(r);
}

float native_model_angle_sample(NativeModelSimulation& simulation, std::uint8_t* rdram, std::uint32_t model,
                                std::uint32_t address) {
    const SimulationSlice* slice = native_time::native_time_current_slice();
    NativeModelRecord* record = simulation.find(model);
    if (slice == nullptr || simulation.frame_active || record == nullptr) {
        fail("Invalid native angle sample");
    }
    const auto it = record->angle_samples.find(address);
    if (it == record->angle_samples.end() || !it->second.engaged ||
        !of_slice_tick(it->second.tick_index, it->second.tick_length, *slice) ||
        it->second.last_offset != slice_end(*slice) || it->second.last_value != GuestMemory{rdram}.s16(address)) {
        fail("Stale native angle sample");
    }
    const AngleSample& sample = it->second;
    return static_cast<float>(wrap_turn(static_cast<double>(sample.base_value) +
                                        static_cast<double>(sample.last_offset - sample.base_offset) *
                                            sample.increment / static_cast<double>(sample.tick_length)));
}

float native_model_latched_angle(std::uint8_t* rdram, std::uint32_t model, std::uint32_t address, float angle,
                                 float increment) {
    if (!std::isfinite(increment) || std::fabs(increment) > 360.0f) {
        fail("Invalid latched angle increment");
    }
    const SimulationSlice* slice = native_time::native_time_current_slice();
    if (slice == nullptr) {
        return static_cast<float>(wrap_turn(static_cast<double>(angle) + static_cast<double>(increment)));
    }
    NativeModelRecord& record = slice_owner(model, "Invalid latched angle owner");
    ScalarObservation& entry = scalar_observation(rdram, record, address, angle, *slice);
    if (!entry.latched_increment) {
        entry.latched_increment = increment;
    }
    const double r = wrap_turn(along_tick(entry.base_value, entry.base_offset, *slice, *entry.latched_increment));
    entry.last_offset = slice_end(*slice);
    entry.last_value = static_cast<float>(r);
    return static_cast<float>(r);
}

float native_model_scalar_update(NativeModelSimulation& simulation, std::uint8_t* rdram, std::uint32_t model,
                                 std::uint32_t address, float value, double increment) {
    const SimulationSlice* slice = native_time::native_time_current_slice();
    if (slice == nullptr) {
        return static_cast<float>(static_cast<double>(value) + increment);
    }
    NativeModelRecord* record = simulation.find(model);
    if (simulation.frame_active || record == nullptr || !std::isfinite(increment)) {
        fail("Invalid native scalar update");
    }
    ScalarObservation& entry = scalar_observation(rdram, *record, address, value, *slice);
    const double x = along_tick(entry.base_value, entry.base_offset, *slice, increment);
    entry.last_offset = slice_end(*slice);
    entry.last_value = static_cast<float>(x);
    return entry.last_value;
}

bool native_model_scalar_positive(std::uint8_t* rdram, std::uint32_t model, std::uint32_t address, float value) {
    const SimulationSlice* slice = native_time::native_time_current_slice();
    if (slice == nullptr) {
        return value > 0.0f;
    }
    NativeModelRecord& record = slice_owner(model, "Invalid native scalar owner");
    return scalar_observation(rdram, record, address, value, *slice).base_value > 0.0f;
}

float native_model_scalar_preceding(std::uint8_t* rdram, std::uint32_t model, std::uint32_t address, float value,
                                    double increment) {
    const SimulationSlice* slice = native_time::native_time_current_slice();
    if (slice == nullptr) {
        return value;
    }
    NativeModelRecord& record = slice_owner(model, "Invalid preceding scalar sample");
    if (!std::isfinite(increment)) {
        fail("Invalid preceding scalar sample");
    }
    const ScalarObservation& entry = scalar_observation(rdram, record, address, value, *slice);
    const double share =
        static_cast<double>(slice_end(*slice) - entry.base_offset) / static_cast<double>(slice->tick_length);
    return static_cast<float>(static_cast<double>(entry.base_value) +
                              increment * (record.born_natively ? share : share - 1.0));
}

MotionResult native_model_motion_owner(NativeModelSimulation& simulation, std::uint8_t* rdram, std::uint32_t model,
                                       std::uint32_t owner_object, std::uint32_t work_block,
                                       const MotionOwnerCallback& owner) {
    const SimulationSlice* slice = native_time::native_time_current_slice();
    NativeModelRecord* record = simulation.find(model);
    if (slice == nullptr || simulation.frame_active || record == nullptr) {
        fail("Invalid native motion owner");
    }
    const MotionKey key = read_motion_key(GuestMemory{rdram}, owner_object, work_block);
    MotionOwnerEntry& entry = record->motion_owners[owner_object];
    const bool reuse = of_slice_tick(entry.tick_index, entry.tick_length, *slice) && entry.offset == slice->offset &&
                       entry.work_block == work_block && entry.key == key;
    if (!reuse) {
        entry = MotionOwnerEntry{slice->tick_index, slice->tick_length, slice->offset, slice->offset,
                                 work_block,        owner(key),         key,           false};
    }
    entry.used = true;
    entry.last_offset = slice->offset;
    return entry.motion;
}

std::optional<MotionResult> native_model_current_slice_entry(NativeModelSimulation& simulation, std::uint32_t model,
                                                             std::uint32_t owner_object) {
    const SimulationSlice* slice = native_time::native_time_current_slice();
    NativeModelRecord* record = simulation.find(model);
    if (slice == nullptr || record == nullptr) {
        return std::nullopt;
    }
    const auto it = record->motion_owners.find(owner_object);
    if (it == record->motion_owners.end() || !entry_of_slice(it->second, *slice)) {
        return std::nullopt;
    }
    return it->second.motion;
}

void native_model_commit_motion_owner(NativeModelSimulation& simulation, std::uint8_t* rdram, std::uint32_t model,
                                      std::uint32_t owner_object) {
    const SimulationSlice* slice = native_time::native_time_current_slice();
    NativeModelRecord* record = simulation.find(model);
    if (slice == nullptr || record == nullptr) {
        return;
    }
    const auto it = record->motion_owners.find(owner_object);
    if (it == record->motion_owners.end() || !entry_of_slice(it->second, *slice)) {
        return;
    }
    MotionOwnerEntry& entry = it->second;
    entry.key = read_motion_key(GuestMemory{rdram}, owner_object, entry.work_block);
    entry.offset = slice_end(*slice);
    entry.used = false;
}

native_time::SourceMotionSample native_model_source_sample(NativeModelSimulation& simulation, std::uint8_t* rdram,
                                                           std::uint32_t model, std::uint32_t owner_object,
                                                           std::uint32_t work_block,
                                                           const SourceSampleProducer& producer) {
    const MotionResult held =
        native_model_motion_owner(simulation, rdram, model, owner_object, work_block, [&](const MotionKey&) {
            native_time::SourceMotionSample made = producer();
            made.made_at = native_time::native_time_current_slice()->offset;
            return std::bit_cast<MotionResult>(made);
        });
    return std::bit_cast<native_time::SourceMotionSample>(held);
}

std::optional<native_time::SourceMotionSample> native_model_current_source_sample(NativeModelSimulation& simulation,
                                                                                  std::uint32_t model,
                                                                                  std::uint32_t owner_object) {
    const std::optional<MotionResult> entry = native_model_current_slice_entry(simulation, model, owner_object);
    if (!entry) {
        return std::nullopt;
    }
    return std::bit_cast<native_time::SourceMotionSample>(*entry);
}

bool native_model_birth_state(NativeModelSimulation& simulation, std::uint32_t model) {
    const NativeModelRecord* record = simulation.find(model);
    if (record == nullptr) {
        fail("Unknown native birth owner");
    }
    return record->born_natively;
}

void native_model_store_motion_record(NativeModelSimulation& simulation, std::uint32_t model,
                                      const NativeAnimationSnapshot& projection) {
    NativeModelRecord* record = simulation.find(model);
    if (record != nullptr && projection.animation_serial == record->animation_serial) {
        record->motion_slot = projection;
    }
}

void native_model_capture_actor(NativeModelSimulation& simulation, std::uint8_t* rdram, std::uint32_t model,
                                std::uint32_t address, std::uint32_t object) {
    native_model_check_rdram_range(address, kWordSize);
    native_model_check_rdram_range(object, kObjectSize);
    NativeModelRecord* record = simulation.find(model);
    if (simulation.frame_active || record == nullptr) {
        fail("Invalid captured actor owner");
    }
    const GuestMemory mem{rdram};
    const std::uint32_t work_block = mem.u32(object + kObjectWorkBlock);
    native_model_check_rdram_range(work_block, kWorkBlockSize);
    const game::section03::velm_object_work work{mem, work_block};
    const std::uint32_t actor_model = mem.u32(object + kObjectModel);
    const std::uint64_t serial = native_model_registration_serial(simulation, actor_model);
    if (mem.u32(object + kObjectLiveState) != 0 && serial != 0) {
        record->captured_actors[address] = CapturedActor{object, work_block, actor_model, serial};
    } else {
        record->captured_actors.erase(address);
    }
}

bool native_model_captured_actor_current(NativeModelSimulation& simulation, std::uint8_t* rdram, std::uint32_t model,
                                         std::uint32_t address, std::uint32_t object) {
    const NativeModelRecord* record = simulation.find(model);
    if (record == nullptr) {
        return false;
    }
    const auto it = record->captured_actors.find(address);
    if (it == record->captured_actors.end() || it->second.object != object) {
        return false;
    }
    native_model_check_rdram_range(object, kObjectSize);
    const GuestMemory mem{rdram};
    const CapturedActor& actor = it->second;
    return mem.u32(object + kObjectLiveState) != 0 && mem.u32(object + kObjectWorkBlock) == actor.work_block &&
           mem.u32(object + kObjectModel) == actor.model &&
           native_model_registration_serial(simulation, actor.model) == actor.registration_serial;
}

}  // namespace velm::native_model
