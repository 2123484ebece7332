#pragma once
// The player's action states on synthetic guest RAM: the player's records bound as the set-up
// binds them, a main model with an animation clock the tests set, what the states' shared steps
// reach (player_steps_stage.h), the current area with one exit out of the world, and the preview
// hook recording every site it is called at.

#include "game/section00/model_instance.h"
#include "game/section00/object_parts.h"
#include "game/section00/sound_interface.h"
#include "game/section03/functions.h"
#include "game/section03/hook_sites.h"
#include "game/section03/player_items.h"
#include "game/section03/player_records.h"
#include "game/section03/player_state_steps.h"
#include "osemu/os_records.h"
#include "player_item_models.h"
#include "player_resources.h"
#include "player_steps_stage.h"
#include "runtime/native_hooks/world_module.h"
#include "section03_fixture.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace section03_test {

using test_support::RecordedCall;

// What the preview hook met and what it answers: by site, a result and, at value sites, a
// replacement for the result register.
struct PreviewScript {
    std::vector<std::uint32_t> sites;
    std::map<std::uint32_t, std::int32_t> answers;
    std::map<std::uint32_t, std::uint32_t> v0;
    std::map<std::uint32_t, float> f0;
};
inline PreviewScript preview_script;

inline std::int32_t scripted_preview(std::uint8_t*, guest_context* ctx, std::uint32_t site) {
    preview_script.sites.push_back(site);
    if (const auto v = preview_script.v0.find(site); v != preview_script.v0.end()) {
        ctx->r[reg::v0] = guest_sext32(v->second);
    }
    if (const auto f = preview_script.f0.find(site); f != preview_script.f0.end()) {
        guest_set_fpr_s(ctx, 0, f->second);
    }
    const auto a = preview_script.answers.find(site);
    return a == preview_script.answers.end() ? 0 : a->second;
}

// A case's name as a test name: letters and digits, words joined by underscores.
inline std::string test_name(std::string_view text) {
    std::string name;
    for (const char c : text) {
        name += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
    }
    return name;
}

class PlayerStatesTest : public Section03Test {
public:
    static constexpr std::uint32_t kWork = 0x80380000;
    static constexpr std::uint32_t kModel = 0x80381000;
    static constexpr std::uint32_t kChannels = 0x80381200;
    static constexpr std::uint32_t kArea = 0x80381400;
    static constexpr std::int32_t kCharacterNumber = 2;
    static constexpr std::uint32_t kPartyPair = 0x801B361B + 2 * kCharacterNumber;
    static constexpr std::uint32_t kCharacterRecord = 0x801B8370 + 28 * kCharacterNumber;

    // Whether the pit fall's reload has run: the player arrives again, under the return's protection.
    bool returned() const {
        return player().state == game::section03::player_state::kArrival &&
               work().hit_state == game::section03::velm_player_work_block::kProtectionStart;
    }

    PlayerStatesTest() {
        namespace g = game::section03::velm_player_globals;
        preview_script = {};
        // Every resource the pit fall's reload loads is the item models' one model.
        plant_player_resources(mem, PlayerItemModels::kModelItem, kCharacterNumber);
        // The screen opening the states still call by address.
        stand_ins({game::section03::fn::velm_world_open_screen});
        velm_native_preview_hook.install(scripted_preview);
        mem.set_u32(g::kObject, game::section03::kPlayerRecord);
        mem.set_u32(g::kWork, kWork);
        mem.set_u32(g::kParamsPointer, game::section03::kPlayerParamsRecord);
        mem.set_u32(g::kPartyPair, kPartyPair);
        mem.set_u32(g::kCharacter, kCharacterRecord);
        game::section00::velm_game_state{mem}.current_character = kCharacterNumber;
        player().work = kWork;
        player().part_kind(0) = game::section00::kPartModel;
        player().part_handle(0) = kModel;
        set_length(40.0f);
        // Distinct speeds per stick level, so that a wrong level reads a wrong speed.
        for (std::uint32_t level = 0; level < 5; ++level) {
            character().level_speed[level] = static_cast<std::int16_t>(10 + 7 * level);
        }
        character().jump_speed = 23.5f;
        character().maximum_health = 8;
        set_health(8);
        params().animation = -1;
        // Free state by stick level, and walking animations by level 1-4 in an order of their own;
        // the byte of level 0 is never an animation.
        const std::int8_t states[5] = {1, 2, 3, 4, 5};
        const std::int8_t animations[5] = {7, 1, 3, 2, 4};
        for (std::uint32_t k = 0; k < 5; ++k) {
            mem.set_s8(game::section03::player_tables::kFreeStates + k, states[k]);
            mem.set_s8(game::section03::player_tables::kLocomotionAnimations + k, animations[k]);
        }
        // The current area, whose one exit leaves the world.
        mem.set_u32(game::section03::velm_world_globals::kCurrentArea, kArea);
        game::section03::velm_area_record{mem, kArea}.exit_table = kArea + 0x40;
        mem.set_s32(kArea + 0x40, -1);
    }
    ~PlayerStatesTest() override { velm_native_preview_hook.uninstall(); }

    static float animation_length(std::int32_t animation) { return PlayerStepsStage::animation_length(animation); }

