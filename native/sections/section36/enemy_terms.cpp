// Section 36's enemy terms: its mirrored pitch, the waves of its heading about its aim, of the
// hopper's squash, the gate's openings and the seeker's rise, the copies of its scales and angles,
// and the gravity step it makes itself.

#include "../../src/enemies/enemy_section_home.h"
#include "../../src/enemies/enemy_term_steps.h"

#include "game/section03/camera_arena.h"
#include "native/enemies/enemy_builders.h"
#include "native/enemies/enemy_work_fields.h"

#include "game/section00/resource_manager.h"
#include "game/section36/addresses.h"
#include "game/section36/creature_orbits.h"
#include "game/section36/hook_sites.h"
#include "game/section36/minions.h"
#include "game/section36/parts.h"
#include "game/section36/projectiles_and_effects.h"

#include <array>
#include <bit>
#include <optional>

namespace velm::native_enemy::section36_terms {

using namespace enemy_term_steps;

constexpr std::uint32_t kRom = game::section36::kRomAddress;

// The wave of the heading about its aim, 10 of its counter a tick.
constexpr std::uint32_t kWaveScale = game::section36::kSwayFactor;
// The kinds' waves: the halfword they step, the plain wave's equation kind, and the overlay's
// doubles of the squash, the gate's openings and the seeker's rise.
constexpr std::uint32_t kAngleCounter = 0x36;
constexpr std::uint32_t kPlainWave = 20;
using game::section36::kFirstOpening;
using game::section36::kRiseFactor;
using game::section36::kSecondOpening;
using game::section36::kSquashAmplitudeXZ;
using game::section36::kSquashAmplitudeY;
using game::section36::kSquashBase;
using game::section36::kSquashFactor;
// The record's fields the copies and waves store.
constexpr std::uint32_t kPositionX = game::section00::velm_object_record::kWorldPosition;
constexpr std::uint32_t kPositionZ = kPositionX + 8;
constexpr std::uint32_t kScaleX = 0x18;
constexpr std::uint32_t kScaleY = 0x1C;
constexpr std::uint32_t kScaleZ = 0x20;

// It mirrors its recorded pitch.
void mirrored_pitch(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id) {
    if (const std::optional<Equation> pitch =
            native_enemy_recorded_copy(rdram, static_cast<std::int32_t>(id.work + kWorkPitchOffset))) {
        Equation e = fresh(id.work + kWorkPitchOffset, 7, 0.0f, guest_fpr_s(ctx, 0));
        e.operand_a = shared(*pitch);
        record_evaluated(e);
    }
}

void counter_wave(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t counter,
                  double step, std::uint32_t scale, double amplitude, double bias, std::uint32_t kind,
                  std::uint32_t address) {
    record_counter_wave(rdram, ctx, id.work + counter, step, scale, amplitude, bias, kind, address);
}

// The same of the halfword at +0x36 (the squash, the gate's openings, the seeker's rise).
void counter_wave(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, double step,
                  std::uint32_t scale, double amplitude, double bias, std::uint32_t address) {
    counter_wave(rdram, ctx, id, kAngleCounter, step, scale, amplitude, bias, kPlainWave, address);
}

// The orbit at radius 600 about the origin: the angle at +0x36 steps by the orbit's direction,
// which state 7 keeps at +0x3E and the others at +0x38.
struct OrbitSites {
    std::uint32_t x;
    std::uint32_t z;
    std::uint32_t yaw;
    std::uint32_t pitch;
    std::uint32_t factor;
    std::uint32_t direction;
};
constexpr auto kOrbits = std::to_array<OrbitSites>({
    {game::section36::site::kOrbitAXSite, game::section36::site::kOrbitAZSite, game::section36::site::kOrbitAYawSite,
     game::section36::site::kOrbitAPitchSite, game::section36::kOrbitFactorA, 0x38},
    {game::section36::site::kOrbitBXSite, game::section36::site::kOrbitBZSite, game::section36::site::kOrbitBYawSite,
     game::section36::site::kOrbitBPitchSite, game::section36::kOrbitFactorB, 0x38},
    {game::section36::site::kOrbitCXSite, game::section36::site::kOrbitCZSite, game::section36::site::kOrbitCYawSite,
     game::section36::site::kOrbitCPitchSite, game::section36::kOrbitFactorC, 0x3E},
    {game::section36::site::kOrbitDXSite, game::section36::site::kOrbitDZSite, game::section36::site::kOrbitDYawSite,
     game::section36::site::kOrbitDPitchSite, game::section36::kOrbitFactorD, 0x38},
});
constexpr double kOrbitRadius = 600.0;

// The creature's orbits, its defeat's shudder and topple.
bool creature_terms(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    const GuestMemory mem{rdram};
    const float end = guest_fpr_s(ctx, 0);
    for (const OrbitSites& o : kOrbits) {
        const double step = static_cast<double>(mem.s16(id.work + o.direction));
        if (pc == o.x || pc == o.z) {
            counter_wave(rdram, ctx, id, kAngleCounter, step, o.factor, kOrbitRadius, 0.0, pc == o.x ? 20 : 21,
                         id.object + (pc == o.x ? kPositionX : kPositionZ));
            return true;
        }
        if (pc == o.yaw || pc == o.pitch) {
            record_turn(mem, pc == o.yaw ? id.object + kYawOffset : id.work + kWorkPitchOffset, end);
            return true;
        }
    }
    switch (pc) {
        case game::section36::site::kDefeatShudderSite:
            record_line(mem, id.object + kHeightOffset, end);
            return true;
        case game::section36::site::kDefeatToppleSite:
            record_turn(mem, id.object + kRotationXOffset, end);
            return true;
        default:
            return false;
    }
}

// The kinds' waves, each of its own halfword: the hopper's squash, the gate's two openings, the
// seeker's rise.
bool wave_terms(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    using namespace game::section36::site;
    const auto d = [rdram](std::uint32_t address) { return native_enemy_game_double(rdram, address); };
    switch (pc) {
        case kHopperSquashXSite:
            counter_wave(rdram, ctx, id, 20.0, kSquashFactor, d(kSquashAmplitudeXZ), d(kSquashBase),
                         id.object + kScaleX);
            return true;
        case kHopperSquashYSite:
            counter_wave(rdram, ctx, id, 20.0, kSquashFactor, d(kSquashAmplitudeY), d(kSquashBase),
                         id.object + kScaleY);
            return true;
        case kGateOpenXSite:
            counter_wave(rdram, ctx, id, 6.0, kFirstOpening, 1.0, 0.0, id.object + kScaleX);
            return true;
        case kGateReopenXSite:
            counter_wave(rdram, ctx, id, 6.0, kSecondOpening, 2.0, 0.0, id.object + kScaleX);
            return true;
        case kSeekerRiseHeightSite:
            counter_wave(rdram, ctx, id, 5.0, kRiseFactor, 300.0, -100.0, id.object + kHeightOffset);
            return true;
        default:
            return false;
    }
}

// The kinds' copies: the z and y scales that take the x scale, and the yaws and rotations that
// take the heading and the pitch.
bool copy_terms(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    using namespace game::section36::site;
    switch (pc) {
        case kHopperSquashZSite:
        case kGateOpenZSite:
        case kGateReopenZSite:
            record_copy_or_step(rdram, ctx, id.object + kScaleX, id.object + kScaleZ, false);
            return true;
        case kGateOpenYSite:
        case kGateReopenYSite:
            record_copy_or_step(rdram, ctx, id.object + kScaleX, id.object + kScaleY, false);
            return true;
        case kSwayYawSite:
        case kSwimmerYawSite:
        case kChargerYawSite:
        case kSeekerYawSite:
            record_copy_or_step(rdram, ctx, id.work + kWorkHeadingOffset, id.object + kYawOffset, true);
            return true;
        case kSwimmerRotationXSite:
            record_copy_or_step(rdram, ctx, id.work + kWorkPitchOffset, id.object + kRotationXOffset, true);
            return true;
        default:
            return false;
    }
}

bool store_terms(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    if (wave_terms(rdram, ctx, id, pc) || copy_terms(rdram, ctx, id, pc) || creature_terms(rdram, ctx, id, pc)) {
        return true;
    }
    switch (pc) {
        case game::section36::site::kSwimmerPitchSite:
            mirrored_pitch(rdram, ctx, id);
            return true;
        case game::section36::site::kLeapFallSite:
            note_own_gravity_step(rdram, ctx, id);
            return true;
        case game::section36::site::kSwayHeadingSite: {
            const float aim = GuestMemory{rdram}.f32(id.work + work_value(4));
            record_counter_wave(rdram, ctx, id.work + work_counter(0), 10.0, kWaveScale, 45.0, static_cast<double>(aim),
                                22, id.work + kWorkHeadingOffset);
            return true;
        }
        default:
            return false;
    }
}

constexpr auto kDirectKinds = std::to_array<CoveredKindRange>({{kRom, 435, 445}});

// Kind 441 rides its parent whole while in its first state.
bool rides_whole(std::uint32_t k, std::int32_t state, std::int16_t) { return k == 441 && state == 1; }

bool rider_kind(std::uint32_t k, std::int32_t, std::int16_t) { return k == 441; }

constexpr auto kMotions = std::to_array<EnemyRiderMotionRow>({{441, EnemyRiderMotion::pose}});

constexpr EnemySectionRiders kRiders{.follows_parent_state = rides_whole,
                                     .follows_all_axes = rider_kind,
                                     .writes_parent_rotation = rider_kind,
                                     .motions = kMotions};

// The main creature's (kind 435) state follows the phase the stage code keeps in the world's
// camera sub-mode word.
constexpr auto kSignatureWords =
    std::to_array<EnemySignatureWord>({{435, game::section03::camera::kMode13SubMode, true}});

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{.section = 36,
                                            .section_rom = kRom,
                                            .direct_kinds = kDirectKinds,
                                            .needed_store_rows = 35,
                                            .store_terms = store_terms,
                                            .riders = kRiders,
                                            .signature_words = kSignatureWords};
    return kHome;
}

}  // namespace velm::native_enemy::section36_terms
