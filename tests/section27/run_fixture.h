#pragma once
// Section 27's whole game (throwing_run.h): four computer players from one seed, each lane at its
// own place and height.

#include "game/section27/addresses.h"
#include "game/section27/scene.h"
#include "game/section_definitions.h"
#include "throwing_run.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace section27_run_test {

using namespace game::section27;
using namespace twin_throwing_run;

constexpr std::uint16_t kSeed = 0x3C15;
constexpr std::array<std::int32_t, kSeats> kCharacters = {1, 2, 5, 4};

inline const ThrowingSection& section27() {
    static const ThrowingSection section{.definition = velm_section27_definition(),
                                         .mode = 8,
                                         .phase = kPhase,
                                         .lanes = kLanePositions,
                                         .figure_models = kFigureModels,
                                         .figure_sprites = kFigureSprites,
                                         .figure_animations = kFigureAnimations,
                                         .figure_script = kFigureSpriteScript,
                                         .throw_origins = kThrowOrigins,
                                         .radian_factors = {kDegreesToRadians, kDegreesToRadiansFlight}};
    return section;
}

// The lanes side by side, each at its own height.
constexpr float lane_x(std::uint32_t p) { return -300.0f + 200.0f * static_cast<float>(p); }
constexpr float lane_y(std::uint32_t p) { return 100.5f + 2.0f * static_cast<float>(p); }

class Section27Run : public ThrowingRun {
public:
    explicit Section27Run(const std::array<std::int32_t, kSeats>& characters = kCharacters)
        : ThrowingRun(section27(), kSeed, characters) {
        for (std::uint32_t p = 0; p < kPlayerCount; ++p) {
            mem.set_f32(kLanePositions + 12 * p, lane_x(p));
            mem.set_f32(kLanePositions + 12 * p + 4, lane_y(p));
            mem.set_f32(kLanePositions + 12 * p + 8, 0.0f);
        }
    }
    std::vector<std::int32_t> ending() const {
        std::vector<std::int32_t> words{mem.s16(kTieFlag)};
        for (std::uint32_t p = 0; p < kPlayerCount; ++p) {
            const velm_s27_player_record player{mem, player_address(p)};
            words.insert(words.end(), {player.panels_won, player.elapsed, player.result_rank, player.voice_delay});
        }
        return words;
    }
    ThrowingResult play(const std::vector<std::size_t>& redraw_after = {}, const std::function<void()>& first = {}) {
        return play_through([this] { return ending(); }, redraw_after, first);
    }
};

}  // namespace section27_run_test
