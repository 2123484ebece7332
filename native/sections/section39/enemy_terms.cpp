// Section 39's enemy terms: the kinds it covers and the store rows its sites need, one of them
// built in ahead of the section's translation.

#include "../../src/enemies/enemy_section_home.h"

#include "game/section39/addresses.h"
#include "game/section39/hook_sites.h"

#include <array>

namespace velm::native_enemy::section39_terms {

constexpr std::uint32_t kRom = game::section39::kRomAddress;

constexpr std::uint8_t kWork = 1;

// Ahead of the section's own list: the turn of its work block's heading.
constexpr auto kStoreRows =
    std::to_array<EnemyStoreSite>({{kRom, game::section39::site::kAimHeadingSite, 4, kWork, 19, 0, 0, 0.0}});

constexpr auto kDirectKinds = std::to_array<CoveredKindRange>({{kRom, 472, 477}});

// Kind 473 rides its parent whole, kind 475 while in its first state.
bool rides_whole(std::uint32_t k, std::int32_t state, std::int16_t) { return k == 473 || (k == 475 && state == 1); }

constexpr auto kMotions =
    std::to_array<EnemyRiderMotionRow>({{473, EnemyRiderMotion::pose}, {-1, EnemyRiderMotion::position}});

constexpr EnemySectionRiders kRiders{.follows_parent_state = rides_whole,
                                     .follows_all_axes = rides_whole,
                                     .writes_parent_rotation = native_enemy_every_rider_kind,
                                     .motions = kMotions};

const EnemySectionHome& home() {
    static constexpr EnemySectionHome kHome{.section = 39,
                                            .section_rom = kRom,
                                            .direct_kinds = kDirectKinds,
                                            .needed_store_rows = 10,
                                            .store_rows = kStoreRows,
                                            .riders = kRiders};
    return kHome;
}

}  // namespace velm::native_enemy::section39_terms
