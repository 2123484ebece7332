#pragma once
// The model animation simulation: a process-wide registry that shadows every live heap model of the
// game, so that native frames drawn between two game ticks, and native programs that run the game's
// update code in slices of a tick, see each animation at the right fraction of a tick. Everything
// here runs on the game's thread, which runs the translated code, the native frame build and the
// native programs alike; only the registry's first creation is guarded.

#include "native/simulation_slice.h"
#include "native/source_motion_sample.h"

#include "runtime/guest_context.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace velm::native_model {

using native_time::SimulationSlice;

// The model's flag byte (+0x7C).
inline constexpr std::uint8_t kModelHold = 0x01;
inline constexpr std::uint8_t kModelEnded = 0x02;
inline constexpr std::uint8_t kModelHidden = 0x04;
inline constexpr std::uint8_t kModelPaused = 0x08;
// Flags compared with a stored copy leave out the hidden bit, and where said the ended bit too.
inline constexpr std::uint8_t kFlagsButHidden = 0xFB;
inline constexpr std::uint8_t kFlagsButHiddenEnded = 0xF9;

struct NativeBoneEntry {
    std::uint32_t bone = 0;
    std::array<std::uint32_t, 9> transform{};  // bit patterns of the nine floats at bone +20
};

// How the game's own step moved a model in the last tick.
struct SourceTickObservation {
    struct Override {
        float time = 0.0f;
        float length = 0.0f;
        float speed = 0.0f;
        std::uint8_t flags = 0;
    };
    float time_before = 0.0f;
    float length = 0.0f;
    float speed = 0.0f;
    std::uint8_t flags = 0;
    std::uint8_t marker = 1;
    float time_after = 0.0f;
    std::uint64_t tick_counter = 0;
    std::uint32_t divider = 0;
    std::int64_t tick_clock = 0;
    std::uint32_t channel_array = 0;
    std::uint32_t header = 0;
    std::optional<Override> override_state;
};

struct LatchedAnimation {
    std::uint64_t animation_serial = 0;
    std::uint64_t tick_counter = 0;
    std::uint32_t channel_array = 0;
    std::uint32_t header = 0;
    float length = 0.0f;
    SimulationSlice slice{};
    bool has_slice = false;
};

struct FrameOverride {
    std::uint64_t animation_serial = 0;
    SimulationSlice slice{};
    float time = 0.0f;
};

// The in-slice advance of one animation: its time is a linear function of the simulated time since
// the epoch began, so that any cut of a tick into slices lands on the same times.
struct SliceAdvanceState {
    double current_time = 0.0;
    double epoch_time = 0.0;
    std::uint64_t elapsed = 0;
    std::uint64_t epoch_tick_length = 0;
    float epoch_speed = 0.0f;
    std::uint32_t time_word = 0;
    std::uint32_t channel_array = 0;
    std::uint32_t header = 0;
    float length = 0.0f;
    std::uint8_t flags = 0;
    std::optional<std::uint64_t> started_outside;
    std::optional<std::uint64_t> wrap_mark;
    std::int32_t wrap_direction = 0;
    std::optional<SimulationSlice> last_slice;
};

struct NativeAnimationSnapshot {
    std::uint64_t animation_serial = 0;
    double distance = 0.0;
    float time = 0.0f;
    std::uint64_t loop_count = 0;
    std::uint8_t flags = 0;  // filled by the projection to the end of the tick
};

// What the game's own path took over when a native program gave a model back.
struct HandoffState {
    std::uint8_t* rdram = nullptr;
    std::uint64_t animation_serial = 0;
    std::uint32_t time_word = 0;
    std::uint32_t channel_array = 0;
    std::uint32_t header = 0;
    std::uint8_t flags = 0;
    float time = 0.0f;  // advanced by the game's own steps afterwards
    float length = 0.0f;
    float speed = 0.0f;
    std::uint8_t handoff_flags = 0;
    std::uint8_t marker = 1;
    NativeAnimationSnapshot snapshot;
    float last_speed = 0.0f;
    bool settled = false;
};

struct AngleSample {
    std::uint64_t tick_index = 0;
    std::uint64_t tick_length = 0;
    std::uint64_t base_offset = 0;
    std::uint64_t last_offset = 0;
    float base_value = 0.0f;
    std::int32_t last_value = 0;
    double increment = 0.0;
    bool engaged = false;
};

