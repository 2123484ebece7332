#pragma once
// The stores of the twin throwing games that hand the recorder a tag, each section's as a table:
// the site, its stored instruction and its tag. Every recorded run of either section's tests is
// held to its table (a tag only at a listed site, with the listed word; a listed site always with
// its tag; the value 0 but at the tag-3 stores of the throw flight, which hand over the thrown
// object's record), and each section's site test meets every row.

#include "formats/mips_instructions.h"
#include "game/section00/resource_manager.h"
#include "test_support/minigame_lockstep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace twin_tagged_sites {

struct TaggedSite {
    std::uint32_t address;
    std::uint32_t word;
    std::uint32_t tag;
    bool operator==(const TaggedSite&) const = default;
};

namespace detail {
namespace mips = formats::mips;
constexpr unsigned a1 = 5, s0 = 16, s1 = 17, s3 = 19, s4 = 20;
}  // namespace detail

inline const std::array<TaggedSite, 12> kSection27Sites{{
    // velm_s27_figure_update: the heading (the same store at 0x801C4C6C has none) and the depth.
    {0x801C4C7C, detail::mips::swc1(0, 0x10, detail::s1), 2},
    {0x801C4C88, detail::mips::swc1(0, 0x08, detail::s1), 1},
    // velm_s27_companion_update
    {0x801C4F68, detail::mips::swc1(0, 0x08, detail::a1), 1},
    // velm_s27_panels_turn
    {0x801C551C, detail::mips::swc1(0, 0x10, detail::s1), 2},
    // velm_s27_throw_flight: the velocity, then the place.
    {0x801C59E8, detail::mips::swc1(20, 0x10, detail::s0), 3},
    {0x801C5A2C, detail::mips::swc1(22, 0x18, detail::s0), 3},
    {0x801C5A44, detail::mips::swc1(20, 0x14, detail::s0), 3},
    {0x801C5A50, detail::mips::swc1(0, 0x00, detail::s1), 1},
    {0x801C5A60, detail::mips::swc1(0, 0x08, detail::s1), 1},
    {0x801C5A70, detail::mips::swc1(0, 0x04, detail::s1), 1},
    // velm_s27_cursor_step
    {0x801C5F38, detail::mips::swc1(0, 0x00, detail::s4), 1},
    {0x801C5F54, detail::mips::swc1(0, 0x04, detail::s4), 1},
}};

inline const std::array<TaggedSite, 12> kSection29Sites{{
    // velm_s29_figure_update
    {0x801C5330, detail::mips::swc1(0, 0x10, detail::s0), 2},
    {0x801C533C, detail::mips::swc1(0, 0x08, detail::s0), 1},
    // velm_s29_companion_update
    {0x801C5610, detail::mips::swc1(0, 0x08, detail::a1), 1},
    // velm_s29_panels_turn
    {0x801C5AE4, detail::mips::swc1(2, 0x10, detail::s1), 2},
    // velm_s29_throw_flight
    {0x801C5F2C, detail::mips::swc1(20, 0x10, detail::s0), 3},
    {0x801C5F70, detail::mips::swc1(22, 0x18, detail::s0), 3},
    {0x801C5F88, detail::mips::swc1(20, 0x14, detail::s0), 3},
    {0x801C5F94, detail::mips::swc1(0, 0x00, detail::s1), 1},
    {0x801C5FA4, detail::mips::swc1(0, 0x08, detail::s1), 1},
    {0x801C5FB4, detail::mips::swc1(0, 0x04, detail::s1), 1},
    // velm_s29_cursor_step
    {0x801C6670, detail::mips::swc1(0, 0x00, detail::s3), 1},
    {0x801C668C, detail::mips::swc1(0, 0x04, detail::s3), 1},
}};

// The thrown objects' records, from 60 on, one per player.
inline bool is_thrown_record(std::uint32_t address) {
    for (std::uint32_t p = 0; p < 4; ++p) {
        if (address == game::section00::objects::record(60 + p)) {
            return true;
        }
    }
    return false;
}

// Each instruction the section `section_rom` reported in `events` against its table: the tag and
// word of a listed site, no tag elsewhere, and the value a tag-3 store hands over.
inline void expect_tags_as_listed(const std::vector<test_support::MinigameHookEvent>& events, std::uint32_t section_rom,
                                  std::span<const TaggedSite> listed) {
    for (const test_support::MinigameHookEvent& e : events) {
        if (e.kind != test_support::MinigameHookEvent::instruction || e.section != section_rom) {
            continue;
        }
        const auto site =
            std::find_if(listed.begin(), listed.end(), [&](const TaggedSite& s) { return s.address == e.address; });
        if (site == listed.end()) {
            EXPECT_EQ(e.tag, 0u) << "a tag at an unlisted site: " << test_support::describe(e);
            EXPECT_EQ(e.value, 0u) << test_support::describe(e);
            continue;
        }
        EXPECT_EQ(e.word, site->word) << test_support::describe(e);
        EXPECT_EQ(e.tag, site->tag) << test_support::describe(e);
        if (site->tag == 3) {
            EXPECT_TRUE(is_thrown_record(e.value)) << "not a thrown object's record: " << test_support::describe(e);
        } else {
            EXPECT_EQ(e.value, 0u) << test_support::describe(e);
        }
    }
}

// The listed sites `events` met, in the order of the table.
inline std::vector<TaggedSite> sites_met(const std::vector<test_support::MinigameHookEvent>& events,
                                         std::span<const TaggedSite> listed) {
    std::vector<TaggedSite> met;
    for (const TaggedSite& site : listed) {
        if (std::any_of(events.begin(), events.end(), [&](const test_support::MinigameHookEvent& e) {
                return e.kind == test_support::MinigameHookEvent::instruction && e.address == site.address &&
                       e.tag == site.tag && e.word == site.word;
            })) {
            met.push_back(site);
        }
    }
    return met;
}

}  // namespace twin_tagged_sites
