// Kinds 272 and 273, the hanging chain.
#include "game/section05/hanging_chain.h"

#include "game/section00/math.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_motion.h"
#include "game/section05/addresses.h"
#include "game/section05/hook_sites.h"
#include "runtime/guest_arith.h"

#include <algorithm>

using namespace game::section05;
using namespace game::stage_overlays;

namespace hanging_chain {

namespace fn3 = game::section03::fn;

constexpr float kDropRadius = 400.0f;
constexpr float kLeaveRadius = 600.0f;
constexpr std::uint32_t kDropSound = 254;
constexpr float kLinkLength = 40.0f;
constexpr float kBounceLength = 30.0f;
constexpr float kSettleLength = 20.0f;
constexpr std::int16_t kArcStep = 15;
constexpr std::int16_t kFirstArcEnd = 90;
constexpr std::int16_t kSecondArcStart = 180;
constexpr std::int16_t kSecondArcEnd = 360;
constexpr std::int16_t kThirdArcStart = 540;
constexpr std::int16_t kThirdArcEnd = 720;
constexpr float kPhaseStep = 10.0f;
constexpr std::int16_t kFirstAmplitude = 10;
constexpr std::int16_t kAmplitudeStep = 5;
constexpr std::int16_t kLastAmplitude = 45;
constexpr float kFirstReturnFactor = 0.01f;
constexpr float kHomeRollWithin = 10.0f;
constexpr float kHomeRollFrom = 350.0f;
constexpr float kDownJump = 15.0f;
constexpr float kDownGravity = 3.0f;
constexpr float kDownSpin = 30.0f;
constexpr float kHeadLanding = -120.0f;
// Segments flying apart.
constexpr std::int32_t kSpreadTurn = 110;
constexpr float kSpreadSpeed = 5.0f;
constexpr float kFirstHop = 9.0f;
constexpr float kHopGravity = 3.0f;
constexpr float kLastHop = 6.0f;
constexpr float kLastHopGravity = 2.0f;
constexpr std::uint32_t kSpreadGuardMode = 3;
constexpr float kSpreadGuardRadius = 30.0f;
constexpr float kSegmentLanding = -40.0f;
// The register the game's code holds the way home's positions in at their stores.
constexpr std::uint32_t kReturnRegister = 4;

// The phases of state 2, kept in its state-entered byte.
enum Phase : std::uint8_t { kDropping = 1, kSwinging = 2 };
enum Return : std::int16_t { kStaying = 0, kReturning = 1 };

// The head's fields.
struct Head {
    explicit Head(const EnemyKind& k)
        : leaving(k.work.counter[0]),
          arc(k.work.counter[1]),
          phase(k.work.counter[2]),
          amplitude(k.work.counter[3]),
          segments(k.work.counter[8]),
          first_arc_end(k.work.value_float[4]),
          second_arc_end(k.work.value_float[5]),
          return_factor(k.work.value_float[6]),
          swing(k.work.value_float[7]) {}
    GuestField<std::int16_t> leaving;
    GuestField<std::int16_t> arc;
    GuestField<std::int16_t> phase;
    GuestField<std::int16_t> amplitude;
    GuestField<std::int16_t> segments;
    GuestField<float> first_arc_end;
    GuestField<float> second_arc_end;
    GuestField<float> return_factor;
    GuestField<float> swing;
};

struct Home {
    float x;
    float y;
    float z;
};

Home home_of(const game::section03::velm_object_work& work) {
    return {static_cast<float>(work.home_x), static_cast<float>(work.home_y), static_cast<float>(work.home_z)};
}

// The child slots a segment count can name: a count a patched spawn point raises past the child
// list is held to it, so no segment is written outside the head's work block.
std::int32_t segment_slots(std::int16_t segments) {
    return segments < 0 ? 0 : std::min<std::int32_t>(segments, game::section03::velm_object_work::kLinks);
}

float sine(const EnemyKind& k, float x) { return k.sin(x); }
float cosine(const EnemyKind& k, float x) { return k.call().f12(x).call_at(game::section00::fn::velm_cosf).f0(); }
// An angle scaled by one of the overlay's doubles, rounded to float for the sine.
float scaled(const EnemyKind& k, float angle, std::uint32_t scale) {
    return static_cast<float>(static_cast<double>(angle) * k.constant(scale));
}

// The pool record a link names, or 0 where the slot names no object of the pool with a work block.
std::uint32_t linked_record(const EnemyKind& k, std::int16_t slot) {
    const std::uint32_t record = EnemyKind::pool_record(slot);
    return record == 0 || game::section00::velm_object_record{k.mem(), record}.work == 0 ? 0 : record;
}

void drop(const EnemyKind& k, const Head& h, const Home& home) {
    const std::int16_t a = static_cast<std::int16_t>(h.arc + kArcStep);
    h.arc = a;
    const float n = static_cast<float>(h.segments);
    const float angle = static_cast<float>(a);
    if (a < kFirstArcEnd + 1) {
        k.object.y = k.equation(site::kChainDropHeightSite,
                                home.y - kLinkLength * n * sine(k, scaled(k, angle, kChainDropScale)));
        if (a == kFirstArcEnd) {
            h.arc = kSecondArcStart;
            h.first_arc_end = k.object.y;
        }
    } else if (a < kSecondArcEnd + 1) {
        k.object.y = k.equation(site::kChainBounceHeightSite,
                                h.first_arc_end - kBounceLength * n * sine(k, scaled(k, angle, kChainBounceScale)));
        if (a == kSecondArcEnd) {
            h.arc = kThirdArcStart;
            h.second_arc_end = k.object.y;
        }
    } else if (a < kThirdArcEnd + 1) {
        k.object.y = k.equation(site::kChainSettleHeightSite,
                                h.second_arc_end - kSettleLength * n * sine(k, scaled(k, angle, kChainSettleScale)));
        if (a > kThirdArcEnd - 1) {
            k.work.first_call = kSwinging;
        }
    }
}

void swing(const EnemyKind& k, const Head& h, const Home& home) {
    const float theta =
        k.equation(site::kChainSwingAngleSite,
                   static_cast<float>(h.amplitude) * sine(k, scaled(k, static_cast<float>(h.phase), kChainSwingScale)));
    h.swing = theta;
    h.phase = static_cast<std::int16_t>(guest_trunc_w(k.wrap(static_cast<float>(h.phase), kPhaseStep)));
    if (h.phase % 180 == 0 && h.amplitude < kLastAmplitude) {
        h.amplitude = static_cast<std::int16_t>(h.amplitude + kAmplitudeStep);
    }
    k.object.rotation_z = k.equation(site::kChainSwingRollSite,
                                     static_cast<float>(static_cast<double>(-theta) * k.constant(kChainRollScale)));
    k.object.x = home.x;
    k.object.y = home.y;
    k.object.z = home.z;
    const float length = kLinkLength * static_cast<float>(h.segments);
    const float reach = sine(k, scaled(k, theta, kChainAngleScale));
    const float yaw = scaled(k, k.object.rotation_y, kChainAngleScale);
    k.object.x = k.equation(site::kChainSwingXSite, home.x - cosine(k, yaw) * length * reach);
    k.object.z = k.equation(site::kChainSwingZSite, home.z + sine(k, yaw) * length * reach);
    k.object.y =
        k.equation(site::kChainSwingHeightSite, home.y - length * cosine(k, scaled(k, theta, kChainAngleScale)));
}

// Eases the head home by the growing factor; true once it stands there, level, and waits again.
void return_home(const EnemyKind& k, const Head& h, const Home& home) {
    if (h.return_factor < 1.0f) {
        h.return_factor =
            k.equation(site::kChainReturnFactorSite,
                       static_cast<float>(static_cast<double>(h.return_factor) * k.constant(kChainReturnGrowth)));
    } else {
        h.return_factor = 1.0f;
    }
    const float f = h.return_factor;
    k.object.x = equation_in(k, site::kChainReturnXSite, kReturnRegister, k.object.x + (home.x - k.object.x) * f);
    k.object.y = equation_in(k, site::kChainReturnHeightSite, kReturnRegister, k.object.y + (home.y - k.object.y) * f);
    k.object.z = equation_in(k, site::kChainReturnZSite, kReturnRegister, k.object.z + (home.z - k.object.z) * f);
    const float roll = k.object.rotation_z;
    if (h.return_factor >= 1.0f && (roll <= kHomeRollWithin || roll >= kHomeRollFrom)) {
        k.object.x = home.x;
        k.object.y = home.y;
        k.object.z = home.z;
        k.object.rotation_z = 0.0f;
        k.object.state = kChainWait;
        // The segments exist already: the wait skips its set-up.
        k.work.first_call = 1;
    }
}

}  // namespace hanging_chain

