#pragma once
// The fixture the quarter-screen races of sections 25 and 26 share: the section resident behind
// the framework, its instrumented routines run under the recorder's lockstep stand-in, settled
// after every call and its faults failures when the case ends, the game's generator from a seed
// of the section's and the first effect slot, where an effect keeps its number with no sound
// player.

#include "game/section.h"
#include "game/section00/random_angles.h"
#include "game/section00/sound_interface.h"
#include "runtime/native_hooks.h"
#include "test_support/minigame_lockstep.h"
#include "test_support/section_test.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace section25_test {

class LockstepSectionTest : public test_support::SectionTest {
protected:
    LockstepSectionTest(const game::SectionDefinition& section,
                        std::initializer_list<const game::SectionDefinition*> loaded_with,
                        std::vector<std::uint32_t> instrumented, std::uint16_t seed)
        : SectionTest(section, loaded_with), section_(section), instrumented_(std::move(instrumented)) {
        watch();
        set_random(seed);
    }
    ~LockstepSectionTest() override {
        if (lockstep) {
            lockstep->settle();
            for (const std::string& fault : lockstep->faults()) {
                ADD_FAILURE() << fault;
            }
        }
        uninstall_native_hooks();
    }

    // A lockstep stand-in anew over the section's instrumented routines.
    void watch() {
        lockstep.emplace();
        lockstep->expect_routines(section_, instrumented_);
    }

    // A call, after which the lockstep stand-in checks the last reported word before the test
    // plants anything for the next one.
    GuestCallResult call(guest_func fn, std::initializer_list<std::uint32_t> args = {}) {
        const GuestCallResult result = SectionTest::call(fn, args);
        if (lockstep) {
            lockstep->settle();
        }
        return result;
    }

    // With no sound player an effect keeps its number in the first effect slot.
    std::int32_t last_effect() const { return game::section00::velm_sound_slot{mem, game::section00::kEffectSlots}.id; }
    void clear_effect() const { game::section00::velm_sound_slot{mem, game::section00::kEffectSlots}.id = -1; }

    void set_random(std::uint16_t state) const { mem.set_u16(game::section00::kRandomState, state); }
    std::uint16_t random_state() const { return mem.u16(game::section00::kRandomState); }

    // Gone in a case whose thousands of steps only count draws, where checking every word costs
    // seconds.
    std::optional<test_support::MinigameLockstep> lockstep;

private:
    const game::SectionDefinition& section_;
    const std::vector<std::uint32_t> instrumented_;
};

}  // namespace section25_test
