// Section 35's enemy terms: the bounce of its height, the waves of its shot's weave and its
// risers' swings, the copies of the remains' scales, of the riser attack's facing and of the spray
// particle's heading and pitch, and the gravity step it makes itself.

#include "../../src/enemies/enemy_section_home.h"
#include "../../src/enemies/enemy_term_steps.h"

#include "native/enemies/enemy_builders.h"
#include "native/enemies/enemy_work_fields.h"

#include "game/section35/addresses.h"
#include "game/section35/hook_sites.h"
#include "game/section35/risers_and_markers.h"
#include "game/section35/shots_and_effects.h"

#include <array>

namespace velm::native_enemy::section35_terms {

using namespace enemy_term_steps;

constexpr std::uint32_t kRom = game::section35::kRomAddress;

// The bounce, 30 of its counter a tick, shrinking by one a tick.
void bounce(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id) {
    const GuestMemory mem{rdram};
    Equation e = fresh(id.object + kHeightOffset, 8, 0.0f, guest_fpr_s(ctx, 2));
    e.rate = 30.0;
    e.phase = counter(mem, id.work, 52) - 30.0;
    e.bias = -50.0;
    e.amplitude = static_cast<double>(mem.f32(id.work + work_value(4)) + 1.0f);
    e.amplitude2 = -1.0;
    e.scale = native_enemy_game_double(rdram, game::section35::riser_doubles::kBobAngleScale);
    record_evaluated(e);
}

// The waves of its halfword counters: the shot's weave about its base heading, the risers' rise
// and sink.
constexpr std::uint32_t kFirstCounter = 0x34;
constexpr std::uint32_t kSecondCounter = 0x36;
constexpr std::uint32_t kBaseHeading = 0x58;
constexpr double kWeaveReach = 40.0;
constexpr double kRiserTravel = 250.0;
constexpr std::uint32_t kWeaveScale = game::section35::shot_doubles::kWeaveScale;
// The record's scales.
constexpr std::uint32_t kScaleX = 0x18;
constexpr std::uint32_t kScaleY = 0x1C;
constexpr std::uint32_t kScaleZ = 0x20;

// The shot's weave, the risers' swings, the remains' scales that take the x scale, the riser
// attack's facing and the particle's yaw that take the heading, the particle's rotation x that
// takes its pitch.
bool wave_and_copy_terms(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    const GuestMemory mem{rdram};
    using namespace game::section35::site;
    switch (pc) {
        case kShotHeadingSite:
            record_counter_wave(rdram, ctx, id.work + kFirstCounter,
                                static_cast<double>(mem.s16(id.work + kSecondCounter)), kWeaveScale, kWeaveReach,
                                static_cast<double>(mem.f32(id.work + kBaseHeading)), 22, id.work + kWorkHeadingOffset);
            return true;
        case kRiserRiseHeightSite:
            // The rise stores the sine's part into the height first, so the wave or its line
            // starts where the tick began, not at the word the hook finds.
            record_counter_wave(rdram, ctx, id.work + kFirstCounter, 9.0, game::section35::kRiseAngleScale,
                                kRiserTravel, -kRiserTravel, 20, id.object + kHeightOffset);
            return true;
        case kRiserSinkHeightSite:
            record_counter_wave(rdram, ctx, id.work + kFirstCounter, 5.0, game::section35::kSinkAngleScale,
                                -kRiserTravel, 0.0, 20, id.object + kHeightOffset);
            return true;
        case kRemainsScaleZSite:
            record_copy_or_step(rdram, ctx, id.object + kScaleX, id.object + kScaleZ, false);
            return true;
        case kRemainsScaleYSite:
            record_copy_or_step(rdram, ctx, id.object + kScaleX, id.object + kScaleY, false);
            return true;
        case kRiserAttackFacingSite:
        case kSprayYawSite:
            record_copy_or_step(rdram, ctx, id.work + kWorkHeadingOffset, id.object + kYawOffset, true);
            return true;
        case kSprayRotationXSite:
            record_copy_or_step(rdram, ctx, id.work + kWorkPitchOffset, id.object + kRotationXOffset, true);
            return true;
        default:
            return false;
    }
}

bool store_terms(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    if (wave_and_copy_terms(rdram, ctx, id, pc)) {
        return true;
    }
    switch (pc) {
        case game::section35::site::kMarkerBobHeightSite:
            bounce(rdram, ctx, id);
            return true;
        case game::section35::site::kMarkerLeapFallSite:
            note_own_gravity_step(rdram, ctx, id);
            return true;
        default:
            return false;
    }
}

constexpr auto kDirectKinds = std::to_array<CoveredKindRange>({{kRom, 428, 434}});

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{.section = 35,
                                            .section_rom = kRom,
                                            .direct_kinds = kDirectKinds,
                                            .needed_store_rows = 17,
                                            .store_terms = store_terms};
    return kHome;
}

}  // namespace velm::native_enemy::section35_terms