void velm_s5_kind272_contact(std::uint8_t* rdram, guest_context* ctx) {
    using namespace hanging_chain;
    const EnemyKind k{rdram, ctx};
    const Head h{k};
    const std::int32_t code = k.contact_code();
    if (code == kContactHit) {
        // A hit on a segment does not make the head flash.
        k.flash_on_body_hit();
    } else if (code == kContactLastHitPoint) {
        k.end_by_contact(kStateDefeated);
        for (h.leaving = 0; h.leaving < segment_slots(h.segments);
             h.leaving = static_cast<std::int16_t>(h.leaving + 1)) {
            if (const std::uint32_t linked = linked_record(k, k.work.child[h.leaving])) {
                const game::section00::velm_object_record segment{k.mem(), linked};
                const game::section03::velm_object_work work{k.mem(), segment.work};
                segment.state = kStateDefeated;
                work.first_call = 0;
                work.hit_flash = 0;
            }
        }
    }
}

void velm_s5_kind272_state1(std::uint8_t* rdram, guest_context* ctx) {
    using namespace hanging_chain;
    const EnemyKind k{rdram, ctx};
    const Head h{k};
    if (k.first_run()) {
        k.work.speed = 0.0f;
        k.work.vertical_speed = 0.0f;
        for (h.leaving = 0; h.leaving < segment_slots(h.segments);
             h.leaving = static_cast<std::int16_t>(h.leaving + 1)) {
            const std::uint32_t made = k.call()
                                           .arg(k.object.address())
                                           .arg(static_cast<std::uint32_t>(h.leaving))
                                           .arg(kChainSegmentList)
                                           .arg_float_bits(k.object.x)
                                           .arg_float_bits(k.object.y)
                                           .arg_float_bits(k.object.z)
                                           .arg_float_bits(0.0f)
                                           .call_at(fn3::velm_object_create_child)
                                           .v0();
            if (made != 0) {
                const game::section00::velm_object_record segment{k.mem(), made};
                const game::section03::velm_object_work work{k.mem(), segment.work};
                work.counter[0] = h.leaving;
                work.counter[8] = h.segments;
            }
        }
    }
    k.set_vertical_velocity_from_pitch();
    k.set_velocity_from_heading();
    if (k.player_within_flat(kDropRadius)) {
        k.enter(kChainSwing);
    }
}