struct ScalarObservation {
    std::uint64_t tick_index = 0;
    std::uint64_t tick_length = 0;
    std::uint64_t base_offset = 0;
    std::uint64_t last_offset = 0;
    float base_value = 0.0f;
    float last_value = 0.0f;
    std::optional<float> latched_increment;
};

inline constexpr std::size_t kMotionKeyWords = 11;
inline constexpr std::size_t kMotionResultBytes = 64;
using MotionKey = std::array<std::uint32_t, kMotionKeyWords>;
using MotionResult = std::array<std::uint8_t, kMotionResultBytes>;

struct MotionOwnerEntry {
    std::uint64_t tick_index = 0;
    std::uint64_t tick_length = 0;
    std::uint64_t offset = 0;
    std::uint64_t last_offset = 0;
    std::uint32_t work_block = 0;
    MotionResult motion{};
    MotionKey key{};
    bool used = false;
};

struct CapturedActor {
    std::uint32_t object = 0;
    std::uint32_t work_block = 0;
    std::uint32_t model = 0;
    std::uint64_t registration_serial = 0;
};

// (site id, target frame's bit pattern)
using EventKey = std::pair<std::uint64_t, std::uint32_t>;

struct EventCacheEntry {
    std::uint64_t advance_count = 0;
    SimulationSlice slice{};
    bool result = false;
};

struct NativeModelRecord {
    std::uint64_t started_serial = 0;
    std::uint64_t registration_serial = 0;
    std::uint64_t animation_serial = 0;
    std::vector<NativeBoneEntry> bones;
    std::optional<SourceTickObservation> tick_observation;
    std::optional<LatchedAnimation> latch;
    std::optional<FrameOverride> frame_override;
    std::optional<float> drawn_time;
    bool bones_saved = false;
    bool drawn_in_slice = false;
    bool born_natively = false;
    bool restarted_at_zero = false;
    std::optional<SliceAdvanceState> slice_advance;
    std::optional<HandoffState> handoff;
    std::optional<NativeAnimationSnapshot> motion_slot;
    bool periodic = false;
    std::map<EventKey, NativeAnimationSnapshot> crossings;
    std::optional<SimulationSlice> last_slice;
    std::optional<SimulationSlice> drained_slice;
    std::uint64_t owner_epoch = 0;
    std::uint64_t advance_count = 0;
    std::uint64_t loop_count = 0;
    double last_step_start = 0.0;
    double last_step_end = 0.0;
    double distance = 0.0;
    bool last_step_held = false;
    std::map<EventKey, EventCacheEntry> event_cache;
    std::unordered_map<std::uint32_t, ScalarObservation> scalar_observations;
    std::unordered_map<std::uint32_t, AngleSample> angle_samples;
    std::unordered_map<std::uint32_t, MotionOwnerEntry> motion_owners;
    std::unordered_map<std::uint32_t, CapturedActor> captured_actors;

    // The four maps of per-tick observations that every owner change empties.
    void clear_observation_maps();
};

struct NativeModelSimulation {
    std::uint64_t registration_counter = 0;
    std::uint64_t animation_counter = 0;
    std::unordered_map<std::uint32_t, NativeModelRecord> records;
    std::uint64_t tick_counter = 0;
    std::int64_t tick_clock = 0;
    std::uint32_t divider = 0;
    bool frame_active = false;
    std::uint32_t active_object = 0;
    std::uint64_t owner_epoch = 0;

    NativeModelRecord* find(std::uint32_t model);
};

NativeModelSimulation& native_model_simulation();

// --- Registry ---------------------------------------------------------------------------------

