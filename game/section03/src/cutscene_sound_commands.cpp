// The cutscene's sound commands over the game's sound interface. A slot a script names outside the
// cutscene's sixteen is ignored, and so is a slot that holds -1: the sound interface answers -1 when
// it could start nothing, and handing that back to it would index before its own slots.
#include "game/section03/cutscene_sound_commands.h"

#include "game/section00/functions.h"
#include "game/section00/progress_record.h"
#include "game/section03/cutscene_state.h"
#include "runtime/guest_call.h"

#include "cutscene_stream.h"

#include <array>
#include <cstdint>

using namespace game::section03;

namespace {

constexpr std::int32_t kCutsceneSoundNone = -1;
// The sound interface's flag that starts an effect even while the same id still plays.
constexpr std::int32_t kCutsceneSoundForced = 1;
constexpr std::uint32_t kCutsceneSequenceSlots = 16;
constexpr float kCutsceneSoundFloatScale = 100.0f;

// One sound id per character, as the character commands list them.
using CutsceneCharacterSounds = std::array<std::int16_t, kCharacters>;

// The voice command's sound per character: a sequence effect, or a forced sound effect.
struct CutsceneVoice {
    bool effect;
    std::int32_t id;
};
constexpr std::array<CutsceneVoice, kCharacters> kCutsceneVoices{
    {{false, 46}, {false, 47}, {false, 48}, {true, 106}, {true, 107}, {false, 49}}};

std::uint32_t cutscene_current_character(GuestMemory mem) {
    return game::section00::velm_game_state{mem}.current_character;
}

// The handle entry of `slot` in a table of `count`, or 0 for a slot outside it.
std::uint32_t cutscene_sound_entry(std::uint32_t table, std::uint32_t count, std::int16_t slot) {
    if (!cutscene_index_in_range(slot, static_cast<std::int32_t>(count))) {
        return 0;
    }
    return table + 2u * static_cast<std::uint32_t>(slot);
}

std::int32_t cutscene_play_effect(std::uint8_t* rdram, guest_context* ctx, std::int32_t id) {
    return GuestCall{rdram, ctx}.arg(id).arg(kCutsceneSoundForced).call(velm_sound_play_effect).s_v0();
}

std::int32_t cutscene_play_sequence(std::uint8_t* rdram, guest_context* ctx, std::int32_t id) {
    return GuestCall{rdram, ctx}.arg(id).call(velm_sound_play_sequence_effect).s_v0();
}

void cutscene_keep_sound(GuestMemory mem, std::uint32_t entry, std::int32_t slot) {
    mem.set_s16(entry, static_cast<std::int16_t>(slot));
}

// The sound slot a table entry keeps, or -1 when the entry is outside the table or holds none.
std::int32_t cutscene_kept_sound(GuestMemory mem, std::uint32_t entry) {
    return entry == 0 ? kCutsceneSoundNone : static_cast<std::int32_t>(mem.s16(entry));
}

std::uint32_t cutscene_effect_entry(std::int16_t slot) {
    return cutscene_sound_entry(kCutsceneEffectHandles, kCutsceneEffectSlots, slot);
}

std::uint32_t cutscene_sequence_entry(std::int16_t slot) {
    return cutscene_sound_entry(kCutsceneSequenceHandles, kCutsceneSequenceSlots, slot);
}

CutsceneCharacterSounds cutscene_read_character_sounds(CutsceneStream& stream) {
    CutsceneCharacterSounds ids{};
    for (std::int16_t& id : ids) {
        id = stream.next_s16();
    }
    return ids;
}

// Reads a slot and the six ids, then starts the current character's id with `play` into the slot.
// A character past the six has no id: nothing starts and the slot keeps what it held. A slot
// outside the table starts nothing either.
template <typename Play>
void cutscene_play_for_character(std::uint8_t* rdram, guest_context* ctx, std::uint32_t (*entry_of)(std::int16_t),
                                 Play play) {
    GuestMemory mem{rdram};
    CutsceneStream stream{mem, GuestArgs{rdram, ctx}.u32(0)};
    const std::uint32_t entry = entry_of(stream.next_s16());
    const CutsceneCharacterSounds ids = cutscene_read_character_sounds(stream);
    const std::uint32_t c = cutscene_current_character(mem);
    if (entry != 0 && c < ids.size()) {
        cutscene_keep_sound(mem, entry, play(rdram, ctx, ids[c]));
    }
}

// Reads a slot and one value, and hands the kept sound slot and the value to `operation`.
template <typename Operation>
void cutscene_on_kept_sound(std::uint8_t* rdram, guest_context* ctx, std::uint32_t (*entry_of)(std::int16_t),
                            bool with_value, Operation operation) {
    GuestMemory mem{rdram};
    CutsceneStream stream{mem, GuestArgs{rdram, ctx}.u32(0)};
    const std::uint32_t entry = entry_of(stream.next_s16());
    const std::int16_t value = with_value ? stream.next_s16() : std::int16_t{0};
    const std::int32_t sound = cutscene_kept_sound(mem, entry);
    if (sound != kCutsceneSoundNone) {
        operation(GuestCall{rdram, ctx}.arg(sound), value);
    }
}

}  // namespace