    // Item 13 as an item whose use B's press starts, and B pressed: the item table names its use,
    // stood in at kItemUseStart for the ground and the air.
    static constexpr std::int32_t kUsableItem = 13;
    static constexpr std::uint32_t kItemUseStart = 0x806A0100;
    void ready_item_use() {
        const game::section03::velm_player_item_entry item{mem, kUsableItem};
        item.ground_routine = kItemUseStart;
        item.air_routine = kItemUseStart;
        item.one_projectile = 0;
        item.trigger = game::section03::velm_player_item_entry::kPressed;
        stand_in(kItemUseStart);
        game::section00::velm_game_state{mem}.current_item = kUsableItem;
        namespace g = game::section03::velm_player_globals;
        mem.set_u16(g::kButtonsPressed, mem.u16(g::kButtonsPressed) | osemu::kContButtonB);
    }
    // How often an item use started since calls were last forgotten.
    std::size_t item_uses() const { return count(kItemUseStart); }

    // A stood-in routine answering `value` in the result register.
    void answer(std::uint32_t address, std::uint32_t value) {
        stand_in(address, [value](std::uint8_t*, guest_context* c) { c->r[reg::v0] = guest_sext32(value); });
    }
    // A stood-in routine that answers and runs `then`.
    void answer(std::uint32_t address, std::uint32_t value, std::function<void()> then) {
        stand_in(address, [value, then](std::uint8_t*, guest_context* c) {
            then();
            c->r[reg::v0] = guest_sext32(value);
        });
    }

    game::section03::velm_object_record player() const { return {mem, game::section03::kPlayerRecord}; }
    game::section03::velm_player_work_block work() const { return {mem, kWork}; }
    game::section03::velm_player_params params() const { return {mem, game::section03::kPlayerParamsRecord}; }
    game::section01::velm_character_record character() const { return {mem, kCharacterRecord}; }
    game::section00::velm_model_instance model() const { return {mem, kModel}; }
    game::section00::velm_sound_slot effect_slot(std::uint32_t k) const { return steps.effect_slot(k); }

    std::int32_t state() const { return player().state; }
    void set_state(std::int32_t s) const { player().state = s; }
    void set_health(std::int8_t h) const { mem.set_s8(kPartyPair + 1, h); }
    void set_time(float t) const { model().time = t; }
    // The model runs an animation of length `l`, in a channel table of the test's own, so that the
    // planted animations keep their lengths.
    void set_length(float l) const {
        model().channel_table = kChannels;
        mem.set_f32(kChannels + 4, l);
    }
    void set_ended(bool ended) const {
        model().flags =
            static_cast<std::uint8_t>(ended ? model().flags | game::section00::velm_model_instance::kEnded
                                            : model().flags & ~game::section00::velm_model_instance::kEnded);
    }
    bool held() const { return (model().flags & game::section00::velm_model_instance::kHold) != 0; }
    bool paused() const { return (model().flags & game::section00::velm_model_instance::kPaused) != 0; }
    bool airborne() const { return (params().air_flags & 1) != 0; }
    void set_probe_flags(std::uint32_t flags) const {
        mem.set_u32(game::section03::velm_player_globals::kProbeFlags, flags);
    }
    void press(std::uint16_t buttons) const {
        mem.set_u16(game::section03::velm_player_globals::kButtonsPressed, buttons);
    }
    void hold_buttons(std::uint16_t buttons) const {
        mem.set_u16(game::section03::velm_player_globals::kButtonsHeld, buttons);
    }
    void set_contact_code(std::int32_t code) const {
        mem.set_s32(game::section03::velm_player_globals::kContactCode, code);
    }
    // The effect the last sound started, -1 when none was.
    std::int32_t last_sound() const {
        const std::vector<std::int32_t> sounds = steps.sounds_played();
        return sounds.empty() ? -1 : sounds.back();
    }
    std::vector<std::uint32_t> voices_played() const { return steps.voices_played(); }
    static std::vector<std::int32_t> animations_set() { return PlayerStepsStage::animations_set(); }
    static std::vector<std::uint32_t> effects_started() { return PlayerStepsStage::effects_started(); }

    // The calls, animations, effects and sounds recorded from here on are the ones the helpers
    // look at.
    void forget_calls() {
        forgotten_ = calls.calls().size();
        steps.forget();
    }
    std::vector<RecordedCall> recorded() const {
        const std::vector<RecordedCall> all = calls.calls();
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(forgotten_, all.size())), all.end()};
    }
    std::vector<RecordedCall> calls_to(std::uint32_t address) const {
        std::vector<RecordedCall> found;
        for (const RecordedCall& c : recorded()) {
            if (c.address == address) {
                found.push_back(c);
            }
        }
        return found;
    }
    std::vector<std::uint32_t> first_args(std::uint32_t address) const {
        std::vector<std::uint32_t> args;
        for (const RecordedCall& c : calls_to(address)) {
            args.push_back(c.args[0]);
        }
        return args;
    }
    std::size_t count(std::uint32_t address) const { return calls_to(address).size(); }

    const PlayerStepsStage steps{mem, game::section03::kPlayerRecord, kModel};
    // Also the heap the pit fall's reload takes its models and lists from.
    const PlayerItemModels item_models{rdram, &ctx, game::section03::kPlayerRecord};

private:
    std::size_t forgotten_ = 0;
};

}  // namespace section03_test
