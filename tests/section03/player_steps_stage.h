#pragma once
// What the player's shared steps reach when they animate the player, start its effects and play
// its voices and sounds, planted so that those steps run for real: an animation resource per
// animation number on the player object, each with a channel table of its own whose first channel
// lasts animation_length(n); the effect part's scripts; a voice per character and voice number;
// and free effect players with an effect table, so that every sound takes the next effect slot.
// What the steps did is read back in order: the animations from the model's hook site, the effects
// from the sprite part's start boundary, the sounds and voices from the effect slots.

#include "game/section00/hook_sites.h"
#include "game/section00/model_instance.h"
#include "game/section00/object_parts.h"
#include "game/section00/resource_manager.h"
#include "game/section00/sound_interface.h"
#include "game/section00/sound_player.h"
#include "game/section00/sprite_anims.h"
#include "game/section01/game_state.h"
#include "game/section03/object_pool.h"
#include "game/section03/player_parts.h"
#include "game/section03/player_records.h"
#include "game/section03/player_state_steps.h"
#include "runtime/guest_memory.h"
#include "runtime/native_hooks/models.h"
#include "runtime/native_hooks/object_parts.h"

#include <cstdint>
#include <vector>

namespace section03_test {

class PlayerStepsStage {
public:
    static constexpr std::int32_t kAnimationCount = 64;
    static constexpr std::uint32_t kAnimationList = 0x80700000;
    static constexpr std::uint32_t kFirstAnimationAsset = 300;
    static constexpr std::uint32_t kAnimationData = 0x80701000;
    static constexpr std::uint32_t kAnimationDataSize = 0x40;
    static constexpr std::uint32_t kAnimationChannels = 0x30;
    static constexpr std::uint32_t kRootNode = 0x80702000;
    static constexpr std::uint32_t kEffectScriptCount = 16;
    static constexpr std::uint32_t kEffectDelays = 0x80702100;
    static constexpr std::uint32_t kEffectFrames = 0x80702108;
    static constexpr std::uint32_t kSoundPlayers = 0x80710000;
    static constexpr std::uint32_t kSoundPlayerCount =
        game::section00::kControlPlayers + game::section00::kEffectSlotCount;
    static constexpr std::uint32_t kEffectTable = 0x80718000;
    static constexpr std::int32_t kEffectCount = 2000;
    static constexpr std::uint32_t kEffectStream = 0x80720000;
    static constexpr std::int32_t kFirstVoiceSound = 1000;
    static constexpr std::int32_t kVoiceSoundsPerCharacter = 100;
    static constexpr std::uint32_t kCharacters = 8;
    // The boundary the sprite part's start reports once it started the script.
    static constexpr std::uint32_t kSpriteStartBoundary = 2;

    // `model` is the player's main model, in part slot 0 of the object at `object`.
    PlayerStepsStage(GuestMemory memory, std::uint32_t object, std::uint32_t model) : mem(memory) {
        plant_animations(object, model);
        plant_effect_scripts();
        plant_voices();
        plant_effect_players();
    }
    ~PlayerStepsStage() {
        velm_native_model_animation_hook.uninstall();
        velm_native_sprite_anim_source_boundary.uninstall();
    }
    PlayerStepsStage(const PlayerStepsStage&) = delete;
    PlayerStepsStage& operator=(const PlayerStepsStage&) = delete;

    // Each animation its own length, so that a phase carried over shows which length it used.
    static float animation_length(std::int32_t animation) { return 30.0f + 4.0f * static_cast<float>(animation); }

    // The memory alone, for the fixtures whose player only has to be able to animate and start its
    // effects (the world's freeze and resume enter the player's states): an animation resource per
    // number on `object`, the root node of `model`, and the effect part's scripts.
    static void plant_animation_resources(GuestMemory mem, std::uint32_t object, std::uint32_t model) {
        namespace s0 = game::section00;
        game::section03::velm_object_record{mem, object}.list(s0::kListAnimations) = kAnimationList;
        s0::velm_model_instance{mem, model}.root = kRootNode;
        for (std::int32_t n = 0; n < kAnimationCount; ++n) {
            const auto k = static_cast<std::uint32_t>(n);
            const std::uint32_t data = kAnimationData + kAnimationDataSize * k;
            mem.set_s16(kAnimationList + 2 * k, static_cast<std::int16_t>(kFirstAnimationAsset + k));
            s0::asset_records(mem)[kFirstAnimationAsset + k].data = data;
            mem.fill(data, 0, kAnimationDataSize);
            mem.set_u32(data + s0::anim_data::kChannels, kAnimationChannels);
            mem.set_f32(data + kAnimationChannels + 4, animation_length(n));
        }
    }
    // Every effect script shows image 0 for a tick and starts again, so a running effect steps on.
    static void plant_effect_script_frames(GuestMemory mem) {
        namespace s0 = game::section00;
        namespace s3 = game::section03;
        mem.fill(kEffectDelays, 1, 8);
        mem.set_u8(kEffectFrames, 0);
        mem.set_u8(kEffectFrames + 1, s0::kSpriteFramesEnd);
        for (std::uint32_t k = 0; k < kEffectScriptCount; ++k) {
            const s0::velm_sprite_anim_script script{mem, s3::kPlayerEffectScripts + s3::kPlayerEffectScriptSize * k};
            script.frames = kEffectFrames;
            script.delays = kEffectDelays;
        }
    }

