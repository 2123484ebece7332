#pragma once
// The item use on synthetic guest RAM: the player at a point with its parameter record, party pair
// and character, world objects of given kinds placed at distances from it, the game state's area,
// flags and health, and the sound system, so that checks and runs use the game's own searches,
// event flags, item counts, freeze, wipe and sounds. The player's entries that the world's freeze
// chooses between go by address and are stood in.

#include "game/section00/progress_record.h"
#include "game/section00/sound_interface.h"
#include "game/section01/game_state.h"
#include "game/section03/functions.h"
#include "game/section03/object_pool.h"
#include "game/section03/player_records.h"
#include "game/section03/stage_setup.h"
#include "game/section03/world_globals.h"
#include "player_steps_stage.h"
#include "section03_fixture.h"
#include "sound_stage.h"

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace section03_test {

class ItemUseTest : public Section03Test {
protected:
    static constexpr std::uint32_t kWorks = 0x80600000;
    static constexpr std::uint32_t kArea = 0x80610000;
    static constexpr std::uint32_t kDestinations = 0x80610040;
    static constexpr std::int8_t kMaximumHealth = 10;

    ItemUseTest() {
        namespace s3 = game::section03;
        mem.set_u32(s3::kPlayerObject, s3::object_record_address(s3::kPlayerSlot));
        mem.set_u32(s3::kPlayerParameters, s3::kPlayerParamsRecord);
        mem.set_u32(s3::velm_player_globals::kPartyPair, game::section00::velm_game_state::kAddress + 0x0B);
        mem.set_u32(s3::velm_player_globals::kCharacter, game::section01::velm_character_record{mem, 0}.address());
        player().state = 1;
        player().work = kWorks;
        game::section01::velm_character_record{mem, 0}.maximum_health = kMaximumHealth;
        state().joined(0) = 1;
        state().health(0) = kMaximumHealth;
        mem.set_u32(s3::velm_world_globals::kCurrentArea, kArea);
        s3::velm_area_record{mem, kArea}.exit_table = kDestinations;
        for (std::uint32_t k = 0; k < game::section00::kEffectSlotCount; ++k) {
            effect_slot(k).id = -1;
        }
        call(velm_item_use_reset);
        // The uses freeze and resume the world, which enter the player's held and free states.
        PlayerStepsStage::plant_player_at_rest(mem, s3::object_record_address(s3::kPlayerSlot), kWorks);
    }

    static std::uint32_t bits(float v) { return std::bit_cast<std::uint32_t>(v); }

    game::section00::velm_game_state state() const { return game::section00::velm_game_state{mem}; }
    game::section03::velm_item_use use() const { return game::section03::velm_item_use{mem}; }
    game::section03::velm_object_record record(std::int32_t slot) const {
        return {mem, game::section03::object_record_address(slot)};
    }
    game::section03::velm_object_record player() const { return record(game::section03::kPlayerSlot); }
    game::section03::velm_object_work work(std::int32_t slot) const { return {mem, record(slot).work}; }
    game::section00::velm_sound_slot effect_slot(std::uint32_t k) const {
        return {mem, game::section00::kEffectSlots + game::section00::velm_sound_slot::kSize * k};
    }

    // A live world object of `kind` in `slot`, `distance` along x from the player, in `state`.
    void place(std::int32_t slot, std::int16_t kind, float distance, std::int32_t object_state = 1) const {
        const auto r = record(slot);
        r.state = object_state;
        r.work = kWorks + 0x100u * static_cast<std::uint32_t>(slot);
        r.x = player().x + distance;
        r.y = player().y;
        r.z = player().z;
        mem.fill(r.work, 0, game::section03::kObjectWorkSize);
        work(slot).kind = kind;
        work(slot).first_call = 1;
    }
    void put_player(float x, float y, float z) const {
        player().x = x;
        player().y = y;
        player().z = z;
    }
    void set_area(std::int16_t area) const { state().current_area_number = area; }
    void set_flags(std::initializer_list<std::int32_t> flags) {
        for (const std::int32_t f : flags) {
            call(velm_event_flag_set, {static_cast<std::uint32_t>(f)});
        }
    }
    bool flag(std::int32_t f) { return call(velm_event_flag_test, {static_cast<std::uint32_t>(f)}).v0() != 0; }
    void set_count(std::int32_t item, std::int8_t count) const {
        state().item_count(item) = static_cast<std::uint8_t>(count);
    }
    std::int32_t count(std::int32_t item) const { return static_cast<std::int8_t>(state().item_count(item)); }
    // Whether the world's freeze holds for the object in `slot`.
    bool world_frozen(std::int32_t slot) const { return work(slot).frozen != 0; }

    std::uint32_t check(std::uint32_t kind) { return call(velm_s3_801D4978, {kind}).v0(); }
    void begin(std::int32_t kind) { call(velm_item_use_begin, {static_cast<std::uint32_t>(kind)}); }
    void tick() { call(velm_s3_801D4E30); }
    bool in_use() const { return use().kind != game::section03::kNoItemInUse; }
    // Ticks until the use ends, at most `limit`; the count of ticks, the last one included.
    std::int32_t ticks_to_end(std::int32_t limit) {
        for (std::int32_t n = 1; n <= limit; ++n) {
            tick();
            if (!in_use()) {
                return n;
            }
        }
        return -1;
    }

    SoundStage sound{mem};
};

}  // namespace section03_test