void velm_s5_kind272_state2(std::uint8_t* rdram, guest_context* ctx) {
    using namespace hanging_chain;
    const EnemyKind k{rdram, ctx};
    const Head h{k};
    const Home home = home_of(k.work);
    if (k.first_run()) {
        h.second_arc_end = 0.0f;
        h.first_arc_end = 0.0f;
        h.return_factor = kFirstReturnFactor;
        k.object.rotation_x = 0.0f;
        h.phase = 0;
        h.arc = 0;
        h.leaving = kStaying;
        h.amplitude = kFirstAmplitude;
        play_slot0_sound(k, kDropSound, 1);
    }
    if (k.work.first_call == kDropping) {
        drop(k, h, home);
    } else if (k.work.first_call == kSwinging) {
        swing(k, h, home);
    }
    if (!k.player_within(kLeaveRadius)) {
        h.leaving = kReturning;
    }
    k.object.rotation_z = k.equation(site::kChainRollWrapSite, k.wrap(k.object.rotation_z, 0.0f));
    if (h.leaving == kReturning) {
        return_home(k, h, home);
    }
}

void velm_s5_kind272_state10(std::uint8_t* rdram, guest_context* ctx) {
    using namespace hanging_chain;
    const EnemyKind k{rdram, ctx};
    const Head h{k};
    if (k.first_run()) {
        h.leaving = 0;
        k.object.rotation_z = 0.0f;
        k.object.rotation_x = 0.0f;
        k.stop();
        set_vertical_motion(k, kDownJump, kDownGravity);
        for (h.arc = 0; h.arc < segment_slots(h.segments); h.arc = static_cast<std::int16_t>(h.arc + 1)) {
            if (k.work.child[h.arc] != -1) {
                k.call()
                    .arg(k.object.address())
                    .arg(static_cast<std::uint32_t>(h.arc))
                    .call_at(fn3::velm_object_detach_child);
            }
        }
    }
    k.object.rotation_y = k.equation(site::kChainDownYawSite, k.wrap(k.object.rotation_y, kDownSpin));
    if (fall_and_land(k, kHeadLanding, 0.0f) == 1) {
        k.destroy();
    }
}

