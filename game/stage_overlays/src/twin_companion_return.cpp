// The companions' return and solo role: the creature's rise sends both up and away; each is put
// high above the arena, comes down, waits for the creature's request 13 and hangs itself under it
// again. The companion that outlives the other plays its solo beside the creature.
#include "game/stage_overlays/twin_creature.h"
#include "twin_creature_steps.h"

using namespace game::stage_overlays;
using namespace game::stage_overlays::twin_steps;

namespace twin_return {

// The companion's work: its sub-state (+0x34), its frame counter or solo toggle (+0x36).
constexpr std::size_t kReturnStep = kStep;
constexpr std::size_t kReturnFrames = kSecond;
// The phases of the return; companion 1 has no pause, so its sub-states count from the climb.
enum ReturnPhase : std::int16_t { kPause = 0, kReturnClimb = 1, kDescent = 2, kWait = 3, kReattach = 4 };
constexpr std::int16_t kPauseFrames = 4;
constexpr float kReturnClimbStart = 10.0f;
constexpr float kClimbStep = 10.0f;
constexpr float kFastestClimb = 100.0f;
constexpr float kClimbPitch = 270.0f;
constexpr std::int16_t kReturnClimbFrames = 30;
constexpr float kReentryZ = -750.0f;
constexpr std::int16_t kReturnRequest = 13;
constexpr std::uint32_t kReturnAnimation = 13;
constexpr float kLiftFrame = 42.0f;
// 14.3 as the single the game loads.
constexpr float kLiftClimb = 14.3f;
constexpr std::int32_t kAttached = 1;

constexpr std::uint32_t kSoloAnimation = 14;
constexpr std::uint32_t kSoloSecondAnimation = 15;
constexpr float kSoloSpeed = 15.0f;
constexpr std::int16_t kParentSwingLeft = 7;
constexpr std::int16_t kParentSwingRight = 8;
constexpr std::uint32_t kSwingLeftAnimation = 17;
constexpr std::uint32_t kSwingRightAnimation = 18;

void copy_parent(const EnemyKind& k, std::uint32_t parent) {
    const velm_object_record p{k.mem(), parent};
    k.object.x = p.x;
    k.object.y = p.y;
    k.object.z = p.z;
    k.object.rotation_y = p.rotation_y;
}

// The phase of the sub-state: companion 1's sub-states start at the climb.
std::int16_t phase_of(const TwinCompanion& c, std::int16_t sub_state) {
    return static_cast<std::int16_t>(c.pauses_before_return ? sub_state : sub_state + 1);
}

}  // namespace twin_return

using namespace twin_return;

namespace game::stage_overlays {

void twin_companion_return(const TwinCreatureSection& s, std::uint32_t companion, std::uint8_t* rdram,
                           guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const TwinCompanion& c = s.companions[companion];
    const auto step = k.work.counter[kReturnStep];
    const auto frames = k.work.counter[kReturnFrames];
    const auto advance = [&] { step = static_cast<std::int16_t>(step + 1); };
    if (k.first_run()) {
        frames = 0;
        step = 0;
        if (!c.pauses_before_return) {
            k.work.vertical_speed = kReturnClimbStart;
            k.work.pitch = kClimbPitch;
        }
        if (s.return_stops) {
            k.work.speed = 0.0f;
        }
    }
    switch (phase_of(c, step)) {
        case kPause:
            frames = static_cast<std::int16_t>(frames + 1);
            if (frames > kPauseFrames) {
                k.work.vertical_speed = kReturnClimbStart;
                k.work.pitch = kClimbPitch;
                frames = 0;
                advance();
            }
            break;
        case kReturnClimb:
            if (k.work.vertical_speed < kFastestClimb) {
                k.work.vertical_speed = k.equation(c.climb_site, k.work.vertical_speed + kClimbStep);
            }
            frames = static_cast<std::int16_t>(frames + 1);
            if (frames >= kReturnClimbFrames) {
                k.object.rotation_y = 0.0f;
                k.object.x = 0.0f;
                k.object.y = c.reentry_height;
                k.object.z = kReentryZ;
                frames = 0;
                k.work.vertical_speed = 0.0f;
                advance();
            }
            break;
        case kDescent: {
            const float y = k.object.y;
            const float lowered = static_cast<float>(static_cast<double>(y) + static_cast<double>(c.descent_goal - y) *
                                                                                  k.constant(c.descent_factor));
            k.object.y = k.equation(c.descent_site, lowered);
            if (k.object.y <= c.arrival_limit) {
                k.object.y = c.arrival_height;
                advance();
            }
            break;
        }
        case kWait:
            if (const std::uint32_t parent = live_parent(k);
                parent != 0 && work_of(k.mem(), parent).counter[kAnimationRequest] == kReturnRequest) {
                set_animation(k, k.object.address(), kReturnAnimation);
                hold(k, k.object.address());
                advance();
            }
            break;
        case kReattach:
            if (c.reattach_frame_test != 0 &&
                k.frame_reached(kLiftFrame, frame_site(s.number, c.reattach_frame_test))) {
                k.work.vertical_speed = kLiftClimb;
                k.work.pitch = kClimbPitch;
            }
            if (k.animation_ended()) {
                if (c.reattach_frame_test != 0) {
                    k.work.vertical_speed = 0.0f;
                }
                // The attached state's set-up has run before: the flag stays set.
                k.object.state = kAttached;
                if (const std::uint32_t parent = live_parent(k); parent != 0) {
                    k.object.y = velm_object_record{k.mem(), parent}.y - c.depth;
                }
            }
            break;
        default:
            break;
    }
    k.set_vertical_velocity_from_pitch();
    k.set_velocity_from_heading();
}

void twin_companion_solo(const TwinCreatureSection& s, std::uint32_t companion, std::uint8_t* rdram,
                         guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const TwinCompanion& c = s.companions[companion];
    const auto step = k.work.counter[kReturnStep];
    const auto toggle = k.work.counter[kReturnFrames];
    if (k.first_run()) {
        step = 0;
        set_animation(k, k.object.address(), kSoloAnimation);
        if (c.solo_moves) {
            toggle = 0;
            k.work.speed = kSoloSpeed;
            if (const std::uint32_t parent = live_parent(k); parent != 0) {
                k.work.heading = work_of(k.mem(), parent).heading;
            }
        }
    }
    if (step < 2) {
        if (k.animation_ended()) {
            if (step == 0) {
                if (const std::uint32_t made = k.create_group_here(s.rise_object_list); made != 0) {
                    work_of(k.mem(), made).counter[kAnimationRequest] = c.solo_burst_animation;
                }
                set_animation(k, k.object.address(), kSoloSecondAnimation);
                if (c.solo_moves) {
                    k.work.speed = 0.0f;
                }
            }
            step = static_cast<std::int16_t>(step + 1);
        }
        hold(k, k.object.address());
    } else if (const std::uint32_t parent = live_parent(k); parent != 0) {
        if (c.solo_moves) {
            const std::int16_t parent_step = work_of(k.mem(), parent).counter[kStep];
            if (toggle == 0 && parent_step == kParentSwingLeft) {
                set_animation(k, k.object.address(), kSwingLeftAnimation);
                hold(k, k.object.address());
                toggle = 1;
            } else if (toggle == 1 && parent_step == kParentSwingRight) {
                set_animation(k, k.object.address(), kSwingRightAnimation);
                hold(k, k.object.address());
                toggle = 0;
            }
        }
        copy_parent(k, parent);
    }
    if (c.solo_moves) {
        k.set_velocity_from_heading();
    }
}

}  // namespace game::stage_overlays
