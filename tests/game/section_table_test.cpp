#include "game/section.h"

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

}  // namespace
