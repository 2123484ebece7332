#include "game/pending_functions.h"
#include "game/section.h"
#include "runtime/os_calls.h"
#include "section_names.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace {

bool is_os_call_replacement(guest_func func) {
    const auto replacements = runtime::os_call_replacements();
    return std::any_of(replacements.begin(), replacements.end(),
                       [&](const runtime::OsCallReplacement& r) { return r.func == func; });
}

using game_test::section_name;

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
            if (section_name(record.index) != pending.section) {
                continue;
            }
            EXPECT_GE(pending.address, record.ram_addr) << pending.name;
            EXPECT_LT(pending.address, record.ram_addr + record.size) << pending.name;
            for (std::uint64_t f = 0; f < record.num_funcs; ++f) {
                EXPECT_NE(record.ram_addr + record.funcs[f].offset, pending.address)
                    << pending.name << " is translated: move it from game/pending_functions.h into its job table";
            }
        }
    }
}

}  // namespace
