#include "enemy_kind_coverage.h"

#include "enemy_section_home.h"

#include <algorithm>
#include <vector>

namespace velm::native_enemy {

namespace {

// Each section home's ranges, in the order of their sections, those of a home that asks to be
// tried first ahead of the rest.
std::vector<CoveredKindRange> gathered(std::span<const CoveredKindRange> EnemySectionHome::*of_home) {
    std::vector<CoveredKindRange> ranges;
    for (const bool first : {true, false}) {
        for (const EnemySectionHome* home : native_enemy_section_homes()) {
            if (home->shared_kinds_first == first) {
                ranges.insert(ranges.end(), (home->*of_home).begin(), (home->*of_home).end());
            }
        }
    }
    return ranges;
}

}  // namespace

std::span<const CoveredKindRange> native_enemy_direct_kind_ranges() {
    static const std::vector<CoveredKindRange> ranges = gathered(&EnemySectionHome::direct_kinds);
    return ranges;
}

std::span<const CoveredKindRange> native_enemy_section_kind_ranges() {
    static const std::vector<CoveredKindRange> ranges = gathered(&EnemySectionHome::shared_kinds);
    return ranges;
}

bool native_enemy_sets_velocity_twice(const EnemyActorIdentity& id) {
    const EnemySectionHome* home = native_enemy_section_home(id.section_rom);
    return home != nullptr && std::find(home->twice_set_velocity_kinds.begin(), home->twice_set_velocity_kinds.end(),
                                        id.kind) != home->twice_set_velocity_kinds.end();
}

}  // namespace velm::native_enemy
