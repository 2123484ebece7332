#pragma once
// The player motion and collision tests on guest RAM as the player's set-up leaves it (player_room.h), with the rooms
// they build.

#include "game/section00/object_parts.h"
#include "player_room.h"
#include "player_steps_stage.h"
#include "section03_fixture.h"

#include <cstdint>
#include <vector>

namespace section03_test {

class PlayerRoomTest : public Section03Test {
protected:
    PlayerRoomTest() {
        plant_player_records(mem);
        // A main model for the states the routines enter, whose steps run for real.
        player().part_kind(0) = game::section00::kPartModel;
        player().part_handle(0) = kMainModel;
    }
    static constexpr std::uint32_t kMainModel = 0x80660000;
    const PlayerStepsStage steps{mem, game::section03::kPlayerRecord, kMainModel};

    game::section03::velm_object_record player() const { return {mem, game::section03::kPlayerRecord}; }
    game::section03::velm_player_work_block work() const { return {mem, kPlayerWorkBlock}; }
    game::section03::velm_player_params params() const { return {mem, game::section03::kPlayerParamsRecord}; }

    void place_player(float x, float y, float z) const {
        player().x = x;
        player().y = y;
        player().z = z;
    }
    void set_stick(float x, float z) const {
        mem.set_f32(player_globals::kStickX, x);
        mem.set_f32(player_globals::kStickZ, z);
    }
    void set_buttons(std::uint16_t held, std::uint16_t pressed) const {
        mem.set_u16(player_globals::kButtonsHeld, held);
        mem.set_u16(player_globals::kButtonsPressed, pressed);
    }
    void set_airborne(bool airborne) const { params().air_flags = airborne ? 1 : 0; }

    void build_room(const std::vector<RoomSurface>& surfaces) const { section03_test::build_room(mem, surfaces); }

    // The ground globals for the player where it stands, as each tick begins with.
    void probe_ground() { call().f12(0.0f).f14(0.0f).call(velm_player_ground_probe); }
};

}  // namespace section03_test
