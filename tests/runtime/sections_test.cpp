#include "runtime/sections.h"
#include "test_support/guest_functions.h"
#include "test_support/section_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "runtime/call_site.h"

namespace {

void fn_a(std::uint8_t*, guest_context*) {}
void fn_b(std::uint8_t*, guest_context*) {}
void fn_c(std::uint8_t*, guest_context*) {}

// Three sections listed out of ROM order; the runtime sorts them.
class SectionTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        runtime::register_section_table({records_.data(), records_.size(), 3}, {nullptr, 0});
        runtime::reset_sections();
    }
    void TearDown() override { test_support::forget_section_table(); }

    const runtime::FunctionEntry section0_[2] = {{fn_a, 0x0, 8}, {fn_b, 0x20, 8}};
    const runtime::FunctionEntry section1_[1] = {{fn_c, 0x10, 8}};
    const runtime::FunctionEntry section2_[1] = {{fn_a, 0x0, 8}};
    std::vector<runtime::SectionRecord> records_{
        {0x30000, 0x80200000, 0x1000, 0, section2_, 1, nullptr, 0, 2},
        {0x1000, 0x80025C00, 0x100, 0, section0_, 2, nullptr, 0, 0},
        {0x20000, 0x80100000, 0x800, 0, section1_, 1, nullptr, 0, 1},
    };
};

TEST_F(SectionTableTest, ResetSortsByRomAndBuildsTheRomMap) {
    EXPECT_EQ(records_[0].rom_addr, 0x1000u);
    EXPECT_EQ(records_[1].rom_addr, 0x20000u);
    EXPECT_EQ(records_[2].rom_addr, 0x30000u);
    const auto& rom_map = runtime::get_section_rom_index_map();
    EXPECT_EQ(rom_map.at(0x20000), 1);
    EXPECT_EQ(runtime::get_section_address(2), 0x80200000u);
    EXPECT_EQ(runtime::get_function_by_section_rom(0x20000, 0x80100010), &fn_c);
    EXPECT_EQ(runtime::get_function_by_section_rom(0x20000, 0x80100014), nullptr);
    EXPECT_EQ(runtime::get_function_by_section_rom(0x12345, 0x80100010), nullptr);
    EXPECT_EQ(runtime::get_section_function(7, 0), nullptr);
    EXPECT_EQ(runtime::get_section_relocs(9).relocs, nullptr);
}

TEST_F(SectionTableTest, SectionLoadedElsewhereIsReachableOnlyThere) {
    runtime::load_section(1, 0x80300000);
    EXPECT_EQ(get_function(0x80300010), &fn_c);
    EXPECT_EQ(runtime::get_section_address(1), 0x80300000u);
    EXPECT_EXIT(get_function(0x80100010), ::testing::ExitedWithCode(1), "Failed to find function at 0x80100010");
}

// A miss at a call site names the calling function and its file and line; a hit answers as the
// plain lookup does, and the check without an end answers nothing for a miss.
void calls_the_word_at_zero() { get_function(0, runtime::CallSite::current()); }

TEST_F(SectionTableTest, MissAtACallSiteNamesTheCaller) {
    runtime::load_section(1, 0x80100000);
    EXPECT_EQ(get_function(0x80100010, runtime::CallSite::current()), &fn_c);
    EXPECT_EQ(find_function(0x80100010), &fn_c);
    EXPECT_EQ(find_function(0x80100014), nullptr);
    const unsigned line = __LINE__ - 7;
    EXPECT_EXIT(calls_the_word_at_zero(), ::testing::ExitedWithCode(1),
                "Failed to find function at 0x00000000 \\(called from calls_the_word_at_zero, sections_test.cpp:" +
                    std::to_string(line) + "\\)");
}

TEST_F(SectionTableTest, RomRangeLoadsOnlyWholeSections) {
    // [0x1000, 0x21000) holds sections 0 and 1 entirely, not section 2.
    runtime::load_sections_in_rom_range(0x1000, 0x80400000, 0x20000);
    ASSERT_EQ(runtime::loaded_sections().size(), 2u);
    EXPECT_EQ(get_function(0x80400020), &fn_b);
    EXPECT_EQ(get_function(0x80400000 + 0x1F000 + 0x10), &fn_c);

    runtime::reset_sections();
    runtime::load_sections_in_rom_range(0x1010, 0x80400000, 0x100);  // starts inside section 0
    EXPECT_TRUE(runtime::loaded_sections().empty());
    runtime::load_sections_in_rom_range(0x20000, 0x80400000, 0x7FF);  // one byte short of section 1
    EXPECT_TRUE(runtime::loaded_sections().empty());
}

TEST_F(SectionTableTest, UnloadExactRangeAndNeighbours) {
    runtime::load_section(0, 0x80025C00);
    runtime::load_section(1, 0x80100000);
    // A range that ends exactly where section 1 begins leaves it alone.
    runtime::unload_sections_in_ram_range(0x800FF000, 0x1000);
    EXPECT_EQ(runtime::loaded_sections().size(), 2u);
    EXPECT_EQ(get_function(0x80100010), &fn_c);
    // A range starting right after it, too.
    runtime::unload_sections_in_ram_range(0x80100800, 0x100);
    EXPECT_EQ(runtime::loaded_sections().size(), 2u);

    runtime::unload_sections_in_ram_range(0x80100000, 0x800);
    ASSERT_EQ(runtime::loaded_sections().size(), 1u);
    EXPECT_EQ(runtime::get_section_address(1), 0x80100000u);  // back to its linked address
    EXPECT_EQ(get_function(0x80025C20), &fn_b);
    EXPECT_EXIT(get_function(0x80100010), ::testing::ExitedWithCode(1), "Failed to find function at 0x80100010");
}

TEST_F(SectionTableTest, PartialUnloadEndsTheProgram) {
    runtime::load_section(1, 0x80100000);
    EXPECT_EXIT(runtime::unload_sections_in_ram_range(0x80100000, 0x400), ::testing::ExitedWithCode(1),
                "Cannot partially unload section\n  rom: 0x00020000 size: 0x00000800 loaded_addr: 0x80100000\n"
                "  unloaded_ram: 0x80100000 unloaded_size : 0x00000400");
}

TEST_F(SectionTableTest, AddedFunctionsReplaceEntries) {
    runtime::load_section(0, 0x80025C00);
    runtime::add_function_at(0x80025C00, fn_c);
    EXPECT_EQ(get_function(0x80025C00), &fn_c);
    runtime::FunctionEntry entry{};
    ASSERT_TRUE(runtime::find_section_function_entry(0, 0x20, &entry));
    EXPECT_EQ(entry.func, &fn_b);
    EXPECT_FALSE(runtime::find_section_function_entry(0, 0x24, &entry));
}

TEST(BaseExports, FirstRegistrationOfANameWins) {
    runtime::register_base_export("runtime_test", fn_a);
    runtime::register_base_export("runtime_test", fn_b);
    EXPECT_EQ(runtime::find_base_export("runtime_test"), &fn_a);
    EXPECT_EQ(runtime::find_base_export("absent"), nullptr);
    EXPECT_EQ(runtime::find_base_export_with_mod_index("runtime_test"), nullptr);
}

}  // namespace
