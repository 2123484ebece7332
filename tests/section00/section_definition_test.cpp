// Section 0's function list: every entry inside the section and no guest address twice; sizes from
// the job tables that tile the code without overlapping; every named address of the tables, and
// every pending function of section 0, where the list says; hook sites inside their routines.
#include "game/section00/addresses.h"
#include "game/section00/functions.h"
#include "game/section00/hook_sites.h"
#include "runtime/os_calls.h"
#include "section00_fixture.h"
#include "test_support/section_checks.h"

#include <algorithm>
#include <vector>

namespace {

using namespace game::section00;

bool is_os_call_replacement(guest_func func) {
    const auto replacements = runtime::os_call_replacements();
    return std::any_of(replacements.begin(), replacements.end(),
                       [&](const runtime::OsCallReplacement& r) { return r.func == func; });
}

TEST(Section00Definition, EveryNamedAddressOfTheTablesAnswersWithItsFunction) {
    const auto& definition = velm_section00_definition();
    EXPECT_EQ(definition.index, 0u);
    const test_support::ListedEntry entries[] = {VELM_SECTION00_JOBS(VELM_LISTED_ENTRY, VELM_LISTED_ALIAS)};
    test_support::expect_listed(definition, entries);
}

// OS-call replacements answer at their library addresses with no code of their own; everything
// else tiles the code up to its end.
TEST(Section00Definition, MipsSizesTileTheCodeAndPendingFunctionsAreNotTranslatedYet) {
    test_support::expect_function_list_tiles_code(velm_section00_definition(), kCodeEnd, is_os_call_replacement);
}

TEST(Section00Definition, EveryHookSiteKeyIsUniqueAndLiesInItsRoutine) {
    const std::vector<test_support::HookSiteEntry> sites{VELM_SECTION00_HOOK_SITES(VELM_HOOK_SITE_ENTRY)};
    test_support::expect_hook_sites_inside_routines(velm_section00_definition(), sites);
}

}  // namespace
