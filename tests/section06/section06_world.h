#pragma once
// Section 6's kinds on the one section fixture, with the event flags, item counts and the scene's
// done word of the common overlay and the world module, and the object library, the messages and
// the group creation stood in: a created group is the record `created` names (0: none).

#include "../stage_overlays/enemy_world.h"
#include "game/section00/progress_record.h"
#include "game/section00/sprite_anims.h"
#include "game/section01/game_state.h"
#include "game/section03/item_use.h"
#include "game/section03/object_creation.h"
#include "game/section03/pickup_states.h"
#include "game/section03/world_module.h"
#include "runtime/native_hooks/object_library.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace section06_world {

namespace fn0 = game::section00::fn;
namespace fn1 = game::section01::fn;
namespace fn3 = game::section03::fn;

constexpr std::int16_t kMadeSlot = 55;
constexpr std::uint32_t kMadeWork = 0x8051A000;

inline std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

class Section06Test : public stage_overlay_test::EnemyWorldTest {
protected:
    Section06Test() : EnemyWorldTest(velm_section06_definition()) {
        stand_ins({fn0::velm_object_part_set_hidden, fn3::velm_object_work_set_byte_2c,
                   fn3::velm_world_show_message_frozen, fn0::velm_object_part_start_sprite_anim,
                   fn3::velm_pickup_apply_kind_scale});
        answer(fn3::velm_world_message_pending, pending);
        stand_in(fn3::velm_object_create_group, [this](std::uint8_t*, guest_context* c) {
            group_headings.push_back(mem.u32(static_cast<std::uint32_t>(c->r[29]) + 16));
            c->r[2] = created;
        });
        made.work = kMadeWork;
        made.state = 1;
        made_work.hit_flash = 7;
        velm_native_enemy_update_gate.install(
            [](std::uint8_t*, guest_context*, std::uint32_t, std::uint32_t, guest_func) { return false; });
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
    std::vector<std::uint32_t> animations() const {
        std::vector<std::uint32_t> found;
        for (const auto& c : recent(fn0::velm_object_part_set_animation)) {
            found.push_back(c.args[2]);
        }
        return found;
    }
    bool flag(std::uint32_t f) { return call(velm_event_flag_test, {f}).v0() != 0; }
    void set_flag(std::uint32_t f) { call(velm_event_flag_set, {f}); }
    std::uint8_t item(std::int32_t i) const { return game::section00::velm_game_state{mem}.item_count(i); }
    std::int32_t done_word() const { return game::section03::velm_item_use{mem}.done; }
    std::int16_t phase() const { return work.counter[0]; }
    void set_scale(float s) {
        object.scale_x = s;
        object.scale_y = s;
        object.scale_z = s;
    }
    std::vector<std::uint32_t> messages() const {
        std::vector<std::uint32_t> found;
        for (const auto& c : recent(fn3::velm_world_show_message_frozen)) {
            found.push_back(c.args[0]);
        }
        return found;
    }
    // Part 0's hidden switch as the last call left it on `record`.
    std::uint32_t last_hidden(std::uint32_t record) const {
        std::uint32_t mode = 99;
        for (const auto& c : recent(fn0::velm_object_part_set_hidden)) {
            if (c.args[0] == record && c.args[1] == 0) {
                mode = c.args[2];
            }
        }
        return mode;
    }
    std::uint32_t last_shadow() const { return recent(fn3::velm_object_work_set_byte_2c).back().args[2]; }

    const game::section00::velm_object_record made{mem, game::section03::object_record_address(kMadeSlot)};
    const game::section03::velm_object_work made_work{mem, kMadeWork};
    std::uint32_t pending = 0;
    std::uint32_t created = 0;
    // The heading (float bits, the stack argument) of each group created.
    std::vector<std::uint32_t> group_headings;

private:
    std::size_t since_ = 0;
};

}  // namespace section06_world
