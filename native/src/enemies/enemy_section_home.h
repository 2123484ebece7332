#pragma once
// What one overlay section adds to the enemy layer, kept in that section's own native home,
// native/sections/sectionNN/enemy_terms.cpp, which defines `const EnemySectionHome&
// velm::native_enemy::sectionNN_terms::home()`. The build lists every home it finds there and
// the shared tables gather them (the kinds covered, the store rows needed, the section's own
// float-store terms), so a section adds its terms in its home alone.

#include "enemy_kind_coverage.h"
#include "enemy_section_riders.h"
#include "enemy_site_rows.h"
#include "enemy_wave_sites.h"

#include "native/enemies/enemy_period.h"
#include "native/enemies/enemy_store_sites.h"

#include "runtime/guest_context.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace velm::native_enemy {

// A section's own terms of its float stores: true when the site is one of them (whether or not
// it recorded anything), false to leave the store to the shared rows.
using EnemySectionStoreTerms = bool (*)(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id,
                                        std::uint32_t pc);

// A section's change of a site row's term (a line, a turn, an approach or a ratio) at site `pc`.
using EnemySectionTermAdjustment = void (*)(std::uint8_t* rdram, const EnemyActorIdentity& id, std::uint32_t pc,
                                            Equation& e);

// A section's own equation of a site of its per-section kinds (enemy_site_equations.h), or empty
// to leave the site to the rows.
using EnemySectionSiteEquation = std::optional<Equation> (*)(std::uint8_t* rdram, guest_context* ctx,
                                                             const EnemyActorIdentity& id, std::uint32_t site);

// A word outside the enemy's records that steers the state of one of the section's kinds (a phase
// or a count the section keeps in its own words), read into that kind's state signature.
struct EnemySignatureWord {
    std::uint32_t kind = 0;
    std::uint32_t address = 0;
    // A signed halfword, else a whole word.
    bool halfword = false;
};

struct EnemySectionHome {
    int section = 0;
    // The section's kRomAddress, which identifies the section an enemy's routines belong to.
    std::uint32_t section_rom = 0;
    // Kinds this section alone defines, and kinds it defines beside other sections (tried by
    // section number).
    std::span<const CoveredKindRange> direct_kinds{};
    std::span<const CoveredKindRange> shared_kinds{};
    // Its shared kinds are tried before every other section's.
    bool shared_kinds_first = false;
    // How many descriptor rows its sites need, 0 when none; the rows come from the section's own
    // list in its game folder, or stand in `store_rows` for a section not translated yet.
    std::size_t needed_store_rows = 0;
    std::span<const EnemyStoreSite> store_rows{};
    // Tried before the shared families, so the section's terms take the sites they name.
    EnemySectionStoreTerms store_terms = nullptr;
    // Tried before anything else, even the rows of its per-section kinds; and tried last, when
    // no term, copy site or row covers the store.
    EnemySectionStoreTerms early_store_terms = nullptr;
    EnemySectionStoreTerms late_store_terms = nullptr;
    // Where a routine stores into the yaw the heading it has just computed; where a turn toward the
    // player latched in one call stands in for a missing heading; where it copies the scale x into
    // the scale z, and into the scale y.
    std::span<const std::uint32_t> yaw_copy_sites{};
    std::span<const std::uint32_t> latched_turn_sites{};
    std::span<const std::uint32_t> scale_z_copy_sites{};
    std::span<const std::uint32_t> scale_y_copy_sites{};
    // Its changes of its rows' terms, made before the term's rate follows the value, and after.
    EnemySectionTermAdjustment before_rate = nullptr;
    EnemySectionTermAdjustment after_rate = nullptr;
    // The sites of its per-section kinds whose stores are plain terms, and its own equations of
    // such sites, tried before the shared ones.
    std::span<const EnemySiteRow> site_rows{};
    EnemySectionSiteEquation site_equation = nullptr;
    // Its sites whose stores are waves of a counter, tried after its own equations, and plain
    // waves, tried after the rows.
    std::span<const EnemyCounterWaveSite> counter_waves{};
    std::span<const EnemyPlainWaveSite> plain_waves{};
    // Its kinds that set one velocity component twice from different speeds in a tick, whose
    // samples of both the velocity record keeps.
    std::span<const std::uint32_t> twice_set_velocity_kinds{};
    // What the log names a store of the section no term covers, or null for the plain message;
    // the kinds it names, every kind when empty.
    const char* unreviewed_message = nullptr;
    std::span<const CoveredKindRange> unreviewed_message_kinds{};
    // How its riding kinds follow their parents.
    EnemySectionRiders riders{};
    // The words that steer its kinds' states, in the order their signatures read them.
    std::span<const EnemySignatureWord> signature_words{};
    // The world's object update's position steps, x, y and z, where a recorded enemy's position is
    // evaluated: listed by the world section's home alone.
    const std::array<std::uint32_t, 3>* position_sites = nullptr;
};

// Every home the build found, by section number.
std::span<const EnemySectionHome* const> native_enemy_section_homes();

// The home of the section with that ROM address, or null.
const EnemySectionHome* native_enemy_section_home(std::uint32_t section_rom);

// True when the enemy's kind sets a velocity component twice in a tick (its home lists it).
bool native_enemy_sets_velocity_twice(const EnemyActorIdentity& id);

}  // namespace velm::native_enemy
