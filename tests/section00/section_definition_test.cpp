// Section 0's function list: every entry inside the section and no guest address twice; sizes from
// the job tables that tile the code without overlapping; every named address of the tables, and
// every pending function of section 0, where the list says; hook sites inside their routines.
#include "game/pending_functions.h"
#include "game/section00/addresses.h"
#include "game/section00/functions.h"
#include "game/section00/hook_sites.h"
#include "runtime/os_calls.h"
#include "section00_fixture.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

using namespace game::section00;

struct Listed {
    guest_func func;
    std::uint32_t size;
};

std::map<std::uint32_t, Listed> listed_by_address() {
    std::map<std::uint32_t, Listed> listed;
    const auto& section = velm_section00_definition();
    for (const auto& entry : section.functions) {
        listed.emplace(section.ram_addr + entry.offset, Listed{entry.func, entry.size});
    }
    return listed;
}

bool is_os_call_replacement(guest_func func) {
    const auto replacements = runtime::os_call_replacements();
    return std::any_of(replacements.begin(), replacements.end(),
                       [&](const runtime::OsCallReplacement& r) { return r.func == func; });
}

TEST(Section00Definition, EveryAddressLiesInTheSectionOnce) {
    const auto& section = velm_section00_definition();
    EXPECT_EQ(section.index, 0u);
    std::set<std::uint32_t> offsets;
    for (const auto& entry : section.functions) {
        EXPECT_NE(entry.func, nullptr);
        EXPECT_LT(entry.offset, section.size) << std::hex << section.ram_addr + entry.offset;
        EXPECT_TRUE(offsets.insert(entry.offset).second) << "twice: " << std::hex << section.ram_addr + entry.offset;
    }
}

TEST(Section00Definition, EveryNamedAddressOfTheTablesAnswersWithItsFunction) {
    const auto listed = listed_by_address();
    const auto expect_listed = [&](const char* name, guest_func func, std::uint32_t address, std::uint32_t size) {
        const auto it = listed.find(address);
        ASSERT_NE(it, listed.end()) << name;
        EXPECT_EQ(it->second.func, func) << name;
        EXPECT_EQ(it->second.size, size) << name;
    };
#define VELM_EXPECT_LISTED(name, address, size) expect_listed(#name, name, address, size);
    VELM_SECTION00_JOBS(VELM_EXPECT_LISTED, VELM_EXPECT_LISTED)
#undef VELM_EXPECT_LISTED
#define VELM_EXPECT_NAMED(name, address, size) EXPECT_EQ(fn::name, listed.find(fn::name)->first) << #name;
    VELM_SECTION00_JOBS(VELM_EXPECT_NAMED, VELM_NO_TABLE_ENTRY)
#undef VELM_EXPECT_NAMED
}

// Sizes are the MIPS code's: positive multiples of 4 that end before the next function the game is
// known to have (translated, replaced or pending), the last one by the end of the section's code.
TEST(Section00Definition, MipsSizesTileTheCodeWithoutOverlapping) {
    const auto listed = listed_by_address();
    std::set<std::uint32_t> starts;
    for (const auto& [address, entry] : listed) {
        starts.insert(address);
    }
    for (const game::PendingFunction& pending : game::kPendingFunctions) {
        if (pending.section == "section00") {
            starts.insert(pending.address);
        }
    }
    for (const auto& [address, entry] : listed) {
        if (is_os_call_replacement(entry.func)) {
            EXPECT_EQ(entry.size, 0u) << std::hex << address;
            continue;
        }
        EXPECT_GT(entry.size, 0u) << std::hex << address;
        EXPECT_EQ(entry.size % 4, 0u) << std::hex << address;
        const auto next = starts.upper_bound(address);
        const std::uint32_t end = next == starts.end() ? kCodeEnd : *next;
        EXPECT_LE(address + entry.size, end) << std::hex << address << " overlaps 0x" << end;
    }
    EXPECT_LT(listed.rbegin()->first, kCodeEnd);
}

TEST(Section00Definition, PendingFunctionsLieInTheSectionAndAreNotTranslatedYet) {
    const auto listed = listed_by_address();
    for (const game::PendingFunction& pending : game::kPendingFunctions) {
        if (pending.section != "section00") {
            continue;
        }
        EXPECT_GE(pending.address, kRamAddress) << pending.name;
        EXPECT_LT(pending.address, kCodeEnd) << pending.name;
        EXPECT_EQ(pending.address % 4, 0u) << pending.name;
        EXPECT_EQ(listed.count(pending.address), 0u)
            << pending.name << " is translated: move it from game/pending_functions.h into its job table";
    }
}

}  // namespace

namespace {

TEST(Section00Definition, EveryHookSiteKeyIsUniqueAndLiesInItsRoutine) {
    const auto listed = listed_by_address();
    std::set<std::pair<std::string, std::uint32_t>> keys;
    const auto expect_inside = [&](const char* name, const char* hook, std::uint32_t key, std::uint32_t routine) {
        EXPECT_TRUE(keys.insert({hook, key}).second) << name << " is another site's key too";
        const auto it = listed.find(routine);
        ASSERT_NE(it, listed.end()) << name;
        EXPECT_GE(key, routine) << name;
        EXPECT_LT(key, routine + it->second.size) << name;
    };
#define VELM_EXPECT_SITE_INSIDE(name, key, hook, routine) expect_inside(#name, #hook, key, fn::routine);
    VELM_SECTION00_HOOK_SITES(VELM_EXPECT_SITE_INSIDE)
#undef VELM_EXPECT_SITE_INSIDE
}

}  // namespace
