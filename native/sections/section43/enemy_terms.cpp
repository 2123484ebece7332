// Section 43's enemy terms: the bounce of kinds 395 and 397, turning over every tick of its
// counter; the swallowed wanderer's and the mouth's approaches by the overlay's doubles; the puff's
// growth; and the copies of a scale and of the grazer's heading.

#include "../../src/enemies/enemy_section_home.h"
#include "../../src/enemies/enemy_term_steps.h"

#include "native/enemies/enemy_builders.h"
#include "native/enemies/enemy_stores.h"

#include "game/section00/resource_manager.h"
#include "game/section03/object_pool.h"
#include "game/section43/addresses.h"
#include "game/section43/hook_sites.h"

#include <array>

namespace velm::native_enemy::section43_terms {

using namespace enemy_term_steps;

namespace site = game::section43::site;
using game::section00::velm_object_record;
using game::section03::velm_object_work;

constexpr std::uint32_t kRom = game::section43::kRomAddress;

// A value at `address` approaching `target` by the fraction at the overlay's double `fraction` a
// tick.
void approach(std::uint8_t* rdram, guest_context* ctx, std::uint32_t address, double target, std::uint32_t fraction) {
    const float start = GuestMemory{rdram}.f32(address);
    Equation e = fresh(address, 25, start, guest_fpr_s(ctx, 0));
    e.bias = target;
    e.base = 1.0 - native_enemy_game_double(rdram, fraction);
    native_enemy_record_equation(e);
}

// An approach site: the address it stores (an offset in the object record, or in the work block),
// the offset of the work float that holds its target (0: the target is `target`, or the double at
// `target_double`), and its fraction.
struct ApproachSite {
    std::uint32_t pc;
    bool object;
    std::uint32_t offset;
    std::uint32_t target_work;
    double target;
    std::uint32_t target_double;
    std::uint32_t fraction;
};

constexpr std::uint32_t kWorldX = velm_object_record::kWorldPosition;
constexpr std::uint32_t kWorldZ = velm_object_record::kWorldPositionZ;

constexpr auto kApproaches = std::to_array<ApproachSite>({
    {site::kGlideXSite, true, kWorldX, velm_object_work::value_offset(4), 0.0, 0, game::section43::kGlideFraction},
    {site::kGlideZSite, true, kWorldZ, velm_object_work::value_offset(5), 0.0, 0, game::section43::kGlideFraction},
    {site::kPullXSite, true, kWorldX, velm_object_work::value_offset(6), 0.0, 0, game::section43::kSwallowFraction},
    {site::kPullZSite, true, kWorldZ, velm_object_work::value_offset(7), 0.0, 0, game::section43::kSwallowFraction},
    {site::kSwellXSite, true, velm_object_record::kScale, 0, 2.0, 0, game::section43::kSwellFraction},
    {site::kSettleXSite, true, velm_object_record::kScale, 0, 0.0, game::section43::kSettledScale,
     game::section43::kSettleFraction},
});

bool store_terms(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    const GuestMemory mem{rdram};
    if ((id.kind == 395 || id.kind == 397) && pc == site::kShakeSite) {
        const std::int16_t n = velm_object_work{mem, id.work}.counter[1];
        Equation e = fresh(id.object + kHeightOffset, 36, mem.f32(id.object + kHeightOffset), guest_fpr_s(ctx, 2));
        e.phase = static_cast<double>(n);
        e.amplitude = (n % 2) != 0 ? -1.0 : 1.0;
        native_enemy_record_equation(e);
        return true;
    }
    if (pc == site::kPuffScaleXSite) {
        const velm_object_record object{mem, id.object};
        const float start = object.scale_x;
        const float end = guest_fpr_s(ctx, 0);
        Equation e = fresh(object.scale_x.address(), 18, start, end);
        e.rate = static_cast<double>(end) - static_cast<double>(start);
        native_enemy_record_equation(e);
        return true;
    }
    for (const ApproachSite& a : kApproaches) {
        if (a.pc != pc) {
            continue;
        }
        const double target = a.target_work != 0     ? static_cast<double>(mem.f32(id.work + a.target_work))
                              : a.target_double != 0 ? native_enemy_game_double(rdram, a.target_double)
                                                     : a.target;
        approach(rdram, ctx, (a.object ? id.object : id.work) + a.offset, target, a.fraction);
        return true;
    }
    return false;
}

// Where the grazer's heading is copied into its yaw; where a scale x is copied into the scale z, and
// into the scale y.
constexpr auto kYawCopySites = std::to_array<std::uint32_t>({site::kGrazerYawSite});
constexpr auto kScaleZCopySites =
    std::to_array<std::uint32_t>({site::kSwellZSite, site::kSettleZSite, site::kPuffScaleZSite});
constexpr auto kScaleYCopySites =
    std::to_array<std::uint32_t>({site::kShrinkYSite, site::kSwellYSite, site::kSettleYSite, site::kPuffScaleYSite});

constexpr auto kDirectKinds = std::to_array<CoveredKindRange>({{kRom, 322, 324}, {kRom, 395, 397}});

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{.section = 43,
                                            .section_rom = kRom,
                                            .direct_kinds = kDirectKinds,
                                            .needed_store_rows = 6,
                                            .store_terms = store_terms,
                                            .yaw_copy_sites = kYawCopySites,
                                            .scale_z_copy_sites = kScaleZCopySites,
                                            .scale_y_copy_sites = kScaleYCopySites};
    return kHome;
}

}  // namespace velm::native_enemy::section43_terms
