#pragma once
// The cutscene tests' fixture: the world's objects (object_world_fixture.h) for the actors, scripts
// written as halfword streams into guest RAM, tracks pointed at them, and frames of the track step.

#include "game/section03/cutscene_interpreter.h"
#include "game/section03/cutscene_state.h"
#include "object_world_fixture.h"

#include <cstdint>
#include <vector>

namespace section03_test {

class CutsceneTest : public ObjectWorldTest {
protected:
    // Where the tests write command streams, far from every record the cutscene keeps.
    static constexpr std::uint32_t kStreams = 0x80600000;
    static constexpr std::uint32_t kStreamSpacing = 0x1000;

    game::section03::velm_cutscene_track track(std::int32_t n) const {
        return game::section03::velm_cutscene_tracks{mem,
                                                     game::section03::kCutsceneTracks}[static_cast<std::uint32_t>(n)];
    }

    std::uint32_t write_stream(std::uint32_t address, const std::vector<std::uint16_t>& halfwords) const {
        for (std::size_t i = 0; i < halfwords.size(); ++i) {
            mem.set_u16(address + 2u * static_cast<std::uint32_t>(i), halfwords[i]);
        }
        return address;
    }

    // Track n runs `halfwords`; every other track is finished unless a test gives it a stream too.
    std::uint32_t give_track(std::int32_t n, const std::vector<std::uint16_t>& halfwords) const {
        const std::uint32_t stream = write_stream(kStreams + kStreamSpacing * static_cast<std::uint32_t>(n), halfwords);
        const auto t = track(n);
        t.stream = stream;
        t.finished = 0;
        t.wait = 0;
        t.paused = 0;
        t.number = static_cast<std::int16_t>(n);
        return stream;
    }
    void finish_all_tracks() const {
        for (std::int32_t n = 0; n < game::section03::kCutsceneTrackCount; ++n) {
            track(n).finished = 1;
        }
    }

    void frames(std::int32_t count) {
        for (std::int32_t i = 0; i < count; ++i) {
            game::section03::cutscene_tracks_step(rdram, &ctx);
        }
    }

    std::int32_t toggle_a() const { return mem.s32(game::section03::kCutsceneToggleA); }
    std::int32_t toggle_b() const { return mem.s32(game::section03::kCutsceneToggleB); }
};

}  // namespace section03_test
