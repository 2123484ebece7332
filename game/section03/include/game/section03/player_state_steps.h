#pragma once
// What the player's action states share: the records as the state routines reach them, the guard
// chain at the head of a control routine, the animation tests with their native frame hooks, the
// shapes of the preview hook's sites, and the small steps every family takes (the airborne bit,
// levelling the model, the fall that fixes a backward speed).

#include "game/section03/player_records.h"
#include "runtime/guest_context.h"
#include "runtime/guest_memory.h"

#include <cstdint>

namespace game::section03 {

// The player's game-data tables the entry routines read.
namespace player_tables {
constexpr std::uint32_t kFreeStates = 0x801FA39C;            // s8 per stick level: the free state
constexpr std::uint32_t kLocomotionAnimations = 0x801FA3A4;  // s8 per stick level 1-4
constexpr std::uint32_t kFootstepIntervals = 0x801FA6AA;     // u8 per state, ticks
}  // namespace player_tables

// The mode argument of the part API's flag setters.
constexpr std::uint32_t kPartFlagClear = 0;
constexpr std::uint32_t kPartFlagSet = 1;

// The guards a control routine runs before its own tests.
enum class PlayerGuards {
    kGround,  // contact guard (0), the mode test into flight, the event test
    kFlight,  // contact guard (0), the mode test out of flight, the event test
    kHit,     // contact guard (1) alone: a pending hit does not restart a hit state
};

// How a frame event test consults the native frame hooks.
enum class FrameTest {
    kStandard,
    kPreviewExcluded,  // no event while the preview runs the player's update
    kAlternate,        // the native hook's alternate event mode
    kReplayAware,      // as preview-excluded; during an action replay the exact comparison
};

// Voices of `velm_player_voice_table` and effect scripts of `velm_player_effect_scripts` the
// states start.
namespace player_voice {
constexpr std::uint32_t kJump = 0;
constexpr std::uint32_t kHit = 2;
constexpr std::uint32_t kPitFall = 3;
constexpr std::uint32_t kDefeat = 6;
constexpr std::uint32_t kFidget = 8;
constexpr std::uint32_t kBlastHit = 10;
}  // namespace player_voice
namespace player_effect {
constexpr std::uint32_t kPlain = 0;
constexpr std::uint32_t kHit = 1;
constexpr std::uint32_t kFidget = 2;
constexpr std::uint32_t kItemUse = 3;
constexpr std::uint32_t kTired = 4;
constexpr std::uint32_t kFidgetFirstCharacter = 5;
}  // namespace player_effect

// Values several state routines share: the stick's backwards level, the speed level of a player at
// rest, the landing sound, the flight speed that brakes, an animation argument that keeps the
// current one, the slow animation step, the flight stand's animation and a phase not yet begun.
constexpr std::int32_t kStickBackwards = 3;
constexpr std::uint32_t kRestingSpeedLevel = 0;
constexpr std::uint32_t kLandingSound = 204;
constexpr std::uint32_t kFlightSpeedBrake = 1;
constexpr std::int32_t kKeepAnimation = -1;
constexpr float kSlowAnimationStep = 1.0f;
constexpr std::int32_t kFlightStandAnimation = 8;
constexpr float kNoPhase = -1.0f;

// The first steps of most entry routines: the state word, the animation (held on its last frame
// or looping) and the effect script.
struct PlayerEntry {
    std::int32_t state;
    std::int32_t animation;
    bool held;
    std::uint32_t effect;
};

class PlayerStateSteps {
public:
    PlayerStateSteps(std::uint8_t* rdram, guest_context* ctx);

    velm_object_record object() const { return player_object(mem_); }
    velm_player_work_block work() const { return player_work(mem_); }
    velm_player_params params() const { return player_params(mem_); }
    section01::velm_character_record character() const { return player_character(mem_); }
    GuestMemory mem() const { return mem_; }
    std::int8_t health() const;
    std::int32_t current_character() const;
    std::int32_t current_item() const;

    // Entry steps.
    void enter(const PlayerEntry& entry) const;
    void set_state(std::int32_t state) const { object().state = state; }
    void set_animation(std::int32_t animation) const;
    void hold_animation() const;
    void start_effect(std::uint32_t script) const;
    void play_voice(std::uint32_t voice) const;
    // Slot 0 with parameter 1, then the slot's parameter 255: the states' one-shot sounds.
    void play_full_sound(std::uint32_t effect) const;
    void play_sound(std::uint32_t slot, std::uint32_t effect, std::uint32_t parameter) const;
    void set_sound_param(std::uint32_t slot, std::uint32_t value) const;
    void stop_sound(std::uint32_t slot) const;
    void rumble(std::uint32_t a, std::uint32_t b, std::uint32_t c) const;

    // The animation of part slot 0.
    float animation_time() const;
    float animation_length() const;
    void set_animation_time(float time) const;
    bool animation_paused() const;
    void set_animation_paused(std::uint32_t mode) const;
    bool animation_ended() const;
    bool frame_reached(float frame, std::uint32_t site, FrameTest form = FrameTest::kStandard) const;
    // How far through its cycle the animation is, and the new animation continued there on an
    // even frame: walking and flying cycles hand their phase on.
    float cycle_phase() const;
    void continue_cycle(float phase) const;

    bool airborne() const;
    void set_airborne() const;
    void clear_airborne() const;
    bool on_ground() const;
    bool touching() const;  // a head or ground contact
    // The probe flags through a value site of the preview hook, which may replace them.
    std::uint32_t probe_flags_at(std::uint32_t site) const;
    bool pressed(std::uint16_t buttons) const;
    bool held(std::uint16_t buttons) const;

    // True when a guard switched the player into another state.
    bool guards_switched(PlayerGuards guards) const;
    bool contact_guard_switched(std::uint32_t argument) const;
    bool item_use_started() const;

    std::int32_t preview(std::uint32_t site) const;
    bool preview_skips(std::uint32_t site) const { return preview(site) != 0; }
    // A value site: the value stands in the result register for the hook, which may replace it.
    std::uint32_t preview_value(std::uint32_t site, std::uint32_t value) const;

    float angle_add(float angle, float delta) const;
    void speed_approach(std::uint32_t level) const;
    void air_steer() const;
    void level_model() const;
    // A backward ground speed turns into a forward one with the heading turned round; the speed is
    // then kept as the take-off speed.
    void fix_speed() const;
    void fall_with_speed_fix() const;
    // Enters the fall and keeps the ground speed for the air steering.
    void fall_keeping_speed() const;
    // The take-off speed of a jump from the ground: -1.0 on a slide surface, else the ground speed.
    void set_jump_takeoff_speed() const;

private:
    std::uint8_t* rdram_;
    guest_context* ctx_;
    GuestMemory mem_;
};

}  // namespace game::section03
