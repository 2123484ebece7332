// Section 1's function list, assembled from its job tables (game/section01/functions.h): every
// guest address a translated function answers at, aliases included.
#include "game/section.h"
#include "game/section01/addresses.h"
#include "game/section01/functions.h"
#include "game/section_definitions.h"

#include <vector>

namespace {

using namespace game::section01;

#define VELM_SECTION01_ENTRY(name, address, size) game::function_at(name, kRamAddress, address, size),
const std::vector<runtime::FunctionEntry> kTranslatedFunctions = {
    VELM_SECTION01_JOBS(VELM_SECTION01_ENTRY, VELM_SECTION01_ENTRY)};
#undef VELM_SECTION01_ENTRY

}  // namespace

const game::SectionDefinition& velm_section01_definition() {
    static const game::SectionDefinition definition{1, kRomAddress, kRamAddress, kSize, kTranslatedFunctions};
    return definition;
}
