#include "game/pending_functions.h"
#include "game/section.h"
#include "runtime/os_calls.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace {

bool is_os_call_replacement(guest_func func) {
    const auto replacements = runtime::os_call_replacements();
    return std::any_of(replacements.begin(), replacements.end(),
                       [&](const runtime::OsCallReplacement& r) { return r.func == func; });
}

TEST(GameSectionTable, HoldsEverySectionBuiltWithItsAddresses) {
    const runtime::SectionTable table = game::section_table();
    EXPECT_EQ(table.total_sections, game::kSectionCount);
    ASSERT_GE(table.count, 1u);
    bool section0 = false;
    for (std::size_t i = 0; i < table.count; ++i) {
        const runtime::SectionRecord& record = table.records[i];
        EXPECT_LT(record.index, game::kSectionCount);
        // Every function lies inside its section.
        for (std::uint64_t f = 0; f < record.num_funcs; ++f) {
            EXPECT_LT(record.funcs[f].offset, record.size) << "section " << record.index;
        }
        if (record.index == 0) {
            section0 = true;
            EXPECT_EQ(record.rom_addr, 0x1000u);
            EXPECT_EQ(record.ram_addr, 0x80025C00u);
        }
    }
    EXPECT_TRUE(section0);
}

// What each section declares it is loaded over reaches the runtime with its record, and names
// overlays of the table that can stay in memory beside it: present, neither itself nor the
// resident section 0, below it with no way round back to it, and in RAM of their own.
TEST(GameSectionTable, EachSectionIsLoadedOverOverlaysThatStayBesideIt) {
    const runtime::SectionTable table = game::section_table();
    std::map<std::uint64_t, const runtime::SectionRecord*> by_index;
    for (std::size_t i = 0; i < table.count; ++i) {
        by_index[table.records[i].index] = &table.records[i];
    }
    for (const game::SectionDefinition* definition : game::section_definitions()) {
        ASSERT_TRUE(by_index.count(definition->index));
        EXPECT_EQ(by_index[definition->index]->loaded_over, definition->loaded_over) << "section " << definition->index;
    }
    for (const auto& [index, record] : by_index) {
        if (record->loaded_over[0] == 0) {
            EXPECT_EQ(record->loaded_over[1], 0) << "section " << index << " lists its overlays nearest first";
        }
        std::set<std::uint64_t> reached{index};
        std::vector<const runtime::SectionRecord*> below{record};
        while (!below.empty()) {
            const runtime::SectionRecord* lower = below.back();
            below.pop_back();
            for (const std::uint8_t over : lower->loaded_over) {
                if (over == 0) {
                    continue;
                }
                ASSERT_TRUE(by_index.count(over)) << "section " << index << " stands on absent section " << +over;
                const runtime::SectionRecord* under = by_index[over];
                EXPECT_TRUE(under->ram_addr + under->size <= record->ram_addr ||
                            record->ram_addr + record->size <= under->ram_addr)
                    << "section " << index << " shares RAM with section " << +over;
                if (reached.insert(over).second) {
                    below.push_back(under);
                } else {
                    EXPECT_NE(over, index) << "section " << index << " stands on itself";
                }
            }
        }
    }
    EXPECT_EQ(by_index[0]->loaded_over, (std::array<std::uint8_t, 2>{})) << "section 0 is resident";
}

TEST(GameSectionTable, OsCallReplacementsAnswerAtTheirGuestAddresses) {
    const runtime::SectionTable table = game::section_table();
    runtime::register_section_table(table, {nullptr, 0});
    runtime::reset_sections();
    runtime::load_sections_in_rom_range(0x1000, 0x80025C00, 0x100000);
    for (const runtime::OsCallReplacement& replacement : runtime::os_call_replacements()) {
        if (replacement.guest_address != 0) {
            EXPECT_EQ(get_function(replacement.guest_address), replacement.func) << replacement.name;
        }
    }
}

TEST(GameSectionTable, NoGuestAddressIsEnteredTwiceInASection) {
    const runtime::SectionTable table = game::section_table();
    for (std::size_t i = 0; i < table.count; ++i) {
        const runtime::SectionRecord& record = table.records[i];
        std::set<std::uint32_t> offsets;
        for (std::uint64_t f = 0; f < record.num_funcs; ++f) {
            EXPECT_TRUE(offsets.insert(record.funcs[f].offset).second)
                << "section " << record.index << " offset 0x" << std::hex << record.funcs[f].offset;
        }
    }
}

// The mod system regenerates hooked functions from their MIPS code: every translated
// function has a size that is a positive multiple of 4, and no two functions of a section overlap.
TEST(GameSectionTable, MipsSizesArePositiveMultiplesOfFourAndNeverOverlap) {
    const runtime::SectionTable table = game::section_table();
    for (std::size_t i = 0; i < table.count; ++i) {
        const runtime::SectionRecord& record = table.records[i];
        std::map<std::uint32_t, std::uint32_t> extents;  // offset -> size
        for (std::uint64_t f = 0; f < record.num_funcs; ++f) {
            const runtime::FunctionEntry& entry = record.funcs[f];
            if (is_os_call_replacement(entry.func)) {
                EXPECT_EQ(entry.size, 0u) << "section " << record.index << " offset 0x" << std::hex << entry.offset;
                extents.emplace(entry.offset, 0);
                continue;
            }
            EXPECT_GT(entry.size, 0u) << "section " << record.index << " offset 0x" << std::hex << entry.offset;
            EXPECT_EQ(entry.size % 4, 0u) << "section " << record.index << " offset 0x" << std::hex << entry.offset;
            EXPECT_LE(entry.offset + entry.size, record.size) << "section " << record.index;
            extents.emplace(entry.offset, entry.size);
        }
        for (auto it = extents.begin(); it != extents.end(); ++it) {
            const auto next = std::next(it);
            if (next != extents.end()) {
                EXPECT_LE(it->first + it->second, next->first)
                    << "section " << record.index << ": 0x" << std::hex << record.ram_addr + it->first << " overlaps 0x"
                    << record.ram_addr + next->first;
            }
        }
    }
}

// A pending function is one no section has translated yet; once it is, its line moves into the
// job table of its section.
TEST(GameSectionTable, NoPendingFunctionIsTranslated) {
    const runtime::SectionTable table = game::section_table();
    for (const game::PendingFunction& pending : game::kPendingFunctions) {
        for (std::size_t i = 0; i < table.count; ++i) {
            const runtime::SectionRecord& record = table.records[i];
            if (record.index != pending.section) {
                continue;
            }
            EXPECT_GE(pending.address, record.ram_addr) << pending.name;
            EXPECT_LT(pending.address, record.ram_addr + record.size) << pending.name;
            for (std::uint64_t f = 0; f < record.num_funcs; ++f) {
                EXPECT_NE(record.ram_addr + record.funcs[f].offset, pending.address)
                    << pending.name << " is translated: move it from its section's pending list into its job table";
            }
        }
    }
}

}  // namespace
