#pragma once
// The sound system as a world test needs it, so that the world's music and effect calls run the
// game's own sound interface: a song playing in the music slot on one player, an effect playing
// in an effect slot on another, and a third player idle. What the calls did is read back from the
// players (a stop starts a fade) and from the music request the play site hands its hook.

#include "game/section00/sound_interface.h"
#include "game/section00/sound_player.h"
#include "runtime/guest_memory.h"
#include "runtime/native_hooks/sound.h"

#include <cstdint>
#include <vector>

namespace section03_test {

class SoundStage {
public:
    static constexpr std::uint32_t kPlayers = 0x806F0000;
    static constexpr std::uint32_t kSongHandle = 0x31;
    static constexpr std::uint32_t kEffectHandle = 0x47;
    static constexpr std::uint32_t kEffectTable = 0x806F1000;
    static constexpr std::int32_t kSongPlayer = 0;
    static constexpr std::int32_t kEffectPlayer = 5;
    static constexpr std::int32_t kIdlePlayer = 6;
    static constexpr std::int32_t kNotFading = -1;

    explicit SoundStage(GuestMemory memory) : mem(memory) {
        namespace s0 = game::section00;
        mem.set_u32(s0::kPlayerArray, kPlayers);
        mem.set_s32(s0::kPlayerCount, kIdlePlayer + 1);
        for (std::int32_t i = 0; i <= kIdlePlayer; ++i) {
            player(i).fade = kNotFading;
        }
        player(kSongPlayer).handle = kSongHandle;
        player(kSongPlayer).stream = 0x806F2000;
        player(kEffectPlayer).handle = kEffectHandle;
        player(kEffectPlayer).stream = 0x806F2100;
        player(kEffectPlayer).effect_table = kEffectTable;
        s0::velm_sound_slot{mem, s0::kSequenceSlots}.handle = kSongHandle;
        music_requests.clear();
        velm_native_remember_music_request.install([](std::uint8_t*, guest_context* ctx) {
            music_requests.push_back(static_cast<std::uint32_t>(ctx->r[reg::a0]));
        });
    }

    // Forgets the requests and puts every player back to playing on, for the next step of a test.
    void settle() const {
        music_requests.clear();
        for (std::int32_t i = 0; i <= kIdlePlayer; ++i) {
            player(i).fade = kNotFading;
            player(i).fade_length = 0;
        }
    }

    // Puts the effect in effect slot `slot`, as a played effect leaves it.
    void effect_in_slot(std::uint32_t slot) const {
        const game::section00::velm_sound_slot effect{
            mem, game::section00::kEffectSlots + game::section00::velm_sound_slot::kSize * slot};
        effect.handle = kEffectHandle;
    }

    game::section00::velm_sound_player player(std::int32_t i) const {
        return {mem, kPlayers + game::section00::velm_sound_player::kSize * static_cast<std::uint32_t>(i)};
    }
    std::int32_t fade_of(std::int32_t i) const { return player(i).fade; }
    // The fade's length in sequencer calls: a stop without a fade ends at the next call.
    std::int32_t fade_length_of(std::int32_t i) const { return player(i).fade_length; }

    // The music ids the play requests named, as the play site hands them to its hook.
    static inline std::vector<std::uint32_t> music_requests;

private:
    GuestMemory mem;
};

}  // namespace section03_test
