#include "enemy_kind_coverage.h"

#include "enemy_section_home.h"
#include "enemy_sections.h"

#include <algorithm>
#include <array>
#include <vector>

namespace velm::native_enemy {

namespace {

namespace rom = enemy_section;

constexpr std::array kDirectKindRanges = std::to_array<CoveredKindRange>({
    {rom::k03, 257, 259}, {rom::k03, 394, 394}, {rom::k04, 266, 268}, {rom::k04, 297, 299}, {rom::k04, 341, 347},
    {rom::k05, 264, 265}, {rom::k05, 272, 273}, {rom::k05, 316, 317}, {rom::k05, 374, 376}, {rom::k06, 357, 358},
    {rom::k09, 478, 478}, {rom::k10, 312, 315}, {rom::k11, 308, 310}, {rom::k11, 318, 319}, {rom::k12, 354, 356},
    {rom::k13, 326, 329}, {rom::k16, 325, 325}, {rom::k16, 366, 369}, {rom::k16, 382, 386}, {rom::k16, 392, 392},
    {rom::k16, 398, 398}, {rom::k17, 300, 307}, {rom::k17, 377, 378}, {rom::k17, 393, 393},
});

// Section 46 before section 9: kinds 521, 541 and 545 are tried there first.
constexpr std::array kSectionKindRanges = std::to_array<CoveredKindRange>({
    {rom::k03, 109, 110}, {rom::k03, 132, 256}, {rom::k03, 260, 263}, {rom::k03, 481, 487}, {rom::k03, 518, 518},
    {rom::k03, 535, 536}, {rom::k03, 544, 544}, {rom::k03, 547, 547}, {rom::k03, 586, 586}, {rom::k03, 589, 589},
    {rom::k03, 591, 591}, {rom::k06, 79, 79},   {rom::k06, 490, 492}, {rom::k06, 496, 496}, {rom::k06, 513, 513},
    {rom::k06, 519, 519}, {rom::k06, 562, 564}, {rom::k06, 568, 568}, {rom::k06, 574, 576}, {rom::k46, 521, 521},
    {rom::k46, 541, 541}, {rom::k46, 545, 545}, {rom::k46, 548, 549}, {rom::k46, 556, 558}, {rom::k09, 521, 521},
    {rom::k09, 541, 541}, {rom::k09, 543, 543}, {rom::k09, 545, 546}, {rom::k09, 587, 587}, {rom::k09, 590, 590},
    {rom::k12, 489, 489}, {rom::k12, 497, 500}, {rom::k12, 559, 561}, {rom::k12, 582, 583}, {rom::k13, 493, 494},
    {rom::k14, 520, 520}, {rom::k14, 522, 524}, {rom::k14, 577, 577}, {rom::k14, 585, 585}, {rom::k16, 512, 512},
    {rom::k16, 584, 584}, {rom::k17, 78, 78},   {rom::k17, 495, 495}, {rom::k17, 578, 578}, {rom::k18, 29, 46},
    {rom::k18, 68, 70},   {rom::k19, 66, 67},   {rom::k19, 505, 507}, {rom::k19, 565, 566}, {rom::k44, 47, 65},
    {rom::k45, 501, 504}, {rom::k45, 508, 510}, {rom::k47, 81, 81},   {rom::k47, 479, 480}, {rom::k47, 488, 488},
    {rom::k47, 514, 517}, {rom::k47, 537, 537}, {rom::k47, 540, 540}, {rom::k47, 542, 542}, {rom::k47, 567, 567},
    {rom::k47, 588, 588}, {rom::k48, 550, 555}, {rom::k48, 569, 573},
});

// The table's ranges, then each section home's, in the order of their sections.
std::vector<CoveredKindRange> gathered(std::span<const CoveredKindRange> listed,
                                       std::span<const CoveredKindRange> EnemySectionHome::*of_home) {
    std::vector<CoveredKindRange> ranges(listed.begin(), listed.end());
    for (const EnemySectionHome* home : native_enemy_section_homes()) {
        ranges.insert(ranges.end(), (home->*of_home).begin(), (home->*of_home).end());
    }
    return ranges;
}

}  // namespace

std::span<const CoveredKindRange> native_enemy_direct_kind_ranges() {
    static const std::vector<CoveredKindRange> ranges = gathered(kDirectKindRanges, &EnemySectionHome::direct_kinds);
    return ranges;
}

std::span<const CoveredKindRange> native_enemy_section_kind_ranges() {
    static const std::vector<CoveredKindRange> ranges = gathered(kSectionKindRanges, &EnemySectionHome::shared_kinds);
    return ranges;
}

bool native_enemy_sets_velocity_twice(const EnemyActorIdentity& id) {
    const EnemySectionHome* home = native_enemy_section_home(id.section_rom);
    return home != nullptr && std::find(home->twice_set_velocity_kinds.begin(), home->twice_set_velocity_kinds.end(),
                                        id.kind) != home->twice_set_velocity_kinds.end();
}

}  // namespace velm::native_enemy