void velm_s5_kind272_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s5_kind272_behaviour, kRomAddress, velm_s5_kind272_behaviour)) {
        return;
    }
    run_state_routine(k, {{kChainWait, velm_s5_kind272_state1},
                          {kChainSwing, velm_s5_kind272_state2},
                          {kStateDefeated, velm_s5_kind272_state10}});
}

void velm_s5_kind273_state1(std::uint8_t* rdram, guest_context* ctx) {
    using namespace hanging_chain;
    const EnemyKind k{rdram, ctx};
    const std::uint32_t linked = linked_record(k, k.work.parent);
    if (linked == 0) {
        return;
    }
    const game::section00::velm_object_record head{k.mem(), linked};
    const Home home = home_of(game::section03::velm_object_work{k.mem(), head.work});
    const double k1 = k.constant(kChainSpacingK1);
    const double k2 = k.constant(kChainSpacingK2);
    const double i = static_cast<double>(k.work.counter[0]);
    const double n = static_cast<double>(k.work.counter[8]);
    k.object.x = home.x;
    k.object.y = home.y;
    k.object.z = home.z;
    const float dy = home.y - head.y;
    k.object.y = static_cast<float>(static_cast<double>(home.y) - (i * k2) * (static_cast<double>(dy) / (n + i * k1)));
    const std::int16_t m = static_cast<std::int16_t>(k.work.counter[8] - k.work.counter[0]);
    k.work.counter[1] = m;
    const double md = static_cast<double>(m);
    const float dx = home.x - head.x;
    k.object.x =
        static_cast<float>(static_cast<double>(home.x) + (md * k2) * (static_cast<double>(dx) / (n + md * k1)));
    k.object.x = k.object.x - dx;
    const float dz = home.z - head.z;
    k.object.z =
        static_cast<float>(static_cast<double>(home.z) + (md * k2) * (static_cast<double>(dz) / (n + md * k1)));
    k.object.z = k.object.z - dz;
}

void velm_s5_kind273_state10(std::uint8_t* rdram, guest_context* ctx) {
    using namespace hanging_chain;
    const EnemyKind k{rdram, ctx};
    const GuestField<std::int16_t> hops = k.work.counter[1];
    const GuestField<std::int16_t> rise = k.work.counter[2];
    if (k.first_run()) {
        hops = 0;
        rise = 0;
        const float spread = k.wrap(k.work.heading, static_cast<float>(kSpreadTurn * k.work.counter[0]));
        k.work.heading = k.wrap(spread, 0.0f);
        k.work.speed = kSpreadSpeed;
        k.stop();
        set_vertical_motion(k, kFirstHop, kHopGravity);
    }
    k.set_velocity_from_heading();
    rise = static_cast<std::int16_t>(guest_trunc_w(k.work.velocity_y));
    k.move_blocked(kSpreadGuardMode, kSpreadGuardRadius, {0.0f, 0.0f, 0.0f});
    k.work.velocity_y = static_cast<float>(rise);
    if (fall_and_land(k, kSegmentLanding, 0.0f) != 1) {
        return;
    }
    if (hops == 0) {
        set_vertical_motion(k, kFirstHop, kHopGravity);
        hops = 1;
    } else if (hops == 1) {
        set_vertical_motion(k, kLastHop, kLastHopGravity);
        hops = 2;
    } else {
        k.destroy();
    }
}

void velm_s5_kind273_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s5_kind273_behaviour, kRomAddress, velm_s5_kind273_behaviour)) {
        return;
    }
    run_state_routine(k, {{kChainWait, velm_s5_kind273_state1}, {kStateDefeated, velm_s5_kind273_state10}});
}
