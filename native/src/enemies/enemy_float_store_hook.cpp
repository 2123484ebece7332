// The float-store hook's dispatch and the families whose rules are known: the carried player's
// floats, the per-section kinds' site equations, each section home's own terms
// (enemy_section_home.h), the yaw and scale copies and the descriptor terms.

#include "native/enemies/enemy_float_store_hook.h"

#include "enemy_descriptor_terms.h"
#include "enemy_section_home.h"
#include "enemy_term_steps.h"

#include "native/enemies/enemy_builders.h"
#include "native/enemies/enemy_kinds.h"
#include "native/enemies/enemy_recording.h"
#include "native/enemies/enemy_site_equations.h"
#include "native/enemies/enemy_store_sites.h"
#include "native/enemies/enemy_stores.h"
#include "native/enemies/enemy_velocity_record.h"

#include "../float_bits.h"
#include "game/section00/resource_manager.h"
#include "game/section03/object_pool.h"
#include "game/section03/world_globals.h"
#include "runtime/guest_memory.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace velm::native_enemy {

namespace enemy_float_store_hook {

constexpr std::uint32_t kYawOffset = game::section00::velm_object_record::rotation_offset(1);
constexpr std::uint32_t kScaleXOffset = game::section00::velm_object_record::scale_offset(0);
constexpr std::uint32_t kScaleYOffset = game::section00::velm_object_record::scale_offset(1);
constexpr std::uint32_t kScaleZOffset = game::section00::velm_object_record::scale_offset(2);
constexpr std::uint32_t kWorkHeadingOffset = game::section03::velm_object_work::kHeading;

// Whether the section's home lists the site among its sites of that kind.
bool among(const EnemySectionHome* home, std::span<const std::uint32_t> EnemySectionHome::*sites, std::uint32_t pc) {
    return home != nullptr && std::find((home->*sites).begin(), (home->*sites).end(), pc) != (home->*sites).end();
}

using enemy_term_steps::fresh;

// The message of a store no term covers: the home's, for the kinds it names.
const char* unreviewed_message(const EnemySectionHome* home, const EnemyActorIdentity& id) {
    if (home == nullptr || home->unreviewed_message == nullptr) {
        return "Unreviewed Native enemy mathematical store";
    }
    const std::span<const CoveredKindRange> kinds = home->unreviewed_message_kinds;
    const bool named =
        kinds.empty() || std::any_of(kinds.begin(), kinds.end(), [&](const CoveredKindRange& r) {
            return static_cast<std::int32_t>(id.kind) >= r.first && static_cast<std::int32_t>(id.kind) <= r.last;
        });
    return named ? home->unreviewed_message : "Unreviewed Native enemy mathematical store";
}

// The yaw and scale copies; false when the site is none of them.
bool copy_site(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, const EnemySectionHome* home,
               std::uint32_t pc) {
    const bool latched_turn = among(home, &EnemySectionHome::latched_turn_sites, pc);
    const bool yaw = among(home, &EnemySectionHome::yaw_copy_sites, pc) || latched_turn;
    const bool scale_z = among(home, &EnemySectionHome::scale_z_copy_sites, pc);
    const bool scale_y = among(home, &EnemySectionHome::scale_y_copy_sites, pc);
    if (!yaw && !scale_z && !scale_y) {
        return false;
    }
    const GuestMemory mem{rdram};
    const std::uint32_t source = yaw ? id.work + kWorkHeadingOffset : id.object + kScaleXOffset;
    const std::uint32_t destination =
        yaw ? id.object + kYawOffset : id.object + (scale_z ? kScaleZOffset : kScaleYOffset);
    const float end = guest_fpr_s(ctx, 0);
    const Equation* e = native_enemy_first_recorded(source);
    if (e != nullptr && mem.u32(source) == float_bits(e->end)) {
        Equation copy = *e;
        copy.address = static_cast<std::int32_t>(destination);
        copy.end = end;
        native_enemy_record_equation(copy);
        return true;
    }
    const EnemyHeadingTurnLatch& latch = native_enemy_stores().heading_turn_latch;
    if (latched_turn && latch.valid && latch.calls == 1 && latch.object == id.object && latch.work == id.work &&
        latch.result == end) {
        const float before = std::bit_cast<float>(latch.heading_before);
        Equation turn = fresh(destination, 19, before, latch.result);
        turn.rate = std::remainder(static_cast<double>(latch.result) - static_cast<double>(before), 360.0);
        native_enemy_record_equation(turn);
    }
    return true;
}

}  // namespace enemy_float_store_hook

void native_enemy_equation_hook(std::uint8_t* rdram, guest_context* ctx, std::uint32_t pc) {
    using namespace enemy_float_store_hook;
    if (!native_enemy_evaluation_active()) {
        return;
    }
    EnemyStores& stores = native_enemy_stores();
    const EnemyActorLookup lookup =
        native_enemy_actor_lookup(rdram, GuestMemory{rdram}.u32(game::section03::kCurrentObject));
    if (!lookup.found || !stores.unreviewed_store.empty()) {
        return;
    }
    const EnemyActorIdentity& id = lookup.identity;
    const EnemySectionHome* home = native_enemy_section_home(id.section_rom);
    if (home != nullptr && home->early_store_terms != nullptr && home->early_store_terms(rdram, ctx, id, pc)) {
        return;
    }
    if (native_enemy_kind_has_section_rows(static_cast<std::int32_t>(id.kind))) {
        if (std::optional<Equation> e = native_enemy_site_equation(rdram, ctx, id, pc)) {
            native_enemy_record_equation(*e);
        }
        return;
    }
    if (home != nullptr && home->store_terms != nullptr && home->store_terms(rdram, ctx, id, pc)) {
        return;
    }
    if (copy_site(rdram, ctx, id, home, pc)) {
        return;
    }
    if (const EnemyStoreSite* row = native_enemy_find_store_site(id.section_rom, pc)) {
        native_enemy_record_row_term(rdram, ctx, id, *row);
        return;
    }
    if (home != nullptr && home->late_store_terms != nullptr && home->late_store_terms(rdram, ctx, id, pc)) {
        return;
    }
    stores.unreviewed_store = unreviewed_message(home, id);
}

}  // namespace velm::native_enemy
