#include "stage_overlay_fixture.h"

#include "game/section03/object_pool.h"
#include "game/section_definitions.h"
#include "test_support/section_test.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace stage_overlay_test {

StageOverlayTest::StageOverlayTest(const game::SectionDefinition& overlay, Overlay placed)
    : SectionTest(placed == Overlay::Resident ? overlay : velm_section03_definition(),
                  placed == Overlay::Resident
                      ? std::initializer_list<const game::SectionDefinition*>{&velm_section03_definition(),
                                                                              &velm_section01_definition(),
                                                                              &velm_section00_definition()}
                      : std::initializer_list<const game::SectionDefinition*>{&velm_section01_definition(),
                                                                              &velm_section00_definition()}) {
    mem.set_u32(game::section03::kCurrentObject, object.address());
    mem.set_u32(game::section03::kCurrentWork, kWork);
    object.state = 1;
    object.work = kWork;
    work.first_call = 1;
}

std::vector<test_support::RecordedCall> StageOverlayTest::calls_to(std::uint32_t address) const {
    std::vector<test_support::RecordedCall> found;
    for (const auto& c : calls.calls()) {
        if (c.address == address) {
            found.push_back(c);
        }
    }
    return found;
}

}  // namespace stage_overlay_test
