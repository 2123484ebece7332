// Section 0's function list, assembled from its job tables (game/section00/functions.h): every
// guest address a translated function answers at, aliases included, and the OS library functions
// the runtime replaces at their own addresses.
#include "game/section.h"
#include "game/section00/addresses.h"
#include "game/section00/functions.h"
#include "game/section_definitions.h"
#include "runtime/os_calls.h"

#include <vector>

namespace {

using namespace game::section00;

#define VELM_SECTION00_ENTRY(name, address, size) game::function_at(name, kRamAddress, address, size),
const std::vector<runtime::FunctionEntry> kTranslatedFunctions = {
    VELM_SECTION00_JOBS(VELM_SECTION00_ENTRY, VELM_SECTION00_ENTRY)};
#undef VELM_SECTION00_ENTRY

// The OS library functions the runtime replaces answer at their own guest addresses, with no MIPS
// code of their own.
std::vector<runtime::FunctionEntry> with_os_call_replacements(std::vector<runtime::FunctionEntry> functions) {
    for (const runtime::OsCallReplacement& replacement : runtime::os_call_replacements()) {
        if (replacement.guest_address != 0) {
            functions.push_back(game::function_at(replacement.func, kRamAddress, replacement.guest_address, 0));
        }
    }
    return functions;
}

}  // namespace

const game::SectionDefinition& velm_section00_definition() {
    static const std::vector<runtime::FunctionEntry> functions = with_os_call_replacements(kTranslatedFunctions);
    static const game::SectionDefinition definition{0, kRomAddress, kRamAddress, kSize, functions};
    return definition;
}
