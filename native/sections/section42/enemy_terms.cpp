// Section 42's enemy terms: the kinds it covers, alone and beside other sections, the store rows
// its sites need, kind 525's turn, which stops on its target, the chasers' turns toward the player
// and the shrinking object's scale.

#include "../../src/enemies/enemy_section_home.h"
#include "../../src/enemies/enemy_term_steps.h"

#include "native/enemies/enemy_stores.h"

#include "game/section42/addresses.h"
#include "game/section42/hook_sites.h"
#include "native/enemies/enemy_work_fields.h"

#include <array>
#include <cmath>
#include <optional>

namespace velm::native_enemy::section42_terms {

using namespace enemy_term_steps;

constexpr std::uint32_t kRom = game::section42::kRomAddress;

constexpr std::uint32_t kWorkSubstateOffset = work_counter(0);
// The targets at which kind 525 stops its turn, one per sub-state 0 to 3.
constexpr std::uint32_t kTurnTargets = game::section42::kOrientations;
constexpr std::uint32_t kTurnSite = game::section42::site::kTurntableYawSite;

// Kind 525 turns toward the target of its sub-state; a turn that would pass the target
// stops on it, as the game's later clamp does.
std::optional<Equation> bounded_turn(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id) {
    const GuestMemory mem{rdram};
    const std::int16_t e = mem.s16(id.work + kWorkSubstateOffset);
    if (e < 0 || e >= 4) {
        return std::nullopt;
    }
    const float target = static_cast<float>(mem.s16(kTurnTargets + 2u * static_cast<std::uint32_t>(e)));
    const float yaw = mem.f32(id.object + kYawOffset);
    const double d1 = std::remainder(static_cast<double>(guest_fpr_s(ctx, 0)) - static_cast<double>(yaw), 360.0);
    const double d2 = std::remainder(static_cast<double>(target) - static_cast<double>(yaw), 360.0);
    if (d1 * d2 >= 0.0 && std::fabs(d1) >= std::fabs(d2)) {
        guest_set_fpr_s(ctx, 0, target);
    }
    const float end = guest_fpr_s(ctx, 0);
    Equation turn = fresh(id.object + kYawOffset, 19, yaw, end);
    turn.rate = std::remainder(static_cast<double>(end) - static_cast<double>(yaw), 360.0);
    return turn;
}

std::optional<Equation> site_equation(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id,
                                      std::uint32_t site) {
    if (id.kind != 525 || site != kTurnSite) {
        return std::nullopt;
    }
    return bounded_turn(rdram, ctx, id);
}

// The chasers' pitch and heading turned toward the player and the pitch folded, turns the shorter
// way; kind 381's scale, a line from the tick's start.
bool store_terms(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    namespace site = game::section42::site;
    const GuestMemory mem{rdram};
    const float end = guest_fpr_s(ctx, 0);
    switch (pc) {
        case site::kFlierPitchSite:
        case site::kFlierFoldedPitchSite:
            record_turn(mem, id.work + kWorkPitchOffset, end);
            return true;
        case site::kFlierChaseHeadingSite:
        case site::kWalkerChaseHeadingSite:
            record_turn(mem, id.work + kWorkHeadingOffset, end);
            return true;
        case site::kShrinkingScaleSite: {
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

// Its turn's row, where the turn does not stop on its target.
constexpr auto kSiteRows = std::to_array<EnemySiteRow>({{kRom, kTurnSite, 0x10, kEnemySiteObject, 19, 0, 0, 0.0, 0}});

constexpr auto kDirectKinds = std::to_array<CoveredKindRange>({{kRom, 364, 365}, {kRom, 379, 381}});
constexpr auto kSharedKinds = std::to_array<CoveredKindRange>({{kRom, 525, 534}});

// Kinds 527 and 528 follow the parent their work names, through its snapshot.
bool special_parent(std::uint32_t k, std::int32_t, std::int16_t) { return k == 527 || k == 528; }

constexpr EnemySectionRiders kRiders{.special_parent = special_parent};

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{.section = 42,
                                            .section_rom = kRom,
                                            .direct_kinds = kDirectKinds,
                                            .shared_kinds = kSharedKinds,
                                            .needed_store_rows = 11,
                                            .store_terms = store_terms,
                                            .site_rows = kSiteRows,
                                            .site_equation = site_equation,
                                            .riders = kRiders};
    return kHome;
}

}  // namespace velm::native_enemy::section42_terms
