// Section 3's function list, assembled from its job tables (game/section03/functions.h): every
// guest address a translated function answers at, aliases included.
#include "game/section.h"
#include "game/section03/addresses.h"
#include "game/section03/functions.h"
#include "game/section_definitions.h"

#include <vector>

namespace {

using namespace game::section03;

#define VELM_SECTION03_ENTRY(name, address, size) game::function_at(name, kRamAddress, address, size),
const std::vector<runtime::FunctionEntry> kTranslatedFunctions = {
    VELM_SECTION03_JOBS(VELM_SECTION03_ENTRY, VELM_SECTION03_ENTRY)};
#undef VELM_SECTION03_ENTRY

}  // namespace

const game::SectionDefinition& velm_section03_definition() {
    static const game::SectionDefinition definition{3, kRomAddress, kRamAddress, kSize, kTranslatedFunctions};
    return definition;
}
