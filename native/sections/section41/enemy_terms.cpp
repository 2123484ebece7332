// Section 41's enemy terms: the kinds it covers, alone and beside other sections, the store rows
// its sites need, the sites where a latched turn stands in for the heading, and its turns that
// follow a recorded line.

#include "../../src/enemies/enemy_section_home.h"
#include "../../src/enemies/enemy_term_steps.h"
#include "native/enemies/enemy_stores.h"
#include "native/enemies/enemy_work_fields.h"

#include "game/section41/addresses.h"
#include "game/section41/hook_sites.h"

#include <algorithm>
#include <array>

namespace velm::native_enemy::section41_terms {

using namespace enemy_term_steps;

constexpr std::uint32_t kRom = game::section41::kRomAddress;

// Where a turn toward the player latched in one call stands in for the heading its routines store
// into the yaw.
constexpr auto kLatchedTurnSites =
    std::to_array<std::uint32_t>({game::section41::site::kChaserYawSite, game::section41::site::kShooterRollYawSite,
                                  game::section41::site::kAimYawSite, game::section41::site::kSpinYawSite});

// It changes the value before the turn's rate follows it.
void before_rate(std::uint8_t* rdram, const EnemyActorIdentity& id, std::uint32_t pc, Equation& e) {
    namespace site = game::section41::site;
    if (pc != site::kChaserRollSite && pc != site::kShooterRollSite && pc != site::kAimRollSite) {
        return;
    }
    const std::optional<Equation> source = current(rdram, id.work + (pc == site::kAimRollSite ? 88 : 0));
    if (source && source->kind == 18) {
        const double s =
            pc == site::kShooterRollSite && GuestMemory{rdram}.s16(id.work + work_counter(1)) != 0 ? -1.0 : 1.0;
        e.amplitude2 = s * source->rate;
    }
    if (pc == site::kAimRollSite && e.end == 360.0f) {
        e.end = 0.0f;
    }
}

// Where the chain segment copies its scale x into its scale y, and into its scale z.
constexpr auto kScaleYCopySites = std::to_array<std::uint32_t>(
    {game::section41::site::kSegmentGrowYSite, game::section41::site::kSegmentShrinkYSite});
constexpr auto kScaleZCopySites = std::to_array<std::uint32_t>(
    {game::section41::site::kSegmentGrowZSite, game::section41::site::kSegmentShrinkZSite});

// The chain segment's part scale, a quarter less each tick of its shrink and never below 0.1: a
// ramp from the tick's start to the value before the floor, held at the floor.
bool store_terms(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    if (id.kind != 373 || pc != game::section41::site::kSegmentPartScaleSite) {
        return false;
    }
    constexpr float kFloor = 0.1f;
    const std::uint32_t address = id.work + work_value(8);
    const float start = GuestMemory{rdram}.f32(address);
    const float value = guest_fpr_s(ctx, 0);
    Equation e = fresh(address, 27, start, value);
    e.phase = static_cast<double>(start);
    e.rate = static_cast<double>(value) - static_cast<double>(start);
    e.lower_clamp = static_cast<double>(kFloor);
    e.upper_clamp = std::max(static_cast<double>(kFloor), static_cast<double>(start));
    native_enemy_record_equation(e);
    return true;
}

// The rows of its per-section kinds' sites: a line of a work word, and the sizes it approaches,
// the scale z and y following the scale x.
constexpr auto kSiteRows = std::to_array<EnemySiteRow>({
    {kRom, game::section41::site::kScaleAwaySite, 0x58, kEnemySiteWork, 18, 0, 0, 0.0, 0},
    {kRom, game::section41::site::kStruckScaleXSite, 0x18, kEnemySiteObject, 25, 0, game::section41::kStruckBlend, 1.8,
     0},
    {kRom, game::section41::site::kStruckScaleZSite, 0x20, kEnemySiteObject, 25, 0, 0, 0.0, 0x18},
    {kRom, game::section41::site::kStruckScaleYSite, 0x1C, kEnemySiteObject, 25, 0, 0, 0.0, 0x18},
});

constexpr auto kDirectKinds = std::to_array<CoveredKindRange>({{kRom, 274, 276}, {kRom, 370, 373}});
constexpr auto kSharedKinds = std::to_array<CoveredKindRange>({{kRom, 511, 511}, {kRom, 538, 539}, {kRom, 580, 581}});

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{.section = 41,
                                            .section_rom = kRom,
                                            .direct_kinds = kDirectKinds,
                                            .shared_kinds = kSharedKinds,
                                            .needed_store_rows = 16,
                                            .store_terms = store_terms,
                                            .latched_turn_sites = kLatchedTurnSites,
                                            .scale_z_copy_sites = kScaleZCopySites,
                                            .scale_y_copy_sites = kScaleYCopySites,
                                            .before_rate = before_rate,
                                            .site_rows = kSiteRows};
    return kHome;
}

}  // namespace velm::native_enemy::section41_terms
