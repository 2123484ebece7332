#pragma once
// A slot-C overlay's stage objects on the enemies' world (enemy_world.h), with the event flags of
// the common overlay as the game keeps them and the group creation stood in: a created group is
// the record `created` names (0: none), and the heading of each (its stack argument) is kept.
// Calls are read since the last forget_calls(), so one case of a table sees only its own. The
// spawn point, the contact being answered and, once stand_in_floor_probe() is called, the floor
// probe's two heights and which of them applies are the test's to set.

#include "enemy_world.h"
#include "game/section00/resource_manager.h"
#include "game/section01/game_state.h"
#include "game/section03/contact_handling.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_motion.h"
#include "game/section03/object_pool.h"
#include "test_support/guest_functions.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace stage_overlay_test {

std::uint32_t bits(float f);

class StageObjectWorldTest : public EnemyWorldTest {
protected:
    static constexpr std::int16_t kMadeSlot = 55;
    static constexpr std::uint32_t kMadeWork = 0x8051A000;

    explicit StageObjectWorldTest(const game::SectionDefinition& overlay);

    void stand_in_floor_probe();
    void spawn_at(std::int16_t x, std::int16_t y, std::int16_t z, std::int16_t yaw, std::int16_t p5) const;
    void contact(std::int32_t code, std::int32_t part);

    // The calls to the stand-in at `address` since the last forget_calls(), in order.
    std::vector<test_support::RecordedCall> recent(std::uint32_t address) const;
    void forget_calls();
    std::vector<std::uint32_t> animations() const;
    bool flag(std::uint32_t f);
    void set_flag(std::uint32_t f);
    // Exactly the flags `set` are set.
    void set_flags(std::initializer_list<std::uint32_t> set);

    // The record the stood-in group creation hands out.
    const game::section00::velm_object_record made{mem, game::section03::object_record_address(kMadeSlot)};
    const game::section03::velm_object_work made_work{mem, kMadeWork};
    std::uint32_t created = 0;
    std::vector<std::uint32_t> group_headings;
    float first_height = 15.5f;
    float second_height = 44.75f;
    std::uint32_t second_applies = 0;

private:
    std::size_t since_ = 0;
};

}  // namespace stage_overlay_test
