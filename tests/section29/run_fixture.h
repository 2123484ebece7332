#pragma once
// Section 29's whole game (section 27's throwing_run.h): four computer players from one seed,
// the lanes, the board centre and extent, the penalty objects' and the digits' places of its own.

#include "../section27/throwing_run.h"
#include "game/section29/addresses.h"
#include "game/section29/scene.h"
#include "game/section29/score_display.h"
#include "game/section_definitions.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace section29_run_test {

using namespace game::section29;
using namespace twin_throwing_run;

constexpr std::uint16_t kSeed = 0x51A7;
constexpr std::array<std::int32_t, kSeats> kCharacters = {0, 3, 4, 5};

inline const ThrowingSection& section29() {
    static const ThrowingSection section{.definition = velm_section29_definition(),
                                         .mode = 11,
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

constexpr float lane_x(std::uint32_t p) { return -240.0f + 160.0f * static_cast<float>(p); }
constexpr float kCentreX = 10.5f;
constexpr float kCentreY = 140.25f;
constexpr std::int32_t kHalfExtent = 125;
constexpr std::int32_t penalty_place(std::uint32_t n, std::uint32_t axis) {
    return static_cast<std::int32_t>(-60 + 60 * n + 7 * axis);
}

class Section29Run : public ThrowingRun {
public:
    Section29Run() : ThrowingRun(section29(), kSeed, kCharacters) {
        for (std::uint32_t p = 0; p < kPlayerCount; ++p) {
            mem.set_f32(kLanePositions + 12 * p, lane_x(p));
            mem.set_f32(kLanePositions + 12 * p + 4, 30.0f + static_cast<float>(p));
        }
        mem.set_f32(kBoardCentre, kCentreX);
        mem.set_f32(kBoardCentre + 4, kCentreY);
        mem.set_s32(kBoardHalfExtent, kHalfExtent);
        for (std::uint32_t n = 0; n < 3; ++n) {
            for (std::uint32_t axis = 0; axis < 3; ++axis) {
                mem.set_s32(kPenaltyObjectPlaces + 12 * n + 4 * axis, penalty_place(n, axis));
            }
        }
        for (std::uint32_t p = 0; p < kPlayerCount; ++p) {
            for (std::uint32_t k = 0; k < 6; ++k) {
                mem.set_s32(kScoreDigitPlaces + 24 * p + 4 * k, static_cast<std::int32_t>(20 + 70 * p + 3 * k));
            }
            mem.set_s32(kGainDigitPlaces + 8 * p, static_cast<std::int32_t>(40 + 70 * p));
            mem.set_s32(kGainDigitPlaces + 8 * p + 4, 30);
        }
        mem.set_s32(kLabelPlace, 116);
        mem.set_s32(kLabelPlace + 4, 56);
    }
    std::vector<std::int32_t> ending() const {
        std::vector<std::int32_t> words{mem.s16(kTieFlag)};
        for (std::uint32_t p = 0; p < kPlayerCount; ++p) {
            const velm_s29_player_record player{mem, player_address(p)};
            words.insert(words.end(), {player.score, player.result_rank, player.voice_delay});
        }
        return words;
    }
    ThrowingResult play(const std::vector<std::size_t>& redraw_after = {}, const std::function<void()>& first = {}) {
        return play_through([this] { return ending(); }, redraw_after, first);
    }
};

}  // namespace section29_run_test