// Throws "Model animation address outside game RDRAM" unless [address, address + length) is a
// 4-aligned span inside the game's 8 MiB.
void native_model_check_rdram_range(std::uint32_t address, std::uint32_t length);
std::vector<NativeBoneEntry> native_model_read_bone_tree(std::uint8_t* rdram, std::uint32_t model);
// The model library's hook at one of its twelve sites, at steady-clock time `now`.
void native_model_animation_hook_at(std::uint8_t* rdram, guest_context* ctx, std::uint32_t site, std::int64_t now);
std::uint64_t native_model_registration_serial(NativeModelSimulation& simulation, std::uint32_t model);
std::uint64_t native_model_animation_serial(NativeModelSimulation& simulation, std::uint32_t model);
std::uint64_t native_model_started_animation_serial(NativeModelSimulation& simulation, std::uint32_t model);
void native_model_simulation_reset(NativeModelSimulation& simulation);
void native_model_begin_owner_epoch(NativeModelSimulation& simulation);
void native_model_set_periodic(NativeModelSimulation& simulation, std::uint32_t model, bool periodic);
std::uint32_t native_model_simulation_set_active_object(NativeModelSimulation& simulation, std::uint32_t object);
void native_model_restore_bones(std::uint8_t* rdram, NativeModelRecord& record);
void native_model_end_native_frame(std::uint8_t* rdram);

// --- Latch and slice advance ------------------------------------------------------------------

// The time of an epoch `elapsed` units after it began, snapped onto a loop boundary it lies within
// 2^-49 (relative) of.
double native_model_epoch_value(const SliceAdvanceState& advance, std::uint64_t elapsed);
void native_model_step_in_slice(std::uint8_t* rdram, std::uint32_t model, float speed);
// The game's per-tick step hook: true when the step ran in the open slice instead.
bool native_model_step_hook(std::uint8_t* rdram, guest_context* ctx);
NativeAnimationSnapshot native_model_animation_snapshot(NativeModelSimulation& simulation, std::uint8_t* rdram,
                                                        std::uint32_t model);
NativeAnimationSnapshot native_model_advance_animation(NativeModelSimulation& simulation, std::uint8_t* rdram,
                                                       std::uint32_t model, const SimulationSlice& slice);
void native_model_override_frame(NativeModelSimulation& simulation, std::uint8_t* rdram, std::uint32_t model,
                                 float frame);
struct ObservedStep {
    float time_before = 0.0f;
    float length = 0.0f;
    float speed = 0.0f;
    std::uint8_t flags = 0;
    std::uint32_t divider = 0;
};
std::optional<ObservedStep> native_model_observed_step(NativeModelSimulation& simulation, std::uint8_t* rdram,
                                                       std::uint32_t model);
// Alias: native_model_motion_sampled_this_tick, the preview hook's name for this test.
NativeModelRecord* native_model_wrapped_this_tick(NativeModelSimulation& simulation, std::uint32_t model);
void native_model_sample_animation(std::uint8_t* rdram, std::uint32_t model);
void native_model_sample_object_animation(std::uint8_t* rdram, std::uint32_t object, std::uint32_t skip);

// --- Native model frame -----------------------------------------------------------------------

void native_model_draw_frame(std::uint8_t* rdram, guest_context* ctx, std::int64_t clock, std::uint32_t bank);
void native_model_evaluate_frame(NativeModelSimulation& simulation, std::uint8_t* rdram, guest_context* ctx,
                                 std::int64_t clock, std::uint32_t bank);
bool native_model_morph_bank_check(std::uint8_t* rdram);
void native_model_fix_rotation_keys(std::uint8_t* rdram);

// --- Observations -----------------------------------------------------------------------------

float native_model_advance_short_angle(std::uint8_t* rdram, std::uint32_t model, std::uint32_t address,
                                       float increment);
float native_model_angle_sample(NativeModelSimulation& simulation, std::uint8_t* rdram, std::uint32_t model,
                                std::uint32_t address);
float native_model_latched_angle(std::uint8_t* rdram, std::uint32_t model, std::uint32_t address, float angle,
                                 float increment);
float native_model_scalar_update(NativeModelSimulation& simulation, std::uint8_t* rdram, std::uint32_t model,
                                 std::uint32_t address, float value, double increment);
bool native_model_scalar_positive(std::uint8_t* rdram, std::uint32_t model, std::uint32_t address, float value);
float native_model_scalar_preceding(std::uint8_t* rdram, std::uint32_t model, std::uint32_t address, float value,
                                    double increment);
using MotionOwnerCallback = std::function<MotionResult(const MotionKey&)>;
MotionResult native_model_motion_owner(NativeModelSimulation& simulation, std::uint8_t* rdram, std::uint32_t model,
                                       std::uint32_t owner_object, std::uint32_t work_block,
                                       const MotionOwnerCallback& owner);
