#pragma once
// Section 21's tests on the one section fixture (test_support/section_test.h): the race overlay
// resident behind the minigame framework, section 0 and the common overlay, with the players'
// records and the played sounds read back.

#include "game/section00/sound_interface.h"
#include "game/section21/addresses.h"
#include "game/section_definitions.h"
#include "runtime/native_hooks.h"
#include "test_support/section_test.h"

#include <cstdint>

namespace section21_test {

using game::section21::velm_s21_player;

// The first effect slot's number before anything played.
constexpr std::int32_t kNoEffect = -1;

class Section21Test : public test_support::SectionTest {
protected:
    Section21Test()
        : SectionTest(velm_section21_definition(),
                      {&velm_section20_definition(), &velm_section01_definition(), &velm_section00_definition()}) {
        clear_effect();
    }
    ~Section21Test() override { uninstall_native_hooks(); }

    velm_s21_player player(std::int32_t n) const { return game::section21::player(mem, n); }

    // With no sound player, a played effect keeps its number in the first effect slot.
    std::int32_t last_effect() const { return game::section00::velm_sound_slot{mem, game::section00::kEffectSlots}.id; }
    void clear_effect() const { game::section00::velm_sound_slot{mem, game::section00::kEffectSlots}.id = kNoEffect; }
};

}  // namespace section21_test
