// The checks every section's generated definition test runs, each on a small list of its own: a
// clean list passes, and each planted fault fails with its own message.
#include "test_support/section_checks.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

void first_function(std::uint8_t*, guest_context*) {}
void second_function(std::uint8_t*, guest_context*) {}
void os_replacement(std::uint8_t*, guest_context*) {}

// A section number no section folder lists pending functions for.
constexpr std::uint32_t kIndex = 47;
constexpr std::uint32_t kRam = 0x80400000;

std::vector<std::string> failures_of(const std::function<void()>& check) {
    testing::TestPartResultArray results;
    {
        const testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        check();
    }
    std::vector<std::string> messages;
    for (int i = 0; i < results.size(); ++i) {
        messages.emplace_back(results.GetTestPartResult(i).message());
    }
    return messages;
}

game::SectionDefinition section_of(const std::vector<runtime::FunctionEntry>& functions) {
    return {kIndex, 0x00F00000, kRam, 0x4000, functions, {}, {}, {}, {}};
}

struct TilingCase {
    const char* name;
    std::vector<runtime::FunctionEntry> functions;
    std::uint32_t code_end;
    const char* failure;  // nullptr: the list passes
    std::vector<test_support::UnlistedCode> unlisted{};
};

TEST(SectionChecks, FunctionSizesTileTheCodeWithNeitherOverlapNorGap) {
    const std::vector<TilingCase> cases{
        {"tiling list", {{first_function, 0x0, 0x10}, {second_function, 0x10, 0x8}}, kRam + 0x18, nullptr},
        {"overlap", {{first_function, 0x0, 0x14}, {second_function, 0x10, 0x8}}, kRam + 0x18, "overlaps 0x80400010"},
        {"function missing between two",
         {{first_function, 0x0, 0xC}, {second_function, 0x10, 0x8}},
         kRam + 0x18,
         "gap from 0x8040000c to 0x80400010"},
        {"one 8-byte function in a 0x3A58-byte range",
         {{first_function, 0x0, 0x8}},
         kRam + 0x3A58,
         "gap from 0x80400008 to 0x80403a58"},
        {"function missing at the start",
         {{first_function, 0x8, 0x8}, {second_function, 0x10, 0x8}},
         kRam + 0x18,
         "gap from the start of the code at 0x80400000"},
        {"last function short of the end",
         {{first_function, 0x0, 0x10}},
         kRam + 0x14,
         "gap from 0x80400010 to 0x80400014"},
        {"unlisted span filling a gap",
         {{first_function, 0x0, 0xC}, {second_function, 0x10, 0x8}},
         kRam + 0x18,
         nullptr,
         {{kRam + 0xC, 0x4, "padding"}}},
        {"unlisted span short of the gap",
         {{first_function, 0x0, 0x8}, {second_function, 0x10, 0x8}},
         kRam + 0x18,
         "gap from 0x8040000c to 0x80400010",
         {{kRam + 0x8, 0x4, "padding"}}},
        {"unlisted span over a function",
         {{first_function, 0x0, 0x10}, {second_function, 0x10, 0x8}},
         kRam + 0x18,
         "0x80400010 is listed as a function",
         {{kRam + 0x10, 0x8, "padding"}}},
        {"replacement without code of its own ends nothing",
         {{first_function, 0x0, 0x10}, {os_replacement, 0x10, 0}, {second_function, 0x20, 0x8}},
         kRam + 0x28,
         nullptr},
    };
    const auto is_replacement = [](guest_func func) { return func == os_replacement; };
    for (const TilingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const game::SectionDefinition section = section_of(c.functions);
        const std::vector<std::string> failures = failures_of(
            [&] { test_support::expect_function_list_tiles_code(section, c.code_end, c.unlisted, is_replacement); });
        if (c.failure == nullptr) {
            EXPECT_TRUE(failures.empty()) << failures.front();
            continue;
        }
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_NE(failures.front().find(c.failure), std::string::npos) << failures.front();
    }
}

TEST(SectionChecks, HookSiteOutsideItsRoutineFails) {
    const std::vector<runtime::FunctionEntry> functions{{first_function, 0x0, 0x10}, {second_function, 0x10, 0x8}};
    const game::SectionDefinition section = section_of(functions);
    const std::vector<test_support::HookSiteEntry> inside{{"site", "hook", kRam + 0xC, kRam}};
    EXPECT_TRUE(failures_of([&] { test_support::expect_hook_sites_inside_routines(section, inside); }).empty());
    const std::vector<test_support::HookSiteEntry> past_the_end{{"site", "hook", kRam + 0x10, kRam}};
    EXPECT_EQ(failures_of([&] { test_support::expect_hook_sites_inside_routines(section, past_the_end); }).size(), 1u);
}

TEST(SectionChecks, StoreRowAwayFromAnEquationSiteFails) {
    const std::vector<runtime::FunctionEntry> functions{{first_function, 0x0, 0x10}};
    const std::vector<game::EnemyStoreRow> rows{{kRam + 0x8, 0, 0x3C, 1, 4, 0, 0.0}};
    game::SectionDefinition section = section_of(functions);
    section.enemy_store_rows = rows;
    const std::vector<test_support::HookSiteEntry> at_row{
        {"store", "velm_native_enemy_equation_hook", kRam + 0x8, kRam}};
    EXPECT_TRUE(failures_of([&] { test_support::expect_enemy_store_rows_at_equation_sites(section, at_row); }).empty());
    const std::vector<test_support::HookSiteEntry> other_hook{{"store", "velm_native_other_hook", kRam + 0x8, kRam}};
    EXPECT_EQ(failures_of([&] { test_support::expect_enemy_store_rows_at_equation_sites(section, other_hook); }).size(),
              1u);
}

TEST(SectionChecks, KindRoutineOutsideTheSectionFails) {
    const std::vector<runtime::FunctionEntry> functions{{first_function, 0x0, 0x10}, {second_function, 0x10, 0x8}};
    const std::vector<game::ObjectKindRoutines> listed{{7, kRam, kRam + 0x10, 0}};
    const std::vector<game::ObjectKindRoutines> stray{{7, kRam, kRam + 0x14, 0}};
    game::SectionDefinition section = section_of(functions);
    section.object_kinds = listed;
    EXPECT_TRUE(failures_of([&] { test_support::expect_kind_routines_in_section(section); }).empty());
    section.object_kinds = stray;
    EXPECT_EQ(failures_of([&] { test_support::expect_kind_routines_in_section(section); }).size(), 1u);
}

}  // namespace
