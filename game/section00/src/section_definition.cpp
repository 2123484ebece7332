// Section 0's function list: every guest address a translated function of section 0 answers at,
// aliases included, each entered with function_at(function, kRamAddress, guest address, MIPS size).
#include "game/section.h"
#include "game/section00/addresses.h"

#include <vector>

namespace {

using game::function_at;
using namespace game::section00;

const std::vector<runtime::FunctionEntry> kFunctions = {
};

}  // namespace

const game::SectionDefinition& velm_section00_definition() {
    static const game::SectionDefinition definition{0, kRomAddress, kRamAddress, kSize, kFunctions};
    return definition;
}