    // A player the world's freeze and resume can enter its held and free states on, for the
    // fixtures whose player is only a record: a main model, the animations and effect scripts,
    // character 0's record and `work` bound where nothing is, and standing as the free state at rest.
    static constexpr std::uint32_t kRestingModel = 0x80730000;
    static void plant_player_at_rest(GuestMemory mem, std::uint32_t object, std::uint32_t work) {
        namespace g = game::section03::velm_player_globals;
        const game::section03::velm_object_record player{mem, object};
        player.part_kind(0) = game::section00::kPartModel;
        player.part_handle(0) = kRestingModel;
        plant_animation_resources(mem, object, kRestingModel);
        plant_effect_script_frames(mem);
        if (mem.u32(g::kCharacter) == 0) {
            mem.set_u32(g::kCharacter, game::section01::velm_character_record{mem, 0}.address());
        }
        if (mem.u32(g::kWork) == 0) {
            mem.set_u32(g::kWork, work);
        }
        mem.set_s8(game::section03::player_tables::kFreeStates, game::section03::player_state::kStanding);
    }

    // The animations set and the effects started since the last forget(), in order.
    static std::vector<std::int32_t> animations_set() { return animations(); }
    static std::vector<std::uint32_t> effects_started() { return effects(); }

    // The sounds other than voices played since the last forget(), in order.
    std::vector<std::int32_t> sounds_played() const {
        std::vector<std::int32_t> sounds;
        for (std::uint32_t k = 0; k < game::section00::kEffectSlotCount; ++k) {
            if (effect_slot(k).handle != 0 && !is_voice(effect_slot(k).id)) {
                sounds.push_back(effect_slot(k).id);
            }
        }
        return sounds;
    }
    // The voice numbers played since the last forget(), in order.
    std::vector<std::uint32_t> voices_played() const {
        std::vector<std::uint32_t> voices;
        for (std::uint32_t k = 0; k < game::section00::kEffectSlotCount; ++k) {
            if (effect_slot(k).handle != 0 && is_voice(effect_slot(k).id)) {
                voices.push_back(
                    static_cast<std::uint32_t>((effect_slot(k).id - kFirstVoiceSound) % kVoiceSoundsPerCharacter));
            }
        }
        return voices;
    }
    game::section00::velm_sound_slot effect_slot(std::uint32_t k) const {
        return {mem, game::section00::kEffectSlots + game::section00::velm_sound_slot::kSize * k};
    }

    // Frees the effect slots and the players their sounds took, and forgets what was recorded.
    void forget() const {
        animations().clear();
        effects().clear();
        mem.fill(kSoundPlayers, 0, game::section00::velm_sound_player::kSize * kSoundPlayerCount);
        for (std::uint32_t k = 0; k < game::section00::kEffectSlotCount; ++k) {
            effect_slot(k).handle = 0;
            effect_slot(k).id = -1;
        }
    }

private:
    static bool is_voice(std::int32_t id) {
        return id >= kFirstVoiceSound &&
               id < kFirstVoiceSound + static_cast<std::int32_t>(kCharacters) * kVoiceSoundsPerCharacter;
    }
    static std::vector<std::int32_t>& animations() {
        static std::vector<std::int32_t> recorded;
        return recorded;
    }
    static std::vector<std::uint32_t>& effects() {
        static std::vector<std::uint32_t> recorded;
        return recorded;
    }

    void plant_animations(std::uint32_t object, std::uint32_t model) const {
        plant_animation_resources(mem, object, model);
        animations().clear();
        velm_native_model_animation_hook.install([](std::uint8_t*, guest_context* c, std::uint32_t site) {
            if (site == game::section00::site::kModelSetAnimationSite) {
                const auto data = static_cast<std::uint32_t>(c->r[reg::a1]);
                animations().push_back(static_cast<std::int32_t>((data - kAnimationData) / kAnimationDataSize));
            }
        });
    }

    // Each script holds a tick per frame.
    void plant_effect_scripts() const {
        namespace s0 = game::section00;
        namespace s3 = game::section03;
        plant_effect_script_frames(mem);
        effects().clear();
        velm_native_sprite_anim_source_boundary.install([](std::uint8_t* r, guest_context* c, std::uint32_t kind) {
            if (kind != kSpriteStartBoundary || c->r[reg::a1] != s3::kPlayerPartEffect) {
                return;
            }
            const GuestMemory m{r};
            const s3::velm_object_record object{m, static_cast<std::uint32_t>(c->r[reg::a0])};
            const s0::velm_sprite_anim started{m,
                                               s0::kSpriteAnimTable.record(object.part_handle(s3::kPlayerPartEffect))};
            effects().push_back((started.script - s3::kPlayerEffectScripts) / s3::kPlayerEffectScriptSize);
        });
    }

    // Voice v of character c plays sound 1000 + 100 c + v.
    void plant_voices() const {
        namespace s3 = game::section03;
        for (std::uint32_t c = 0; c < kCharacters; ++c) {
            for (std::uint32_t v = 0; v < s3::kPlayerVoicesPerCharacter; ++v) {
                mem.set_s16(s3::kPlayerVoiceTable + 2 * (s3::kPlayerVoicesPerCharacter * c + v),
                            static_cast<std::int16_t>(kFirstVoiceSound + kVoiceSoundsPerCharacter * c + v));
            }
        }
    }

    // Every effect plays an empty stream.
    void plant_effect_players() const {
        namespace s0 = game::section00;
        mem.set_u32(s0::kPlayerArray, kSoundPlayers);
        mem.set_s32(s0::kPlayerCount, static_cast<std::int32_t>(kSoundPlayerCount));
        mem.set_u32(s0::kNextHandle, 1);
        mem.set_u32(s0::kDefaultEffectTable, kEffectTable);
        const s0::velm_effect_table table{mem, kEffectTable};
        table.count = kEffectCount;
        for (std::uint32_t n = 0; n < static_cast<std::uint32_t>(kEffectCount); ++n) {
            table.effects()[n].stream = kEffectStream;
        }
        forget();
    }

    GuestMemory mem;
};

}  // namespace section03_test
