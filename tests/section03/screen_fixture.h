#pragma once
// The in-world screens' tests on the world's guest RAM: a room to unload and load again (its model
// and collision mesh already loaded, so each load takes a reference and reads no cartridge), effect
// players that record every sound the screens play, a party, the player free to act, and the
// controller's new presses and d-pad auto-repeat as the world's update leaves them.

#include "game/section00/controller_tables.h"
#include "game/section00/game_heap.h"
#include "game/section00/model_instance.h"
#include "game/section00/progress_record.h"
#include "game/section00/resource_manager.h"
#include "game/section00/screen_fade.h"
#include "game/section03/object_pool.h"
#include "game/section03/player_records.h"
#include "game/section03/screen_frame.h"
#include "game/section03/stage_setup.h"
#include "game/section03/world_globals.h"
#include "player_steps_stage.h"
#include "world_fixture.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace section03_test {

class ScreenTest : public WorldTest {
protected:
    static constexpr std::uint32_t kRoomModelAsset = 3100;
    static constexpr std::uint32_t kRoomMeshAsset = 3101;
    static constexpr std::uint32_t kRoomModelList = 0x80642000;
    static constexpr std::uint32_t kRoomMesh = 0x80642100;

    static constexpr std::uint32_t kEmptyData = 0x80644000;
    static constexpr std::uint32_t kFirstResourceAsset = 3300;

    ScreenTest() {
        plant_room();
        // The screens' own models, animations and images, already loaded with empty data; as a
        // model, it draws with its data in segment 6 like the game's models.
        mem.fill(kEmptyData, 0, 0x100);
        mem.set_u32(kEmptyData + game::section00::model_data::kFirstSegment, 6);
        for (const std::int32_t id : {1142, 1143, 2629, 2630, 2631, 2632, 2633, 2634, 2635, 2665, 2666, 2667, 2668}) {
            plant_resource(id);
        }
        mem.set_s8(game::section00::fade::kMode, -2);
        for (std::int32_t c = 0; c < 6; ++c) {
            set_member(c, true, static_cast<std::int8_t>(2 + c));
        }
        mem.set_u32(game::section03::velm_player_globals::kPartyPair, 0x801B361B);
        player().state = 1;
        sounds.forget();
    }

    game::section03::velm_object_record player() const { return game::section03::player_record(mem); }

    void set_member(std::int32_t c, bool joined, std::int8_t health) const {
        const game::section00::velm_game_state state{mem};
        state.joined(c) = joined ? 1 : 0;
        state.health(c) = health;
    }

    // One frame's input: the new presses and the d-pad's auto-repeat.
    void press(std::uint16_t buttons, std::uint16_t pad = 0) const {
        mem.set_u16(game::section00::kCurrentPadNewlyPressed, buttons);
        mem.set_u16(game::section00::kStickRepeatDirection, pad);
    }

    std::vector<std::int32_t> sounds_played() {
        std::vector<std::int32_t> played = sounds.sounds_played();
        sounds.forget();
        return played;
    }

    std::uint16_t references(std::uint32_t asset) const {
        return game::section00::asset_records(mem)[asset].references;
    }
    std::uint16_t pending_releases(std::uint32_t asset) const {
        return game::section00::asset_records(mem)[asset].pending_releases;
    }

    // A resource of ROM table 0 as already loaded with empty data; its asset record.
    std::uint32_t plant_resource(std::int32_t id) {
        const std::uint32_t index = kFirstResourceAsset + next_resource_++;
        plant_loaded_asset(index, id, kEmptyData);
        return index;
    }

    // The asset record of a loaded item.
    std::uint32_t asset_of(std::int32_t id) const {
        for (std::uint32_t n = 0; n < game::section00::kAssetRecordCount; ++n) {
            if (game::section00::asset_records(mem)[n].data != 0 && game::section00::asset_records(mem)[n].id == id) {
                return n;
            }
        }
        return game::section00::kAssetRecordCount;
    }

    // Screen `which` opened from play as the selector opens it, run through its opening frame,
    // left with `leave` and closed back to play.
    void open_and_close(std::uint32_t which, guest_func update, std::uint16_t leave) {
        call(velm_world_open_screen, {which, 0});
        press(0);
        call(update);
        press(leave);
        call(update);
        press(0);
        call(update);
    }

    // Where the game heap places the next block of `size`, freed again at once: the same place
    // after many screens means they gave back all they took.
    std::uint32_t next_heap_block(std::uint32_t size) {
        const std::uint32_t block = call(velm_heap_alloc, {size}).v0();
        call(velm_heap_free, {block});
        return block;
    }

    struct Counts {
        std::uint16_t references;
        std::uint16_t pending_releases;
        bool operator==(const Counts&) const = default;
    };
    Counts counts(std::uint32_t asset) const { return {references(asset), pending_releases(asset)}; }
    // `before` with `uses` more loads, each given back by a release the next sweep carries out.
    static Counts with_deferred(Counts before, std::uint16_t uses) {
        return {static_cast<std::uint16_t>(before.references + uses),
                static_cast<std::uint16_t>(before.pending_releases + uses)};
    }
    // The counts of `assets` after `cycles`, then after the sweep that carries out the releases.
    template <typename Cycle>
    void expect_balanced_after(std::uint32_t cycles, const std::vector<std::pair<std::uint32_t, std::uint16_t>>& assets,
                               Cycle cycle) {
        call(velm_asset_sweep);
        std::vector<Counts> before;
        for (const auto& [asset, uses] : assets) {
            before.push_back(counts(asset));
        }
        const std::uint32_t heap_before = next_heap_block(0x100);
        for (std::uint32_t n = 0; n < cycles; ++n) {
            cycle();
        }
        for (std::size_t i = 0; i < assets.size(); ++i) {
            EXPECT_EQ(counts(assets[i].first),
                      with_deferred(before[i], static_cast<std::uint16_t>(cycles * assets[i].second)))
                << "asset " << assets[i].first;
        }
        EXPECT_EQ(next_heap_block(0x100), heap_before) << "the work blocks and models given back";
        call(velm_asset_sweep);
        for (std::size_t i = 0; i < assets.size(); ++i) {
            EXPECT_EQ(counts(assets[i].first), before[i]) << "asset " << assets[i].first << " after the sweep";
        }
    }

    PlayerStepsStage sounds{mem, game::section03::object_record_address(1), kPlayerModel};

private:
    std::uint32_t next_resource_ = 0;

    // The room's model (an empty scenery list) and its collision mesh as already loaded.
    void plant_room() const {
        const game::section03::velm_room_record room{mem, kWorldRoom};
        room.model_item = 7;
        room.collision_item = 8;
        mem.set_s32(kRoomModelList, -1);
        mem.fill(kRoomMesh, 0, 0x40);
        plant_loaded_asset(kRoomModelAsset, 500007, kRoomModelList);
        plant_loaded_asset(kRoomMeshAsset, 500008, kRoomMesh);
    }
};

}  // namespace section03_test
