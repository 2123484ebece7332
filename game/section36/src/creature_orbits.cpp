// The creature's orbit phases: one course, four members that differ in their lap steps, their
// spawn condition and spawn, their turn and the end of their pause.
#include "game/section36/creature_orbits.h"

#include "creature_steps.h"
#include "game/section00/math.h"
#include "game/section00/object_parts.h"
#include "game/section00/random_angles.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_orientation.h"
#include "game/section03/object_update.h"
#include "game/section36/functions.h"
#include "game/section36/hook_sites.h"

using namespace game::section36;
using namespace game::stage_overlays;

namespace game::section36::creature_orbits {

namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

constexpr float kRadius = 600.0f;
constexpr std::int16_t kLapFrames = 90;
constexpr float kOrbitSway = 3.0f;
constexpr float kRiseSway = 10.0f;
constexpr float kRisePitch = 270.0f;
constexpr float kRisenHeight = 700.0f;
constexpr float kPitchStep = 10.0f;
constexpr float kFacingOrigin = 180.0f;
constexpr std::int16_t kPauseFrames = 10;
constexpr float kMinionsBelow = 90.0f;
constexpr float kShotsBelow = 100.0f;
constexpr std::uint32_t kSpawnSound = 238;
constexpr std::uint32_t kRiseSpawnSound = 250;
constexpr std::uint32_t kFanSound = 218;
constexpr std::int16_t kLowHitPoints = 5;
constexpr float kSeekerSide = 300.0f;
constexpr float kSeekerDepth = -100.0f;
constexpr std::int16_t kFirstVolley = 1;
constexpr std::int16_t kSecondVolley = 11;
constexpr std::int16_t kMinionEntries = kLastMinionEntry - kFirstMinionEntry + 1;

enum OrbitPhase : std::int16_t { kOrbiting = 0, kSpawning = 1, kPausing = 2 };
enum Member { kA, kB, kC, kD };

// What tells the members apart besides their own steps.
struct Orbit {
    Member member;
    std::uint32_t factor;
    std::uint32_t x_site;
    std::uint32_t z_site;
    std::uint32_t yaw_site;
    std::uint32_t pitch_site;
};

constexpr Orbit kOrbitA{
    kA, kOrbitFactorA, site::kOrbitAXSite, site::kOrbitAZSite, site::kOrbitAYawSite, site::kOrbitAPitchSite};
constexpr Orbit kOrbitB{
    kB, kOrbitFactorB, site::kOrbitBXSite, site::kOrbitBZSite, site::kOrbitBYawSite, site::kOrbitBPitchSite};
constexpr Orbit kOrbitC{
    kC, kOrbitFactorC, site::kOrbitCXSite, site::kOrbitCZSite, site::kOrbitCYawSite, site::kOrbitCPitchSite};
constexpr Orbit kOrbitD{
    kD, kOrbitFactorD, site::kOrbitDXSite, site::kOrbitDZSite, site::kOrbitDYawSite, site::kOrbitDPitchSite};

// The member's orbit direction: state 7 keeps it where the others keep their volley counter.
const GuestField<std::int16_t>& direction_of(const Creature& c, const Orbit& o) {
    return o.member == kC ? c.w.flag : c.w.direction;
}

bool minion_free(const Creature& c, std::uint32_t entry) { return c.w.child[entry] == game::section03::kNoSlot; }

std::int16_t free_minions(const Creature& c) {
    std::int16_t n = 0;
    for (std::uint32_t i = kFirstMinionEntry; i <= kLastMinionEntry; ++i) {
        n = static_cast<std::int16_t>(n + (minion_free(c, i) ? 1 : 0));
    }
    return n;
}

float wrap(const Creature& c, float angle, float step) { return c.k.wrap(angle, step); }

// Minion `entry` made from `list` below the creature, or at `at`, facing `yaw`, and taken out of
// the creature's group: the minion's record, 0 when none was made.
std::uint32_t create_minion(const Creature& c, std::uint32_t entry, std::uint32_t list, FramePoint at, float yaw) {
    const std::uint32_t minion = c.k.call()
                                     .arg(c.k.object.address())
                                     .arg(entry)
                                     .arg(list)
                                     .arg_float_bits(at.x)
                                     .arg_float_bits(at.y)
                                     .arg_float_bits(at.z)
                                     .arg_float_bits(yaw)
                                     .call_at(fn3::velm_object_create_child)
                                     .v0();
    return minion;
}

void leave_group(const Creature& c, std::uint32_t minion) {
    c.k.call().arg(minion).call_at(fn3::velm_object_leave_group);
}

FramePoint below(const Creature& c, float depth) { return {c.k.object.x, c.k.object.y - depth, c.k.object.z}; }

void spawn_a(const Creature& c) {
    c.k.play_sound(kSpawnSound);
    std::int32_t spawned = 0;
    for (std::uint32_t i = kFirstMinionEntry; i <= kLastMinionEntry; ++i) {
        if (!minion_free(c, i)) {
            continue;
        }
        float offset;
        if (c.w.tally == kMinionEntries) {
            const auto n = static_cast<std::int32_t>(i);
            offset = static_cast<float>(n < 6 ? 110 - 20 * n : 20 * n - 190);
        } else {
            const std::int32_t k = ++spawned;
            if (k > 2) {
                break;
            }
            offset = k == 1 ? 30.0f : -30.0f;
        }
        const float yaw = wrap(c, c.k.object.rotation_y, offset);
        if (const std::uint32_t minion = create_minion(c, i, kMinionListA, below(c, kMinionsBelow), yaw); minion != 0) {
            leave_group(c, minion);
        }
    }
}

void spawn_b(const Creature& c) {
    c.k.play_sound(kSpawnSound);
    c.k.play_sound(kRiseSpawnSound);
    std::int32_t spawned = 0;
    for (std::uint32_t i = kFirstMinionEntry; i <= kLastMinionEntry; ++i) {
        if (!minion_free(c, i)) {
            continue;
        }
        const std::int32_t k = ++spawned;
        if (k >= 5) {
            break;
        }
        const float offset = k < 3 ? 30.0f : -30.0f;
        const float pitch = c.k.object.rotation_x;
        const EnemyKind::AxisTurn turns[2] = {{c.k.object.rotation_y, {0.0f, 1.0f, 0.0f}}, {pitch, {1.0f, 0.0f, 0.0f}}};
        const FramePoint at = c.k.point_through(turns, 2, below(c, kMinionsBelow), {0.0f, 0.0f, 0.0f});
        const float yaw = wrap(c, c.k.object.rotation_y, offset);
        if (const std::uint32_t minion = create_minion(c, i, kMinionListB, at, yaw); minion != 0) {
            velm_object_record{c.k.mem(), minion}.rotation_x = (k & 1) != 0 ? wrap(c, pitch, 20.0f) : pitch;
            leave_group(c, minion);
        }
    }
}

// One volley of state 7 each frame of its spawning; the second volley ends the spawning only on
// meeting a third free entry.
void spawn_c(const Creature& c) {
    const auto volley = static_cast<std::int16_t>(c.w.direction + 1);
    c.w.direction = volley;
    if (volley != kFirstVolley && volley != kSecondVolley) {
        return;
    }
    c.k.play_sound(kSpawnSound);
    const float spread = volley == kFirstVolley ? 60.0f : 20.0f;
    std::int32_t spawned = 0;
    for (std::uint32_t i = kFirstMinionEntry; i <= kLastMinionEntry; ++i) {
        if (!minion_free(c, i)) {
            continue;
        }
        const std::int32_t k = ++spawned;
        if (k >= 3) {
            if (volley == kSecondVolley) {
                c.w.phase = kPausing;
            }
            break;
        }
        const float yaw = wrap(c, c.k.object.rotation_y, k == 1 ? spread : -spread);
        if (const std::uint32_t minion = create_minion(c, i, kMinionListC, below(c, kMinionsBelow), yaw); minion != 0) {
            leave_group(c, minion);
        }
    }
}

void spawn_d(const Creature& c) {
    if (c.w.tally < 4) {
        c.w.phase = kPausing;
        c.w.tally = kPauseFrames;
        return;
    }
    c.k.play_sound(kSpawnSound);
    const std::uint32_t list = c.w.flag != 0 ? kMinionListC : kMinionListA;
    std::int32_t spawned = 0;
    for (std::uint32_t i = kFirstMinionEntry; i <= kLastMinionEntry; ++i) {
        if (!minion_free(c, i)) {
            continue;
        }
        float yaw;
        if (c.w.tally == kMinionEntries) {
            yaw = wrap(c, wrap(c, c.k.object.rotation_y, -70.0f),
                       static_cast<float>(20 * static_cast<std::int32_t>(i) - 40));
        } else {
            if (spawned == 4) {
                break;
            }
            yaw = wrap(c, wrap(c, c.k.object.rotation_y, -60.0f), static_cast<float>(40 * spawned));
        }
        ++spawned;
        if (const std::uint32_t minion = create_minion(c, i, list, below(c, kMinionsBelow), yaw); minion != 0) {
            leave_group(c, minion);
        }
    }
    c.w.phase = kPausing;
    c.w.tally = 0;
    c.w.flag = static_cast<std::int16_t>(c.w.flag == 0 ? 1 : 0);
}

// Five shots fanned 30 degrees apart about the creature's facing, each aimed up or down at the
// player.
void fire_fan(const Creature& c) {
    c.k.play_sound(kFanSound);
    for (std::int32_t j = 0; j < 5; ++j) {
        const float yaw = wrap(c, wrap(c, c.k.object.rotation_y, -60.0f), static_cast<float>(30 * j));
        if (const std::uint32_t shot = c.k.create_group(kShotList, below(c, kShotsBelow), yaw); shot != 0) {
            const float pitch = c.k.call().arg(shot).call_at(fn3::velm_object_pitch_to_player).f0();
            velm_object_record{c.k.mem(), shot}.rotation_x = pitch;
        }
    }
}

void turn(const Creature& c, const Orbit& o) {
    const GuestField<std::int16_t>& direction = direction_of(c, o);
    if (o.member == kB) {
        const GuestMemory mem = c.k.mem();
        const float d = c.k.call()
                            .f12(mem.f32(game::section03::kPlayerCopyX) - c.k.object.x)
                            .f14(mem.f32(game::section03::kPlayerCopyZ) - c.k.object.z)
                            .call_at(fn0::velm_atan2_deg360)
                            .f0();
        const float r = wrap(c, c.k.object.rotation_y, -d);
        direction = static_cast<std::int16_t>(r < 180.0f ? -1 : 1);
        return;
    }
    if (static_cast<std::uint32_t>(static_cast<std::int32_t>(c.w.count) - 90) < 181u) {
        direction = static_cast<std::int16_t>(-direction);
    }
}

// True when the message routine asked for the next stage: the creature holds still for it.
bool stage_requested(const Creature& c, const Orbit& o) {
    if (c.w.stage_request != 1) {
        return false;
    }
    c.w.vertical_velocity = 0.0f;
    c.w.sway_amount = 0.0f;
    c.k.enter(kStageChange);
    if (o.member == kB) {
        c.set_axis_order(2, 1, 0);
    }
    return true;
}

void release_seeker(const Creature& c) {
    if (c.k.call().call_at(fn3::velm_game_byte_15_get).v0() != 1 || c.w.lap_frames != 0) {
        return;
    }
    const float x = c.k.random_below(2) != 0 ? kSeekerSide : -kSeekerSide;
    const float z = c.k.random_below(2) != 0 ? kSeekerSide : -kSeekerSide;
    c.k.create_group(kSeekerList, {x, kSeekerDepth, z}, 0.0f);
}

// The member's steps before the orbit's; false when the frame ends there.
bool lap_steps(const Creature& c, const Orbit& o) {
    switch (o.member) {
        case kA:
            return !stage_requested(c, o);
        case kB:
            if (c.w.flag == 0) {
                c.w.sway_amount = kRiseSway;
                c.w.pitch = kRisePitch;
                if (c.k.object.y > kRisenHeight) {
                    c.w.flag = 1;
                }
            } else {
                c.w.sway_amount = kOrbitSway;
            }
            return !stage_requested(c, o);
        case kC:
            if (stage_requested(c, o)) {
                return false;
            }
            release_seeker(c);
            return true;
        case kD:
            return true;
    }
    return true;
}

bool spawn_condition(const Creature& c, const Orbit& o, std::int16_t n) {
    switch (o.member) {
        case kA:
            return n >= 2;
        case kD:
            return n >= 4 || c.w.hit_points < kLowHitPoints;
        default:
            return n >= 4;
    }
}

void play_follower(const Creature& c, std::uint32_t part, std::uint32_t animation) {
    c.k.start_animation(part, animation);
    c.k.call().arg(part).arg(0u).arg(1u).call_at(fn0::velm_object_part_set_anim_hold);
}

// The lap's end: the spawn begins with the follower's animation when enough entries are free.
void end_lap(const Creature& c, const Orbit& o) {
    const std::int16_t n = free_minions(c);
    if (!spawn_condition(c, o, n)) {
        turn(c, o);
        c.w.lap_frames = 0;
        return;
    }
    if (o.member != kC) {
        c.w.tally = n;
    }
    const std::uint32_t part = c.follower();
    if (part != 0 || o.member == kB || o.member == kC) {
        c.w.sway_amount = 0.0f;
    }
    if (part != 0) {
        play_follower(c, part, 0);
        c.w.phase = kSpawning;
    }
}

// False when the frame ends inside the lap.
bool lap(const Creature& c, const Orbit& o) {
    if (!lap_steps(c, o)) {
        return false;
    }
    if (o.member != kB) {
        c.w.sway_amount = kOrbitSway;
    }
    const GuestField<std::int16_t>& direction = direction_of(c, o);
    c.w.count =
        static_cast<std::int16_t>(wrap(c, static_cast<float>(c.w.count.get()), static_cast<float>(direction.get())));
    const double factor = c.k.constant(o.factor);
    const float sx = c.k.sin(static_cast<float>(static_cast<double>(c.w.count.get()) * factor));
    c.k.object.x = c.k.equation(o.x_site, kRadius * sx);
    const float cz =
        c.k.call().f12(static_cast<float>(static_cast<double>(c.w.count.get()) * factor)).call_at(fn0::velm_cosf).f0();
    c.k.object.z = c.k.equation(o.z_site, kRadius * cz);
    c.w.lap_frames = static_cast<std::int16_t>(c.w.lap_frames + 1);
    if (c.w.lap_frames == kLapFrames) {
        end_lap(c, o);
    }
    return true;
}

bool follower_animation_ended(const Creature& c, std::uint32_t part) {
    const std::uint32_t ended = c.k.call().arg(part).arg(0u).call_at(fn0::velm_object_part_anim_ended).v0();
    NativeHookSite site{c.k.context()};
    site.a0 = velm_object_record{c.k.mem(), part}.part_handle(0);
    site.v0 = ended;
    velm_native_sample_model_animation(c.k.rdram(), c.k.context());
    return site.v0 != 0;
}

void spawn(const Creature& c, const Orbit& o) {
    switch (o.member) {
        case kA:
            spawn_a(c);
            c.w.phase = kPausing;
            c.w.tally = 0;
            break;
        case kB:
            spawn_b(c);
            c.w.phase = kPausing;
            c.w.tally = 0;
            break;
        case kC:
            spawn_c(c);
            break;
        case kD:
            spawn_d(c);
            break;
    }
}

void pause(const Creature& c, const Orbit& o) {
    c.w.tally = static_cast<std::int16_t>(c.w.tally + 1);
    if (c.w.tally < kPauseFrames) {
        return;
    }
    if (o.member == kD && c.w.hit_points < kLowHitPoints) {
        fire_fan(c);
    }
    const std::uint32_t part = c.follower();
    if (part == 0) {
        return;
    }
    play_follower(c, part, 1);
    c.w.phase = kOrbiting;
    c.w.lap_frames = 0;
    c.w.tally = 0;
    if (o.member == kC) {
        c.w.direction = 0;
    }
    turn(c, o);
}

void orbit(const Orbit& o, std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const Creature c{k};
    if (k.first_run()) {
        c.w.tally = 0;
        c.w.lap_frames = 0;
        c.w.phase = kOrbiting;
        switch (o.member) {
            case kA:
                c.w.count = 0;
                c.set_immune(0);
                break;
            case kB:
            case kD:
                c.w.flag = 0;
                break;
            case kC:
                c.w.direction = 0;
                break;
        }
        direction_of(c, o) = static_cast<std::int16_t>(k.random_below(2) != 0 ? 1 : -1);
    }
    if (c.w.lap_frames < kLapFrames && !lap(c, o)) {
        return;
    }
    if (c.w.phase == kSpawning) {
        if (const std::uint32_t part = c.follower(); part != 0 && follower_animation_ended(c, part)) {
            spawn(c, o);
        }
    }
    if (c.w.phase == kPausing) {
        pause(c, o);
    }
    k.object.rotation_y = k.equation(o.yaw_site, wrap(c, static_cast<float>(c.w.count.get()), kFacingOrigin));
    if (c.w.sway_amount != 0.0f && (o.member != kB || c.w.flag == 1)) {
        c.w.pitch = k.equation(o.pitch_site, wrap(c, c.w.pitch, kPitchStep));
    }
    k.set_vertical_velocity_from_pitch();
}

}  // namespace game::section36::creature_orbits

void velm_s36_creature_orbit_a(std::uint8_t* rdram, guest_context* ctx) {
    game::section36::creature_orbits::orbit(game::section36::creature_orbits::kOrbitA, rdram, ctx);
}

void velm_s36_creature_orbit_b(std::uint8_t* rdram, guest_context* ctx) {
    game::section36::creature_orbits::orbit(game::section36::creature_orbits::kOrbitB, rdram, ctx);
}

void velm_s36_creature_orbit_c(std::uint8_t* rdram, guest_context* ctx) {
    game::section36::creature_orbits::orbit(game::section36::creature_orbits::kOrbitC, rdram, ctx);
}

void velm_s36_creature_orbit_d(std::uint8_t* rdram, guest_context* ctx) {
    game::section36::creature_orbits::orbit(game::section36::creature_orbits::kOrbitD, rdram, ctx);
}
