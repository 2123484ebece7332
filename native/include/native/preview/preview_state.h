#pragma once
// The gameplay preview's process-wide state: the timeline it advances between two game ticks, the
// generation every record of one preview carries, the pass and family flags, the slice being run,
// the birth records by which objects born inside a tick age on their own grid, and the per-object
// scope holders. Game thread only, plain statics without locks: only one guest thread runs at a
// time.

#include "native/simulation_scope.h"
#include "native/simulation_slice.h"
#include "native/simulation_timeline.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace velm::native_preview {

using native_time::SimulationSlice;

inline constexpr std::uint32_t kProjectileSlots = 20;
inline constexpr std::uint32_t kWorldObjectSlots = 570;

// A host time with the sixtieths of a nanosecond that timeline units carry beyond it.
struct GameplayCommandTime {
    std::int64_t nanoseconds = 0;
    std::uint32_t remainder = 0;  // 0..59

    friend bool operator==(const GameplayCommandTime&, const GameplayCommandTime&) = default;
};

// A projectile slot's birth on the timeline; work, model, kind and serial tell whether the slot
// still holds the projectile it was taken for.
struct ProjectileBirthRecord {
    std::uint32_t work = 0;  // 0: empty
    std::uint32_t model = 0;
    std::int32_t kind = 0;
    std::uint64_t birth = 0;
    std::uint64_t serial = 0;

    friend bool operator==(const ProjectileBirthRecord&, const ProjectileBirthRecord&) = default;
};

struct ObjectBirthRecord {
    std::uint32_t work = 0;
    std::uint32_t model = 0;
    std::int32_t kind = 0;
    std::uint64_t birth = 0;  // 0: none
    std::uint64_t serial = 0;
    bool born = false;

    friend bool operator==(const ObjectBirthRecord&, const ObjectBirthRecord&) = default;
};

// An object an enemy spawned during its native update: it counts as born at the end of that tick.
struct EnemySpawnRecord {
    ObjectBirthRecord birth;
    std::uint64_t end_time = 0;
    std::uint64_t tick_length = 0;
    std::uint64_t generation = 0;
    bool valid = false;
};

// The kind-109 object that holds the player while the blocked word is 16.
struct HoldIdentity {
    std::uint32_t object = 0;
    std::uint32_t work = 0;
    std::uint32_t model = 0;
    std::uint64_t serial = 0;
    std::uint64_t generation = 0;
    bool valid = false;
};

// Set by the hook when a supported pickup ran in a slice that started its tick and was shorter
// than 60 units; the pickup's next scope in that tick sees its slice from the tick start.
struct PickupTickStartMark {
    std::uint32_t object = 0;
    std::uint32_t work = 0;
    std::uint32_t model = 0;
    std::uint64_t serial = 0;
    std::uint64_t generation = 0;
    std::uint64_t tick_index = 0;
    std::uint64_t duration = 0;
    std::uint64_t tick_length = 0;
    bool valid = false;
};

struct CharacterStateMark {
    std::uint32_t object = 0;
    std::uint32_t work = 0;
    std::uint32_t model = 0;
    std::uint64_t serial = 0;
    std::uint64_t tick_index = 0;
    std::uint64_t offset = 0;
    std::uint64_t tick_length = 0;
    std::int32_t state = 0;
    bool valid = false;
};

// An enemy held still at its turn in the first slice of a tick, which the tick's later slices skip.
struct HeldEnemyMark {
    std::uint32_t object = 0;
    std::uint32_t work = 0;
    std::uint32_t model = 0;
    std::uint64_t serial = 0;
    std::uint64_t generation = 0;
    std::uint64_t tick_index = 0;
    std::uint64_t tick_length = 0;
    bool valid = false;

    friend bool operator==(const HeldEnemyMark&, const HeldEnemyMark&) = default;
};

// The object gate's note of a pickup it let through in this preview.
struct PickupIdentityRecord {
    std::uint32_t object = 0;
    std::uint32_t work = 0;
    std::uint32_t model = 0;
    std::uint64_t serial = 0;
    std::uint64_t generation = 0;
    bool valid = false;
};

// A town character of kind 24 the hook holds in state 200 with its first-call byte set for the
// preview; the byte is cleared when the record ends.
struct Kind24HoldRecord {
    std::uint32_t object = 0;
    std::uint32_t work = 0;
    std::uint32_t model = 0;
    std::uint64_t serial = 0;
    std::uint64_t tick_index = 0;
    std::uint64_t tick_length = 0;
    bool valid = false;
};

// The yaw and heading of a kind-28 town character the hook wrote in place of the game's, with the
// special turn toward the player it proposed for the tick: once `hold` is set the tick has ended
// and the game's own decision runs on the proposal.
struct HeadingGuard {
    std::uint32_t object = 0;
    std::uint32_t work = 0;
    std::uint32_t model = 0;
    std::uint64_t serial = 0;
    std::uint32_t game_yaw = 0;  // the tick-start values
    std::uint32_t game_heading = 0;
    std::uint32_t written_yaw = 0;
    std::uint32_t written_heading = 0;
    std::uint8_t hold = 0;
    bool valid = false;
    std::uint64_t tick_index = 0;
    std::uint64_t tick_length = 0;
    // The town character's nine values as the proposal found them.
    std::array<std::int32_t, 9> values{};
    float yaw_turn = 0.0f;  // per tick
    float heading_turn = 0.0f;
    float turned_heading = 0.0f;
    float angle_to_player = 0.0f;
};

