#pragma once
// The player's action states on synthetic guest RAM: the player's records bound as the set-up
// binds them, a main model with an animation clock the tests set, the player's other routines
// stood in at their addresses (the guards answering "not switched" unless a test says otherwise,
// the animation setter doing what the real one does to the records, starting the new animation
// at frame 0 with no flags and giving each animation its own length), the sounds played into an
// empty effect table, the current area with one exit out of the world, and the preview hook
// recording every site it is called at.

#include "game/section00/model_instance.h"
#include "game/section00/object_parts.h"
#include "game/section00/sound_interface.h"
#include "game/section03/functions.h"
#include "game/section03/hook_sites.h"
#include "game/section03/player_records.h"
#include "game/section03/player_state_steps.h"
#include "player_job_stand_ins.h"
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

    PlayerStatesTest() {
        namespace g = game::section03::velm_player_globals;
        // The other player jobs' routines, which the states call by address.
        for (const auto* routines : {&kPlayerSetUpRoutines, &kPlayerMotionRoutines}) {
            for (const std::uint32_t address : *routines) {
                stand_in(address);
            }
        }
        preview_script = {};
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
        model().channel_table = kChannels;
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
        for (std::uint32_t k = 0; k < game::section00::kEffectSlotCount; ++k) {
            effect_slot(k).id = -1;
        }
        // The current area, whose one exit leaves the world.
        mem.set_u32(game::section03::velm_world_globals::kCurrentArea, kArea);
        game::section03::velm_area_record{mem, kArea}.exit_table = kArea + 0x40;
        mem.set_s32(kArea + 0x40, -1);
        namespace fn = game::section03::fn;
        for (const std::uint32_t guard :
             {fn::velm_player_contact_guard, fn::velm_player_flight_enter_guard, fn::velm_player_flight_leave_guard,
              fn::velm_s3_core_801C2E94, fn::velm_player_item_use}) {
            answer(guard, 0);
        }
        stand_in(fn::velm_player_set_animation, [](std::uint8_t* r, guest_context* c) {
            const GuestMemory m{r};
            game::section03::player_params(m).animation = static_cast<std::int32_t>(c->r[reg::a0]);
            game::section03::player_work(m).launch_latch = 0;
            game::section00::velm_model_instance{m, kModel}.time = 0.0f;
            game::section00::velm_model_instance{m, kModel}.flags = 0;
            m.set_f32(kChannels + 4, animation_length(static_cast<std::int32_t>(c->r[reg::a0])));
        });
    }
    ~PlayerStatesTest() override { velm_native_preview_hook.uninstall(); }

    // Each animation its own length, so that a phase carried over shows which length it used.
    static float animation_length(std::int32_t animation) { return 30.0f + 4.0f * static_cast<float>(animation); }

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
    game::section00::velm_sound_slot effect_slot(std::uint32_t k) const {
        return {mem, game::section00::kEffectSlots + game::section00::velm_sound_slot::kSize * k};
    }

    std::int32_t state() const { return player().state; }
    void set_state(std::int32_t s) const { player().state = s; }
    void set_health(std::int8_t h) const { mem.set_s8(kPartyPair + 1, h); }
    void set_time(float t) const { model().time = t; }
    void set_length(float l) const { mem.set_f32(kChannels + 4, l); }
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
    // The effect the last sound started: the empty effect table hands out slot 0 every time.
    std::int32_t last_sound() const { return effect_slot(0).id; }

    // The calls recorded from here on are the ones the helpers below look at.
    void forget_calls() { forgotten_ = calls.calls().size(); }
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
    std::vector<std::int32_t> animations_set() const {
        std::vector<std::int32_t> a;
        for (const std::uint32_t v : first_args(game::section03::fn::velm_player_set_animation)) {
            a.push_back(static_cast<std::int32_t>(v));
        }
        return a;
    }

private:
    std::size_t forgotten_ = 0;
};

}  // namespace section03_test
