#pragma once
// Section 9's kinds on the one section fixture, with the event flags of the common overlay and the
// area number and character of the game state as the game keeps them, and the object library, the
// messages, the screen fade and the area change stood in: a created group is the record `created`
// names (0: none).

#include "../stage_overlays/enemy_world.h"
#include "game/section00/progress_record.h"
#include "game/section00/screen_fade.h"
#include "game/section01/game_state.h"
#include "game/section03/area_changes.h"
#include "game/section03/object_creation.h"
#include "game/section03/world_module.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace section09_world {

namespace fn0 = game::section00::fn;
namespace fn1 = game::section01::fn;
namespace fn3 = game::section03::fn;

constexpr std::int16_t kMadeSlot = 55;

inline std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

class Section09Test : public stage_overlay_test::EnemyWorldTest {
protected:
    Section09Test() : EnemyWorldTest(velm_section09_definition()) {
        stand_ins({fn3::velm_world_show_message, fn0::velm_fade_set_rect, fn0::velm_fade_set_colour,
                   fn0::velm_fade_set_clear, fn0::velm_fade_out_start, fn3::velm_world_request_area_number,
                   fn3::velm_world_set_running, fn3::velm_object_set_running, fn3::velm_object_destroy_with_drop,
                   fn3::velm_current_object_start_once});
        answer(fn3::velm_world_message_pending, pending);
        stand_in(fn3::velm_object_create_group, [this](std::uint8_t*, guest_context* c) { c->r[2] = created; });
    }

    // The calls to the stand-in at `address` since the last forget_calls(), in order.
    std::vector<test_support::RecordedCall> recent(std::uint32_t address) const {
        const std::vector<test_support::RecordedCall> all = calls.calls();
        std::vector<test_support::RecordedCall> found;
        for (std::size_t n = since_; n < all.size(); ++n) {
            if (all[n].address == address) {
                found.push_back(all[n]);
            }
        }
        return found;
    }
    void forget_calls() { since_ = calls.calls().size(); }
    void set_flags(std::initializer_list<std::uint32_t> set) {
        call(velm_event_flags_clear_all, {});
        for (const std::uint32_t f : set) {
            call(velm_event_flag_set, {f});
        }
    }
    void set_area(std::int16_t area) const { game::section00::velm_game_state{mem}.current_area_number = area; }

    const game::section00::velm_object_record made{mem, game::section03::object_record_address(kMadeSlot)};
    std::uint32_t pending = 0;
    std::uint32_t created = 0;

private:
    std::size_t since_ = 0;
};

}  // namespace section09_world
