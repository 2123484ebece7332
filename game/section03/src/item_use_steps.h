#pragma once
// The steps the item kinds' check and run routines share, on the item-use state: the searches
// that remember their target, the area and event-flag tests, a stage object's reaction state, the
// world's freeze, the waits of the run routines and the item's consumption.

#include "game/section00/progress_record.h"
#include "game/section01/game_state.h"
#include "game/section03/functions.h"
#include "game/section03/item_use.h"
#include "game/section03/object_pool.h"
#include "game/section03/world_globals.h"
#include "runtime/guest_call.h"

#include <cstdint>

namespace game::section03 {

// The player's state while it reacts to an item's use.
constexpr std::int32_t kReactionState = 100;

class ItemUseSteps {
public:
    ItemUseSteps(std::uint8_t* rdram, guest_context* ctx) : rdram_(rdram), ctx_(ctx), mem_(rdram), use(mem_) {}

    GuestMemory mem() const { return mem_; }
    GuestCall call() const { return GuestCall{rdram_, ctx_}; }

    std::int16_t area() const { return section00::velm_game_state{mem_}.current_area_number; }
    bool flag(std::int32_t n) const {
        return call().arg(n).call_at(game::section01::fn::velm_event_flag_test).v0() != 0;
    }
    void set_flag(std::int32_t n) const { call().arg(n).call_at(game::section01::fn::velm_event_flag_set); }
    void clear_flag(std::int32_t n) const { call().arg(n).call_at(game::section01::fn::velm_event_flag_clear); }

    velm_object_record player() const { return player_record(mem_); }
    velm_object_record record(std::uint32_t address) const { return velm_object_record{mem_, address}; }
    velm_object_record target() const { return record(use.target); }

    // The first object of `kind` within `distance` of the player, which becomes the target.
    std::uint32_t find_near(std::int32_t kind, float distance) const {
        const std::uint32_t found =
            call().arg(kind).arg_float_bits(distance).call(velm_object_find_kind_near_player).v0();
        use.target = found;
        return found;
    }
    // The next object of `kind` in the pool after `after` (from the first when 0).
    std::uint32_t find_by_kind(std::uint32_t after, std::int32_t kind) const {
        const std::uint32_t start = after == 0 ? 0 : after + kObjectRecordSize;
        return call().arg(start).arg(kind).call(velm_object_find_by_kind).v0();
    }

    // A state entered from outside its object's routines starts with its set-up.
    void enter(const velm_object_record& object, std::int32_t state) const {
        object.state = state;
        velm_object_work{mem_, object.work}.first_call = 0;
    }
    void set_world_running(std::uint32_t run) const { call().arg(run).call(velm_world_set_running); }
    void let_run(const velm_object_record& object) const {
        call().arg(1u).arg(object.address()).call(velm_object_set_running);
    }

    // A wait of n completes in the tick in which the counter first exceeds n.
    bool waited(std::int16_t n) const {
        use.counter = static_cast<std::int16_t>(use.counter + 1);
        if (use.counter > n) {
            use.counter = 0;
            return true;
        }
        return false;
    }
    void advance() const { use.phase = static_cast<std::int16_t>(use.phase + 1); }

    void consume(std::int32_t kind, std::int32_t units = 1) const {
        call().arg(kind).arg(-units).call_at(game::section01::fn::velm_item_count_add);
    }
    void end() const { call().call(velm_item_use_end); }

private:
    std::uint8_t* rdram_;
    guest_context* ctx_;
    GuestMemory mem_;

public:
    velm_item_use use;
};

}  // namespace game::section03
