#include "game/section.h"
#include "runtime/os_calls.h"

#include <set>

#include <gtest/gtest.h>

namespace {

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

}  // namespace
