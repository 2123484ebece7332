// Section 3's function list: every entry inside the section and no guest address twice; sizes from
// the job tables that tile the code without overlapping; every named address of the tables, and
// every pending function of section 3, where the list says; hook sites inside their routines.
#include "game/section03/addresses.h"
#include "game/section03/functions.h"
#include "game/section03/hook_sites.h"
#include "game/section_definitions.h"
#include "test_support/section_checks.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace game::section03;

TEST(Section03Definition, EveryNamedAddressOfTheTablesAnswersWithItsFunction) {
    const auto& definition = velm_section03_definition();
    EXPECT_EQ(definition.index, 3u);
    EXPECT_EQ(definition.rom_addr, kRomAddress);
    const test_support::ListedEntry entries[] = {VELM_SECTION03_JOBS(VELM_LISTED_ENTRY, VELM_LISTED_ALIAS)};
    test_support::expect_listed(definition, entries);
}

TEST(Section03Definition, MipsSizesTileTheCodeAndPendingFunctionsAreNotTranslatedYet) {
    test_support::expect_function_list_tiles_code(velm_section03_definition(), kCodeEnd);
}

TEST(Section03Definition, EveryHookSiteKeyIsUniqueAndLiesInItsRoutine) {
    const std::vector<test_support::HookSiteEntry> sites{VELM_SECTION03_HOOK_SITES(VELM_HOOK_SITE_ENTRY)};
    test_support::expect_hook_sites_inside_routines(velm_section03_definition(), sites);
}

}  // namespace
