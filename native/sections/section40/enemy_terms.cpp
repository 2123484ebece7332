// Section 40's enemy terms: the kinds it covers, alone and beside other sections, the store rows
// its sites need, its turns by a recorded rate, its yaw and scale copies, and its terms of the
// stores no row states.

#include "../../src/enemies/enemy_section_home.h"
#include "../../src/enemies/enemy_term_steps.h"

#include "native/enemies/enemy_builders.h"
#include "native/enemies/enemy_stores.h"
#include "native/enemies/enemy_work_fields.h"

#include "game/section00/resource_manager.h"
#include "game/section40/addresses.h"
#include "game/section40/hook_sites.h"

#include <array>
#include <cmath>

namespace velm::native_enemy::section40_terms {

using namespace enemy_term_steps;

namespace site = game::section40::site;

constexpr std::uint32_t kRom = game::section40::kRomAddress;

// Its turns by the rate recorded for its work word, reversed or scaled by the overlay's double.
void after_rate(std::uint8_t* rdram, const EnemyActorIdentity& id, std::uint32_t pc, Equation& e) {
    if (pc != site::kTipTiltSite && pc != site::kTipLiftSite) {
        return;
    }
    if (const std::optional<Equation> source = current(rdram, id.work + work_value(4))) {
        const double c = pc == site::kTipTiltSite ? -1.0 : native_enemy_game_double(rdram, game::section40::kFallLift);
        e.rate = static_cast<double>(source->end) * c;
        e.amplitude2 = c * source->rate;
    }
}

// Where the heading just stored in the work block is copied into the yaw; where the ball's scale x
// is copied into its scale z, and into its scale y.
constexpr auto kYawCopySites = std::to_array<std::uint32_t>(
    {site::kSentinelYawSite, site::kRiseYawSite, site::kChargeYawSite, site::kLaunchYawSite});
constexpr auto kScaleZCopySites = std::to_array<std::uint32_t>({site::kBallScaleZSite});
constexpr auto kScaleYCopySites = std::to_array<std::uint32_t>({site::kBallScaleYSite});

// The swayed heading turns the shorter way; the pulsing speed, the falling charger's shrink and the
// ball's growth run in a line from the tick's start to the value stored.
bool store_terms(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    const GuestMemory mem{rdram};
    const float end = guest_fpr_s(ctx, 0);
    if (pc == site::kSwayHeadingSite) {
        record_turn(mem, game::section03::velm_object_work{mem, id.work}.heading.address(), end);
        return true;
    }
    std::uint32_t address = 0;
    if (pc == site::kPulseSpeedSite) {
        address = id.work;
    } else if (pc == site::kFallShrinkSite) {
        address = id.work + work_value(5);
    } else if (pc == site::kBallScaleXSite) {
        address = game::section00::velm_object_record{mem, id.object}.scale_x.address();
    } else {
        return false;
    }
    const float start = mem.f32(address);
    Equation e = fresh(address, 18, start, end);
    e.rate = static_cast<double>(end) - static_cast<double>(start);
    native_enemy_record_equation(e);
    return true;
}

constexpr auto kDirectKinds = std::to_array<CoveredKindRange>({{kRom, 290, 292}, {kRom, 321, 321}});
constexpr auto kSharedKinds = std::to_array<CoveredKindRange>({{kRom, 579, 579}});

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{.section = 40,
                                            .section_rom = kRom,
                                            .direct_kinds = kDirectKinds,
                                            .shared_kinds = kSharedKinds,
                                            .needed_store_rows = 16,
                                            .store_terms = store_terms,
                                            .yaw_copy_sites = kYawCopySites,
                                            .scale_z_copy_sites = kScaleZCopySites,
                                            .scale_y_copy_sites = kScaleYCopySites,
                                            .after_rate = after_rate};
    return kHome;
}

}  // namespace velm::native_enemy::section40_terms