// A copy of the slice in which an area change was seen, for the running test during that slice.
struct AreaChangeLatch {
    SimulationSlice slice{};
    std::uint64_t generation = 0;
    bool valid = false;
};

struct ActorIdentity {
    std::uint32_t object = 0;
    std::uint32_t work = 0;
    std::uint32_t model = 0;
    std::uint64_t registration_serial = 0;
    std::uint64_t animation_serial = 0;
};

// The player (first) and the second actor as they stood at one instant.
struct ActorPairSnapshot {
    std::array<ActorIdentity, 2> actors{};
    std::array<std::array<float, 3>, 2> positions{};
    std::uint64_t generation = 0;
    bool valid = false;
};

// The player's projectiles as they stood before the probe-ahead's follow-up routine: a projectile
// it launched or replaced ages from the slice's start.
struct PlayerProbeSnapshot {
    std::array<ProjectileBirthRecord, kProjectileSlots> projectiles{};
    std::array<std::uint64_t, kProjectileSlots> birth_keys{};
    std::uint64_t generation = 0;
    bool pending = false;
};

// A suspension that hides the preview's own scope and a scope of the object's own time; either
// is open while engaged.
struct ObjectScopeHolder {
    std::optional<native_time::SubsystemSuspension> suspension;
    std::optional<native_time::ContinuousSimulationScope> scope;
};

struct GameplayPreviewState {
    std::shared_ptr<native_time::SimulationTimeline> timeline;  // empty: no preview runs
    std::uint64_t generation = 0;
    std::optional<std::uint64_t> publication;
    std::optional<GameplayCommandTime> published_command_time;
    std::int64_t last_time = 0;
    std::int64_t base_time = 0;
    // The game's ticks, which the session's wakes follow: the timeline completes no more than
    // `tick_bound` source ticks before the game runs its next, and between two it advances with
    // the host time from `tick_host_time`, when the game ran its last (or the preview began).
    std::uint64_t tick_bound = 0;
    std::int64_t tick_host_time = 0;

    bool player_pass = false;
    bool camera_pass = false;
    bool objects_pass = false;
    bool projectiles_pass = false;
    bool command_omits_offset = false;
    bool command_includes_duration = false;
    bool player_family = false;
    bool camera_family = false;
    bool objects_family = false;
    bool projectiles_family = false;
    bool projectile_init_pass = false;
    bool action_replay_pass = false;
    bool kind105_pass = false;
    bool kind105_routine_pass = false;

    std::optional<SimulationSlice> preview_slice;
    std::array<ProjectileBirthRecord, kProjectileSlots> projectile_births{};
    std::array<ObjectBirthRecord, kWorldObjectSlots> object_births{};
    std::array<EnemySpawnRecord, kWorldObjectSlots> enemy_spawns{};
    ActorPairSnapshot tick_start_actors;
    ActorPairSnapshot pre_action_actors;
    ObjectScopeHolder projectile_scope;
    ObjectScopeHolder object_scope;
    HoldIdentity hold;

    // Taken at the start of each slice: which projectile each slot held.
    std::array<std::uint32_t, kProjectileSlots> projectile_slice_works{};
    std::array<std::uint64_t, kProjectileSlots> projectile_slice_serials{};
    // The projectiles the hook registered while the projectile set-up ran in this slice: their
    // serials and work blocks.
    std::array<std::uint64_t, kProjectileSlots> projectile_adoption{};
    std::array<std::uint32_t, kProjectileSlots> projectile_adoption_works{};
    PlayerProbeSnapshot probe;

    std::array<PickupTickStartMark, kWorldObjectSlots> pickup_tick_marks{};
    std::array<CharacterStateMark, kWorldObjectSlots> character_marks{};
    std::array<PickupIdentityRecord, kWorldObjectSlots> pickup_identities{};
    std::array<HeldEnemyMark, kWorldObjectSlots> held_enemies{};
    std::array<Kind24HoldRecord, kWorldObjectSlots> kind24_holds{};
    std::array<HeadingGuard, kWorldObjectSlots> heading_guards{};
    std::array<std::uint8_t, kWorldObjectSlots> handled_in_slice{};
    std::uint8_t hook_mark = 0;
    AreaChangeLatch area_change_latch;
    // The world section's load generation of a scene in which the preview failed; it stays on the
    // game's own road until another scene is loaded.
    std::optional<std::uint64_t> dropped_scene;
};

GameplayPreviewState& preview_state();

// What the preview asks of the rest of the program, replaceable so a test can stand in for the
// session, the overlay tracking and the OS emulation's message delivery.
struct PreviewServices {
    bool (*session_runs_preview)();
    bool (*section_loaded)(std::uint32_t section_rom);
    std::uint64_t (*section_generation)(std::uint32_t section_rom);
    void (*deliver_messages)(std::uint8_t* rdram);
    void (*log)(std::string_view line);  // a line of velmarch3.log
};
PreviewServices& preview_services();
// The program's own services.
PreviewServices default_preview_services();

}  // namespace velm::native_preview
