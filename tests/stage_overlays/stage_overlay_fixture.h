#pragma once
// A slot-A stage overlay's tests on the one section fixture (test_support/section_test.h): the
// overlay resident beside the world module, the common overlay and section 0, with one enemy as
// the current object. An overlay that is not resident comes in as the game loads it: from the
// cartridge, through the world's own overlay loading.

#include "game/section.h"
#include "game/section03/object_pool.h"
#include "game/section_definitions.h"
#include "test_support/section_test.h"

#include <cstdint>
#include <vector>

namespace stage_overlay_test {

class StageOverlayTest : public test_support::SectionTest {
protected:
    static constexpr std::uint32_t kWork = 0x80510000;

    enum class Overlay { Resident, FromCartridge };

    explicit StageOverlayTest(const game::SectionDefinition& overlay, Overlay placed = Overlay::Resident);

    // The recorded calls to the stand-in at `address`, in order.
    std::vector<test_support::RecordedCall> calls_to(std::uint32_t address) const;

    const game::section00::velm_object_record object{mem, game::section03::object_record_address(40)};
    const game::section03::velm_object_work work{mem, kWork};
};

}  // namespace stage_overlay_test
