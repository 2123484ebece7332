// Section 31's enemy terms: the ramps of kinds 281 and 282, a hundredth a tick up to 1 or down to
// a half, and its scale copies.

#include "../../src/enemies/enemy_section_home.h"
#include "../../src/enemies/enemy_term_steps.h"

#include "game/section31/addresses.h"
#include "game/section31/hook_sites.h"

#include <algorithm>
#include <array>

namespace velm::native_enemy::section31_terms {

using namespace enemy_term_steps;

constexpr std::uint32_t kRom = game::section31::kRomAddress;

bool store_terms(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    if ((id.kind != 281 && id.kind != 282) ||
        (pc != game::section31::site::kChargerGrowSite && pc != game::section31::site::kChargerShrinkSite)) {
        return false;
    }
    const float start = GuestMemory{rdram}.f32(id.work + 92);
    const bool rising = pc == game::section31::site::kChargerGrowSite;
    const float f0 = guest_fpr_s(ctx, 0);
    Equation e = fresh(id.work + 92, 27, start, rising ? std::min(1.0f, f0) : std::max(0.5f, f0));
    e.phase = static_cast<double>(start);
    e.rate = rising ? 0.009999999776482582 : -0.009999999776482582;
    e.lower_clamp = rising ? std::min(static_cast<double>(start), 0.0) : 0.5;
    e.upper_clamp = rising ? 1.0 : std::max(static_cast<double>(start), 1.0);
    native_enemy_record_equation(e);
    return true;
}

// Where its routines copy the scale x into the scale z, and into the scale y.
constexpr auto kScaleZCopySites =
    std::to_array<std::uint32_t>({game::section31::site::kBiterShrinkZSite, game::section31::site::kStraferShrinkZSite,
                                  game::section31::site::kDiverSquashZSite});
constexpr auto kScaleYCopySites = std::to_array<std::uint32_t>(
    {game::section31::site::kBiterShrinkYSite, game::section31::site::kStraferShrinkYSite});

constexpr auto kDirectKinds = std::to_array<CoveredKindRange>({{kRom, 269, 271}, {kRom, 277, 282}});

// Kinds 269 and 270 hold their height through the second state's first sub-state.
void built_record(const GuestMemory& mem, const EnemyActorIdentity& id, const EnemyStateBefore& before,
                  std::int32_t state_now, Period& r) {
    if ((id.kind == 269 || id.kind == 270) && before.object_state == 2 && state_now == 2 &&
        mem.s16(id.work + 0x34) == 1) {
        r.axis_overrides[1] = {r.end_position[1], 1};
    }
}

constexpr EnemySectionRiders kRiders{.built_record = built_record};

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{.section = 31,
                                            .section_rom = kRom,
                                            .direct_kinds = kDirectKinds,
                                            .needed_store_rows = 36,
                                            .store_terms = store_terms,
                                            .scale_z_copy_sites = kScaleZCopySites,
                                            .scale_y_copy_sites = kScaleYCopySites,
                                            .riders = kRiders};
    return kHome;
}

}  // namespace velm::native_enemy::section31_terms
