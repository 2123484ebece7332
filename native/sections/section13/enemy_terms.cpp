// Section 13's enemy terms: the kinds it covers, alone and beside other sections, the store rows
// its sites need, the scale z and y its kinds copy from the scale x, the held shot's yaw that
// follows its heading, the shots' turns toward the player and the held shot's growth.

#include "../../src/enemies/enemy_section_home.h"
#include "../../src/enemies/enemy_term_steps.h"
#include "native/enemies/enemy_stores.h"

#include "game/section13/addresses.h"
#include "game/section13/hook_sites.h"
#include "native/enemies/enemy_work_fields.h"

#include <array>

namespace velm::native_enemy::section13_terms {

using namespace enemy_term_steps;
namespace site = game::section13::site;

constexpr std::uint32_t kRom = game::section13::kRomAddress;

// Where the trap's and the straight shot's scale x goes into the scale z, and into the scale y.
constexpr auto kScaleZCopySites =
    std::to_array<std::uint32_t>({site::kTrapShrinkZSite, site::kStraightGrowZSite, site::kStraightApproachZSite});
constexpr auto kScaleYCopySites =
    std::to_array<std::uint32_t>({site::kTrapShrinkYSite, site::kStraightGrowYSite, site::kStraightApproachYSite});
// Where the held shot's yaw takes the heading it has just turned.
constexpr auto kYawCopySites = std::to_array<std::uint32_t>({site::kHomingYawSite});

// The shots' heading and pitch turned toward the player and folded, turns the shorter way; the
// held shot's growth, a line from the tick's start.
bool store_terms(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    const GuestMemory mem{rdram};
    const float end = guest_fpr_s(ctx, 0);
    switch (pc) {
        case site::kStraightPitchSite:
        case site::kStraightFoldedPitchSite:
        case site::kHomingPitchSite:
        case site::kHomingFoldedPitchSite:
            record_turn(mem, id.work + kWorkPitchOffset, end);
            return true;
        case site::kHomingHeadingSite:
            record_turn(mem, id.work + kWorkHeadingOffset, end);
            return true;
        case site::kHeldGrowSite: {
            constexpr std::uint32_t kScaleOffset = work_value(4);
            Equation e = fresh(id.work + kScaleOffset, 18, mem.f32(id.work + kScaleOffset), end);
            e.rate = static_cast<double>(end) - static_cast<double>(e.start);
            native_enemy_record_equation(e);
            return true;
        }
        default:
            return false;
    }
}

// The vanishing objects' scales, lines.
constexpr auto kSiteRows = std::to_array<EnemySiteRow>({
    {kRom, site::kKind493ShrinkSite, 0x58, kEnemySiteWork, 18, 0, 0, 0.0, 0},
    {kRom, site::kKind494ShrinkSite, 0x58, kEnemySiteWork, 18, 0, 0, 0.0, 0},
});

constexpr auto kDirectKinds = std::to_array<CoveredKindRange>({{kRom, 326, 329}});

constexpr auto kSharedKinds = std::to_array<CoveredKindRange>({{kRom, 493, 494}});

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{.section = 13,
                                            .section_rom = kRom,
                                            .direct_kinds = kDirectKinds,
                                            .shared_kinds = kSharedKinds,
                                            .needed_store_rows = 8,
                                            .store_terms = store_terms,
                                            .yaw_copy_sites = kYawCopySites,
                                            .scale_z_copy_sites = kScaleZCopySites,
                                            .scale_y_copy_sites = kScaleYCopySites,
                                            .site_rows = kSiteRows};
    return kHome;
}

}  // namespace velm::native_enemy::section13_terms
