// Section 16's enemy terms, ahead of its translation: the kinds it covers and
// the store rows its sites need.

#include "../../src/enemies/enemy_section_home.h"
#include "../../src/enemies/enemy_term_steps.h"
#include "native/enemies/enemy_builders.h"
#include "native/enemies/enemy_stores.h"
#include "runtime/guest_memory.h"

#include "game/section16/addresses.h"
#include "game/section16/circling_creature.h"
#include "game/section16/hook_sites.h"

#include <array>

namespace velm::native_enemy::section16_terms {

constexpr std::uint32_t kRom = game::section16::kRomAddress;

using namespace enemy_term_steps;

// Section 16's value scaled by a ratio each tick.
bool scaled_store(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    if (id.section_rom != kRom || pc != game::section16::site::kCirclerDecaySite) {
        return false;
    }
    native_enemy_record_equation(scaled_value(rdram, ctx, id, 92, game::section16::kCirclerDecay));
    return true;
}

// Section 16 kind 398 orbits at the angle recorded for it.
bool orbit(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    const GuestMemory mem{rdram};
    namespace site = game::section16::site;
    if (id.section_rom == kRom && id.kind == 398 && (pc == site::kCirclerXSite || pc == site::kCirclerZSite)) {
        if (const std::optional<Equation> angle =
                native_enemy_recorded_copy(rdram, static_cast<std::int32_t>(id.work + 88))) {
            const bool x = pc == site::kCirclerXSite;
            Equation e = fresh(id.object + (x ? 156 : 164), x ? 34 : 35, 0.0f, guest_fpr_s(ctx, 0));
            e.operand_a = shared(*angle);
            e.amplitude = static_cast<double>(mem.f32(id.work + 96));
            e.scale = native_enemy_game_double(rdram, game::section16::kCirclerRadians);
            record_evaluated(e);
        }
        return true;
    }
    return false;
}

bool store_terms(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    return scaled_store(rdram, ctx, id, pc) || orbit(rdram, ctx, id, pc);
}

// Kind 398's rate is scaled by the ratio its work keeps.
void after_rate(std::uint8_t* rdram, const EnemyActorIdentity& id, std::uint32_t pc, Equation& e) {
    if (id.kind == 398 && pc == game::section16::site::kCirclerAngleSite) {
        scaled_rate(rdram, id, 92, true, e);
    }
}

// The sites of its per-section kinds whose stores are plain terms.
constexpr auto kSiteRows = std::to_array<EnemySiteRow>(
    {{kRom, game::section16::site::kFerryHalfTurnSite, 0x10, kEnemySiteObject, 19, 0, 0, 0.0, 0},
     {kRom, game::section16::site::kFerryTurnSite, 0x10, kEnemySiteObject, 19, 0, 0, 0.0, 0}});

constexpr auto kDirectKinds = std::to_array<CoveredKindRange>(
    {{kRom, 325, 325}, {kRom, 366, 369}, {kRom, 382, 386}, {kRom, 392, 392}, {kRom, 398, 398}});

constexpr auto kSharedKinds = std::to_array<CoveredKindRange>({{kRom, 512, 512}, {kRom, 584, 584}});

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{.section = 16,
                                            .section_rom = kRom,
                                            .direct_kinds = kDirectKinds,
                                            .shared_kinds = kSharedKinds,
                                            .needed_store_rows = 28,
                                            .store_terms = store_terms,
                                            .after_rate = after_rate,
                                            .site_rows = kSiteRows};
    return kHome;
}

}  // namespace velm::native_enemy::section16_terms
