#pragma once
// What a routine asked of the game's sound interface, read back from a sound system planted for
// it: the music slot holds a song on a player of its own, so a play reaches the music-request
// hook (its id) and a stop starts that player's fade (its length); two players that no slot holds
// fade only under a stop of a whole group; effects start on free players of an effect table whose
// every entry plays, so each keeps its effect slot, its level and its pitch offset where a test
// reads them. The sections call these routines directly, so the recorder watches what they leave
// rather than standing them in.
//
// `take()` hands over what was asked since the last take and plants the system afresh, as the audio
// thread would have ended the sounds by the next tick: a test takes after each tick of a run. In one
// take the music requests come first, then the stops, then the effects in the order they started;
// a stop of the music in the same take as a stop of everything reads as the latter.

#include "runtime/guest_memory.h"

#include <cstdint>
#include <ostream>
#include <vector>

namespace test_support {

struct HeardSound {
    enum class Call { play_music, stop_music, stop_effects, stop_all, play_effect };

    static HeardSound music(std::int32_t id) { return {Call::play_music, id}; }
    static HeardSound music_stop(std::int32_t fade) { return {Call::stop_music, fade}; }
    static HeardSound effects_stop() { return {Call::stop_effects}; }
    static HeardSound all_stop() { return {Call::stop_all}; }
    // An effect left at the level and pitch offset the interface gives one it starts.
    static HeardSound effect(std::int32_t id, std::uint32_t slot, std::int16_t level = kStartLevel,
                             float pitch = 0.0f) {
        return {Call::play_effect, id, slot, level, pitch};
    }

    static constexpr std::int16_t kStartLevel = 128;

    Call call;
    // The music id, the stop's fade length or the effect id.
    std::int32_t value = 0;
    std::uint32_t slot = 0;
    std::int16_t level = 0;
    float pitch = 0.0f;

    bool operator==(const HeardSound&) const = default;
};

std::ostream& operator<<(std::ostream& out, const HeardSound& sound);

// A call to the sound entry points, with the tick of the run that made it (as the run counts them).
struct TickSound {
    int tick;
    HeardSound sound;
    bool operator==(const TickSound&) const = default;
};
std::ostream& operator<<(std::ostream& out, const TickSound& heard);
// The calls of `heard` that are no effects: the music's starts and stops and the stops of all.
std::vector<TickSound> music_of(const std::vector<TickSound>& heard);
// The effects of `heard` with the id `effect`.
std::vector<TickSound> effects_with_id(const std::vector<TickSound>& heard, std::int32_t effect);

class SoundRecorder {
public:
    // Plants the system in `mem` and takes the music-request hook; the sound is switched on.
    explicit SoundRecorder(GuestMemory mem);
    ~SoundRecorder();
    SoundRecorder(const SoundRecorder&) = delete;
    SoundRecorder& operator=(const SoundRecorder&) = delete;

    std::vector<HeardSound> take();
    // While paused, music requests are not heard: a check that runs game code again on a state it
    // then rolls back keeps its runs' requests out (what they leave in RAM it rolls back itself).
    void pause(bool paused);
    // From now on the effects `ids` still play on the effect slots 0, 1, ... as older sounds would,
    // after every take too: a play of one of them without a restart starts nothing, the effects
    // that start take the slots after them, and the kept ones are never heard.
    void keep_playing(std::vector<std::int32_t> ids);
    // The effects of a take, the rest left out.
    static std::vector<HeardSound> effects_of(const std::vector<HeardSound>& heard);

private:
    void plant() const;
    void plant_kept() const;

    GuestMemory mem_;
    std::vector<std::int32_t> kept_;
};

}  // namespace test_support
