#include "test_support/sound_recorder.h"

#include "game/section00/sound_interface.h"
#include "game/section00/sound_player.h"
#include "runtime/native_hooks/sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <utility>

namespace test_support {

namespace sound_recorder {

namespace s0 = game::section00;

// Apart from the booted kernel's players and requests, behind every scene heap and below the stack.
constexpr std::uint32_t kPlayers = 0x80660000;
constexpr std::uint32_t kEffectTable = 0x80664000;
constexpr std::int32_t kEffects = 512;
// Any stream will do: the sequencer does not run.
constexpr std::uint32_t kEffectStream = kEffectTable;
constexpr std::int32_t kEffectPlayers = static_cast<std::int32_t>(s0::kEffectSlotCount);
constexpr std::int32_t kPlayerCount = static_cast<std::int32_t>(s0::kControlPlayers) + kEffectPlayers;
// The control players: the song's and the two group markers.
constexpr std::int32_t kSongPlayer = 0;
constexpr std::int32_t kEffectMarker = 1;
constexpr std::int32_t kMusicMarker = 2;
constexpr std::uint32_t kSongHandle = 0x31;
constexpr std::uint32_t kEffectMarkerHandle = 0x32;
constexpr std::uint32_t kMusicMarkerHandle = 0x33;
constexpr std::uint32_t kFirstEffectHandle = 0x100;
// The handles of the kept effects' slots: no player holds them, so a take passes them by.
constexpr std::uint32_t kFirstKeptHandle = 0x80;
constexpr std::int32_t kNotFading = -1;
constexpr std::int32_t kSeqRate = 240;

std::vector<std::int32_t> g_music_requests;
bool g_paused = false;

s0::velm_sound_player player(GuestMemory mem, std::int32_t i) { return {mem, s0::player_address(mem, i)}; }

void clear_player(GuestMemory mem, std::int32_t i) {
    const s0::velm_sound_player p = player(mem, i);
    for (std::uint32_t offset = 0; offset < s0::velm_sound_player::kSize; offset += 4) {
        mem.set_u32(p.address() + offset, 0);
    }
    p.fade = kNotFading;
}

void playing_control(GuestMemory mem, std::int32_t i, std::uint32_t handle, std::uint32_t effect_table) {
    clear_player(mem, i);
    const s0::velm_sound_player p = player(mem, i);
    p.handle = handle;
    p.stream = kEffectStream;
    p.effect_table = effect_table;
}

bool fading(GuestMemory mem, std::int32_t i) { return player(mem, i).fade != kNotFading; }

}  // namespace sound_recorder

std::ostream& operator<<(std::ostream& out, const HeardSound& sound) {
    switch (sound.call) {
        case HeardSound::Call::play_music:
            return out << "play_music(" << sound.value << ")";
        case HeardSound::Call::stop_music:
            return out << "stop_music(" << sound.value << ")";
        case HeardSound::Call::stop_effects:
            return out << "stop_group1()";
        case HeardSound::Call::stop_all:
            return out << "stop_all()";
        case HeardSound::Call::play_effect:
            return out << "effect " << sound.value << " in slot " << sound.slot << " at level " << sound.level
                       << " pitch " << sound.pitch;
    }
    return out;
}

std::ostream& operator<<(std::ostream& out, const TickSound& heard) {
    return out << "tick " << heard.tick << ": " << heard.sound;
}

std::vector<TickSound> music_of(const std::vector<TickSound>& heard) {
    std::vector<TickSound> music;
    std::copy_if(heard.begin(), heard.end(), std::back_inserter(music),
                 [](const TickSound& one) { return one.sound.call != HeardSound::Call::play_effect; });
    return music;
}

std::vector<TickSound> effects_with_id(const std::vector<TickSound>& heard, std::int32_t effect) {
    std::vector<TickSound> found;
    std::copy_if(heard.begin(), heard.end(), std::back_inserter(found), [effect](const TickSound& one) {
        return one.sound.call == HeardSound::Call::play_effect && one.sound.value == effect;
    });
    return found;
}

SoundRecorder::SoundRecorder(GuestMemory mem) : mem_(mem) {
    using namespace sound_recorder;
    g_music_requests.clear();
    g_paused = false;
    velm_native_remember_music_request.install([](std::uint8_t*, guest_context* ctx) {
        if (!g_paused) {
            g_music_requests.push_back(static_cast<std::int32_t>(ctx->r[reg::a0]));
        }
    });
    mem_.set_u32(s0::kSoundOff, 0);
    mem_.set_u32(s0::kPlayerArray, kPlayers);
    mem_.set_s32(s0::kPlayerCount, kPlayerCount);
    mem_.set_s32(s0::kSeqRate, kSeqRate);
    const s0::velm_effect_table table{mem_, kEffectTable};
    table.count = kEffects;
    table.bank = 0;
    for (std::int32_t i = 0; i < kEffects; ++i) {
        table.effects()[static_cast<std::uint32_t>(i)].stream = kEffectStream;
        table.effects()[static_cast<std::uint32_t>(i)].default_priority = 0;
    }
    plant();
}

SoundRecorder::~SoundRecorder() {
    using sound_recorder::g_music_requests;
    velm_native_remember_music_request.uninstall();
    g_music_requests.clear();
    sound_recorder::g_paused = false;
}

void SoundRecorder::pause(bool paused) { sound_recorder::g_paused = paused; }

void SoundRecorder::keep_playing(std::vector<std::int32_t> ids) {
    namespace s0 = game::section00;
    if (ids.size() > s0::kEffectSlotCount) {
        ADD_FAILURE() << ids.size() << " kept effects, for " << s0::kEffectSlotCount << " effect slots";
        ids.resize(s0::kEffectSlotCount);
    }
    kept_ = std::move(ids);
    plant();
}

void SoundRecorder::plant_kept() const {
    using namespace sound_recorder;
    for (std::uint32_t n = 0; n < kept_.size(); ++n) {
        const s0::velm_sound_slot slot{mem_, s0::kEffectSlots + s0::velm_sound_slot::kSize * n};
        slot.handle = kFirstKeptHandle + n;
        slot.id = kept_[n];
    }
}

void SoundRecorder::plant() const {
    using namespace sound_recorder;
    mem_.set_u32(s0::kDefaultEffectTable, kEffectTable);
    mem_.set_u32(s0::kOneShotEffectTable, 0);
    mem_.set_u32(s0::kNextHandle, kFirstEffectHandle);
    playing_control(mem_, kSongPlayer, kSongHandle, 0);
    playing_control(mem_, kEffectMarker, kEffectMarkerHandle, kEffectTable);
    playing_control(mem_, kMusicMarker, kMusicMarkerHandle, 0);
    clear_player(mem_, 3);
    for (std::int32_t i = static_cast<std::int32_t>(s0::kControlPlayers); i < kPlayerCount; ++i) {
        clear_player(mem_, i);
    }
    for (std::uint32_t n = 0; n < s0::kSequenceSlotCount; ++n) {
        const s0::velm_sound_slot slot{mem_, s0::kSequenceSlots + s0::velm_sound_slot::kSize * n};
        slot.handle = n == 0 ? kSongHandle : 0;
        slot.id = -1;
    }
    for (std::uint32_t n = 0; n < s0::kEffectSlotCount; ++n) {
        const s0::velm_sound_slot slot{mem_, s0::kEffectSlots + s0::velm_sound_slot::kSize * n};
        slot.handle = 0;
        slot.id = -1;
    }
    plant_kept();
}

std::vector<HeardSound> SoundRecorder::take() {
    using namespace sound_recorder;
    std::vector<HeardSound> heard;
    for (const std::int32_t id : std::exchange(g_music_requests, {})) {
        heard.push_back(HeardSound::music(id));
    }
    const bool effects_stopped = fading(mem_, kEffectMarker);
    const bool music_stopped = fading(mem_, kMusicMarker);
    if (effects_stopped && music_stopped) {
        heard.push_back(HeardSound::all_stop());
    } else {
        if (effects_stopped) {
            heard.push_back(HeardSound::effects_stop());
        }
        if (!music_stopped && fading(mem_, kSongPlayer)) {
            heard.push_back(HeardSound::music_stop(player(mem_, kSongPlayer).fade));
        }
    }
    // An effect slot keeps its player's handle, and the handles count up in the order they started.
    std::vector<std::pair<std::uint32_t, HeardSound>> effects;
    for (std::uint32_t n = 0; n < s0::kEffectSlotCount; ++n) {
        const s0::velm_sound_slot slot{mem_, s0::kEffectSlots + s0::velm_sound_slot::kSize * n};
        const std::uint32_t handle = slot.handle;
        if (handle == 0) {
            continue;
        }
        for (std::int32_t i = static_cast<std::int32_t>(s0::kControlPlayers); i < kPlayerCount; ++i) {
            const s0::velm_sound_player p = player(mem_, i);
            if (p.handle == handle) {
                effects.emplace_back(handle, HeardSound::effect(slot.id, n, p.volume, p.pitch_offset));
            }
        }
    }
    std::sort(effects.begin(), effects.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [handle, effect] : effects) {
        heard.push_back(effect);
    }
    plant();
    return heard;
}

std::vector<HeardSound> SoundRecorder::effects_of(const std::vector<HeardSound>& heard) {
    std::vector<HeardSound> effects;
    std::copy_if(heard.begin(), heard.end(), std::back_inserter(effects),
                 [](const HeardSound& sound) { return sound.call == HeardSound::Call::play_effect; });
    return effects;
}

}  // namespace test_support
