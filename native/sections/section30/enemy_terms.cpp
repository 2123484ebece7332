// Section 30's enemy terms: kind 320 sways its heading about the turn recorded for it and sets
// its yaw to that heading.

#include "../../src/enemies/enemy_equation_groups.h"
#include "../../src/enemies/enemy_section_home.h"
#include "../../src/enemies/enemy_term_steps.h"

#include "native/enemies/enemy_builders.h"

#include "../../src/float_bits.h"
#include "game/section30/addresses.h"
#include "game/section30/burrower.h"
#include "game/section30/hook_sites.h"

#include <algorithm>
#include <array>
#include <vector>

namespace velm::native_enemy::section30_terms {

using namespace enemy_term_steps;
using enemy_equation_groups::built_from_words;
using enemy_equation_groups::constant;
using enemy_equation_groups::group_holds;
using enemy_equation_groups::kHistorySlots;
using enemy_equation_groups::parent_record;

constexpr std::uint32_t kRom = game::section30::kRomAddress;

void sway(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id) {
    const GuestMemory mem{rdram};
    const std::uint32_t heading = id.work + kWorkHeadingOffset;
    Equation turn = native_enemy_recorded_or_constant(rdram, static_cast<std::int32_t>(heading));
    if (native_enemy_find_recorded_current(rdram, static_cast<std::int32_t>(heading)) == nullptr) {
        turn.kind = 19;
    }
    Equation e = fresh(heading, 24, 0.0f, guest_fpr_s(ctx, 0));
    e.operand_a = shared(turn);
    e.phase = counter(mem, id.work, 56) - 20.0;
    e.rate = 20.0;
    e.amplitude = 15.0;
    e.scale = native_enemy_game_double(rdram, game::section30::kBurrowerWobbleRadians);
    record_evaluated(e);
}

constexpr std::uint32_t kYawHistoryWords = 100;

// Kind 353 keeps the yaws its parent turned through, and turns through them behind it.
bool yaw_history(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    using namespace game::section30::site;
    if (id.kind != 353 || (pc != kFollowerYawSite && pc != kFollowerShiftSite && pc != kFollowerNewestSite)) {
        return false;
    }
    const GuestMemory mem{rdram};
    std::optional<EnemyEquationGroup>& group = native_enemy_stores().slot_groups[*native_enemy_slot_of(id.object)];
    const std::uint32_t yaw = id.object + kYawOffset;
    if (!group || !group_holds(*group, id) ||
        (pc == kFollowerYawSite && mem.u32(id.work + kYawHistoryWords) != float_bits(group->slots[0].end))) {
        group = built_from_words(rdram, id, kYawHistoryWords, kHistorySlots, 19, 0, yaw);
    }
    std::vector<Equation>& slots = group->slots;
    const float f0 = guest_fpr_s(ctx, 0);
    if (pc == kFollowerYawSite) {
        Equation copy = slots[0];
        copy.end = f0;
        native_enemy_record_equation(copy);
    } else if (pc == kFollowerShiftSite) {
        std::rotate(slots.begin(), slots.begin() + 1, slots.end());
        slots.back() = slots[slots.size() - 2];
    } else {
        Equation e = constant(yaw, 19, f0);
        if (const Period* p = parent_record(rdram, id)) {
            const std::int32_t parent_yaw = static_cast<std::int32_t>(p->identity.object + kYawOffset);
            const auto found = std::find_if(p->equations.begin(), p->equations.end(), [&](const Equation& q) {
                return q.address == parent_yaw && float_bits(q.end) == float_bits(f0);
            });
            if (found != p->equations.end()) {
                e = *found;
                e.address = static_cast<std::int32_t>(yaw);
            } else if (float_bits(p->yaw_end) == float_bits(f0)) {
                e.start = p->yaw_start;
                e.rate = static_cast<double>(p->yaw_change);
            }
        }
        slots.back() = e;
    }
    return true;
}

bool store_terms(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc) {
    if (id.kind != 320) {
        return yaw_history(rdram, ctx, id, pc);
    }
    switch (pc) {
        case game::section30::site::kBurrowerWobbleSite:
            sway(rdram, ctx, id);
            return true;
        case game::section30::site::kBurrowerYawSite:
            record_copy(rdram, static_cast<std::int32_t>(id.work + kWorkHeadingOffset),
                        static_cast<std::int32_t>(id.object + kYawOffset), guest_fpr_s(ctx, 0));
            return true;
        default:
            return false;
    }
}

constexpr auto kDirectKinds = std::to_array<CoveredKindRange>({{kRom, 320, 320}, {kRom, 348, 353}});

// Kind 349 takes the companions of its parent, kind 348, along; kind 353 keeps its own yaw's turn.
constexpr auto kCompanions = std::to_array<std::uint32_t>({349, 353});
constexpr auto kOwnYawKinds = std::to_array<std::uint32_t>({353});
constexpr EnemySectionRiders kRiders{.companion_rider = {349, 348, kCompanions}, .own_yaw_kinds = kOwnYawKinds};

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{.section = 30,
                                            .section_rom = kRom,
                                            .direct_kinds = kDirectKinds,
                                            .needed_store_rows = 33,
                                            .store_terms = store_terms,
                                            .riders = kRiders};
    return kHome;
}

}  // namespace velm::native_enemy::section30_terms