std::optional<MotionResult> native_model_current_slice_entry(NativeModelSimulation& simulation, std::uint32_t model,
                                                             std::uint32_t owner_object);
void native_model_commit_motion_owner(NativeModelSimulation& simulation, std::uint8_t* rdram, std::uint32_t model,
                                      std::uint32_t owner_object);
// A shot's source sample kept as its motion owner's record: the held one while the shot continues
// from its last commit in the same tick, else the producer's, stamped with the slice's offset.
using SourceSampleProducer = std::function<native_time::SourceMotionSample()>;
native_time::SourceMotionSample native_model_source_sample(NativeModelSimulation& simulation, std::uint8_t* rdram,
                                                           std::uint32_t model, std::uint32_t owner_object,
                                                           std::uint32_t work_block,
                                                           const SourceSampleProducer& producer);
// The sample the current slice took from native_model_source_sample, if any.
std::optional<native_time::SourceMotionSample> native_model_current_source_sample(NativeModelSimulation& simulation,
                                                                                  std::uint32_t model,
                                                                                  std::uint32_t owner_object);
inline constexpr auto& native_model_commit_source_sample = native_model_commit_motion_owner;
bool native_model_birth_state(NativeModelSimulation& simulation, std::uint32_t model);
void native_model_store_motion_record(NativeModelSimulation& simulation, std::uint32_t model,
                                      const NativeAnimationSnapshot& projection);
void native_model_capture_actor(NativeModelSimulation& simulation, std::uint8_t* rdram, std::uint32_t model,
                                std::uint32_t address, std::uint32_t object);
bool native_model_captured_actor_current(NativeModelSimulation& simulation, std::uint8_t* rdram, std::uint32_t model,
                                         std::uint32_t address, std::uint32_t object);
// The preview's name of the same test: whether the captured actor still holds.
inline constexpr auto& native_model_captured_actor_holds = native_model_captured_actor_current;

// --- Animation events -------------------------------------------------------------------------

struct EventCandidate {
    std::uint64_t limit = 0;
    std::uint64_t tick_length = 0;
};
// The owner's answer for a model: the speed it will drive its animation with, empty when not its own.
using ModelOwnerSpeed = std::function<std::optional<float>(std::uint32_t model)>;
std::uint64_t native_model_next_event_time(NativeModelSimulation& simulation, std::uint8_t* rdram,
                                           const EventCandidate& candidate, const ModelOwnerSpeed& owner);
std::uint64_t native_model_animation_event_boundary(NativeModelSimulation& simulation, std::uint8_t* rdram,
                                                    const EventCandidate& candidate, std::uint32_t model, float target,
                                                    float frames_per_tick);
bool native_model_animation_event_reached(std::uint8_t* rdram, std::uint32_t model, float frame, float target,
                                          std::uint64_t site, bool alternate);

// --- Owners -----------------------------------------------------------------------------------

void native_model_acquire_owners(NativeModelSimulation& simulation, std::uint8_t* rdram, const ModelOwnerSpeed& owner,
                                 bool reset);
void native_model_handoff_to_game(NativeModelSimulation& simulation, std::uint8_t* rdram);
void native_model_handoff_clock(NativeModelSimulation& simulation, std::uint8_t* rdram, std::int64_t clock);
bool native_model_handoff_matches(std::uint8_t* rdram, std::uint32_t model, const NativeModelRecord& record);
bool native_model_has_native_frame(std::uint8_t* rdram, std::uint32_t model);
bool native_model_handoff_frame_reached(NativeModelSimulation& simulation, std::uint8_t* rdram, std::uint32_t model,
                                        float frame, float target);
std::optional<std::uint8_t> native_model_handoff_flags(NativeModelSimulation& simulation, std::uint8_t* rdram,
                                                       std::uint32_t model);

// Fills the native-hook slots of the model library, the event tests, the animation latches, the
// owners' angles and scalars, the input samples and the frame bracket, and installs the minigame
// recording's model services.
void install_model_simulation_hooks();
// The minigame recording's model services (native/minigame_store.h): the registration serials and
// the animation times of the model simulation's models.
void install_minigame_model_services();

}  // namespace velm::native_model