void velm_cutscene_cmd_effect_play(std::uint8_t* rdram, guest_context* ctx) {
    GuestMemory mem{rdram};
    CutsceneStream stream{mem, GuestArgs{rdram, ctx}.u32(0)};
    const std::uint32_t entry = cutscene_effect_entry(stream.next_s16());
    const std::int16_t id = stream.next_s16();
    if (entry != 0) {
        cutscene_keep_sound(mem, entry, cutscene_play_effect(rdram, ctx, id));
    }
}

void velm_s3_801DDDC0(std::uint8_t* rdram, guest_context* ctx) {
    cutscene_play_for_character(rdram, ctx, cutscene_effect_entry, cutscene_play_effect);
}

void velm_cutscene_cmd_effect_stop(std::uint8_t* rdram, guest_context* ctx) {
    cutscene_on_kept_sound(rdram, ctx, cutscene_effect_entry, false,
                           [](GuestCall& call, std::int16_t) { call.call(velm_sound_stop_channel); });
}

void velm_cutscene_cmd_effect_level(std::uint8_t* rdram, guest_context* ctx) {
    cutscene_on_kept_sound(rdram, ctx, cutscene_effect_entry, true, [](GuestCall& call, std::int16_t level) {
        call.arg(static_cast<std::int32_t>(level)).call(velm_sound_set_channel_param);
    });
}

// The value is hundredths: 50 passes 0.5.
void velm_cutscene_cmd_effect_float(std::uint8_t* rdram, guest_context* ctx) {
    cutscene_on_kept_sound(rdram, ctx, cutscene_effect_entry, true, [](GuestCall& call, std::int16_t value) {
        call.arg_float_bits(static_cast<float>(value) / kCutsceneSoundFloatScale)
            .call(velm_sound_set_channel_float_param);
    });
}

void velm_cutscene_cmd_sequence_play(std::uint8_t* rdram, guest_context* ctx) {
    GuestMemory mem{rdram};
    CutsceneStream stream{mem, GuestArgs{rdram, ctx}.u32(0)};
    const std::uint32_t entry = cutscene_sequence_entry(stream.next_s16());
    const std::int16_t id = stream.next_s16();
    if (entry != 0) {
        cutscene_keep_sound(mem, entry, cutscene_play_sequence(rdram, ctx, id));
    }
}

void velm_s3_801DDFD0(std::uint8_t* rdram, guest_context* ctx) {
    cutscene_play_for_character(rdram, ctx, cutscene_sequence_entry, cutscene_play_sequence);
}

void velm_cutscene_cmd_sequence_level(std::uint8_t* rdram, guest_context* ctx) {
    cutscene_on_kept_sound(rdram, ctx, cutscene_sequence_entry, true, [](GuestCall& call, std::int16_t level) {
        call.arg(static_cast<std::int32_t>(level)).call(velm_sound_set_sequence_volume);
    });
}

// The current character's voice; its result is not kept.
void velm_s3_801DE0F4(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t c = cutscene_current_character(GuestMemory{rdram});
    if (c >= kCutsceneVoices.size()) {
        return;
    }
    const CutsceneVoice voice = kCutsceneVoices[c];
    if (voice.effect) {
        cutscene_play_effect(rdram, ctx, voice.id);
    } else {
        cutscene_play_sequence(rdram, ctx, voice.id);
    }
}

void velm_cutscene_cmd_music(std::uint8_t* rdram, guest_context* ctx) {
    CutsceneStream stream{GuestMemory{rdram}, GuestArgs{rdram, ctx}.u32(0)};
    GuestCall{rdram, ctx}.arg(static_cast<std::int32_t>(stream.next_s16())).call(velm_sound_play_music);
}
