#pragma once
// The player's tests: the world's objects on synthetic guest RAM with the player's records bound to
// a character, its two work blocks on the game heap and both records active; every player routine
// runs as it is.

#include "game/section00/model_instance.h"
#include "game/section01/game_state.h"
#include "game/section03/functions.h"
#include "game/section03/player_parts.h"
#include "game/section03/player_records.h"
#include "game/section03/player_setup.h"
#include "game/section03/world_globals.h"
#include "object_world_fixture.h"

#include <cstdint>
#include <iterator>

namespace section03_test {

class PlayerTest : public ObjectWorldTest {
protected:
    explicit PlayerTest(std::int32_t character = 0) {
        game::section00::velm_game_state{mem}.current_character = static_cast<std::uint8_t>(character);
        call(velm_player_bind_records);
        for (const std::uint32_t global :
             {game::section03::velm_player_globals::kWork, game::section03::velm_player_globals::kFloatWork}) {
            const std::uint32_t block = call(velm_heap_alloc, {game::section03::kObjectWorkSize}).v0();
            call(velm_object_work_init, {block});
            mem.set_u32(global, block);
        }
        player().work = mem.u32(game::section03::velm_player_globals::kWork);
        float_object().work = mem.u32(game::section03::velm_player_globals::kFloatWork);
        player().state = game::section03::player_state::kStanding;
        float_object().state = 1;
    }

    // The player as the world's start leaves it, every resource the one model asset, then standing.
    void create_player() {
        // The main model and its first ten animations in the first two lists; the other two are
        // empty.
        const std::int16_t m = kModelItem;
        const std::int16_t lists[] = {m, -1, m, m, m, m, m, m, m, m, m, m, -1, -1, -1};
        for (std::uint32_t k = 0; k < std::size(lists); ++k) {
            mem.set_s16(game::section03::kPlayerResourceLists + 2 * k, lists[k]);
        }
        const std::uint32_t c = game::section00::velm_game_state{mem}.current_character;
        for (std::uint32_t k = 0; k < 5; ++k) {
            mem.set_s16(game::section03::kPlayerItemResources + game::section03::kPlayerItemResourcesSize * c + 2 * k,
                        kModelItem);
        }
        for (std::uint32_t k = 0; k < 2; ++k) {
            mem.set_s16(game::section03::kPlayerFloatResources + game::section03::kPlayerFloatResourcesSize * c + 2 * k,
                        kModelItem);
        }
        call(velm_player_create);
        player().state = game::section03::player_state::kStanding;
        plant_sprite_scripts();
    }
    // The first `count` entries of the effect script table (by default every entry, the held
    // model's two among them): one frame.
    void plant_sprite_scripts(std::uint32_t count = 64) const {
        constexpr std::uint32_t kFrames = 0x80470000;
        constexpr std::uint32_t kDelays = 0x80470010;
        mem.set_u8(kFrames, 0);
        mem.set_u8(kFrames + 1, 255);
        mem.set_u8(kDelays, 4);
        for (std::uint32_t k = 0; k < count; ++k) {
            const std::uint32_t script =
                game::section03::kPlayerEffectScripts + game::section03::kPlayerEffectScriptSize * k;
            mem.set_u32(script, kFrames);
            mem.set_u32(script + 4, kDelays);
        }
    }
    game::section00::velm_model_instance main_model() const { return {mem, player().part_handle(0)}; }

    game::section03::velm_object_record player() const { return game::section03::player_object(mem); }
    game::section03::velm_object_record float_object() const { return game::section03::player_float_object(mem); }
    game::section03::velm_player_work_block work() const { return game::section03::player_work(mem); }
    game::section03::velm_player_params params() const { return game::section03::player_params(mem); }
    game::section00::velm_game_state game_state() const { return game::section00::velm_game_state{mem}; }

    // How often the stand-in at `address` ran.
    std::size_t calls_to(std::uint32_t address) const {
        std::size_t n = 0;
        for (const auto& c : calls.calls()) {
            n += c.address == address ? 1 : 0;
        }
        return n;
    }
};

}  // namespace section03_test
