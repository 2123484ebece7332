#pragma once
// Section 23's throwing game as the game plays it (test_support/minigame_run.h): game mode 4 with
// its one player steered by a scripted pad, against one wave of three targets of the three kinds,
// one of them so near the player's side that it ends play soon after it starts.

#include "game/section00/addresses.h"
#include "game/section00/progress_record.h"
#include "game/section00/resource_manager.h"
#include "game/section00/scene_reset.h"
#include "game/section00/sprite_anims.h"
#include "game/section03/addresses.h"
#include "game/section23/addresses.h"
#include "game/section23/effects.h"
#include "game/section23/player.h"
#include "game/section23/result_animation.h"
#include "game/section23/targets.h"
#include "game/section23/thrown.h"
#include "game/section_definitions.h"
#include "osemu/os_records.h"
#include "test_support/minigame_run.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace section23_test {

namespace throw_run {
using namespace game::section23;
namespace s0 = game::section00;
using s0::objects::velm_object_record;

constexpr std::uint32_t kThrowMode = 4;
constexpr std::int32_t kCharacter = 4;
constexpr std::uint16_t kSeed = 0x2C71;

// Controller bits the minigame reads.
constexpr std::uint16_t kButtonA = osemu::kContButtonA;
constexpr std::uint16_t kButtonB = osemu::kContButtonB;
constexpr std::uint16_t kButtonCDown = osemu::kContButtonCDown;
// A stick push past the neutral band (20 either way) along the lane: a processed stick y of -21 or
// less walks to larger z, of 21 or more to smaller z.
constexpr std::int8_t kStickToPlusZ = -40;
constexpr std::int8_t kStickToMinusZ = 40;

// The section's data the game reads: the character's start position, the thrown objects' growth
// limit and step and the zoom's pitch step (doubles), as the cartridge would hold them.
constexpr std::uint32_t kStartPosition = 0x801C82F0;
constexpr std::uint32_t kPitchStep = 0x801C8E10;
constexpr double kGrowthLimit = 1.0;
constexpr double kGrowthStep = 0.0625;
constexpr double kPitchStepValue = 0.25;

// The one wave, from script entry 0 (option 0): (kind, x, y, z). The kind-0 target stands in the
// player's start lane, the kind-1 one in the lane the player moves to, and the kind-2 one, already
// past its line and walking, reaches x 80 first.
struct WaveEntry {
    std::int32_t kind, x, y, z;
};
constexpr std::array<WaveEntry, 3> kWave = {{{0, 330, 0, 0}, {1, 340, 6, 120}, {2, 206, 3, -130}}};
constexpr std::array<std::int32_t, 3> kKindYaws = {270, 250, 290};
// The character's tables of the section's data: its base item (its model), its five pictures'
// and its ten animations' item offsets from it, and the first of its seven reaction pictures.
constexpr std::uint32_t kBaseItems = 0x801C8D5C;
constexpr std::uint32_t kPictureOffsets = 0x801C8D74;
constexpr std::uint32_t kAnimationOffsets = 0x801C8D80;
constexpr std::uint32_t kReactionItems = 0x801C8D44;
constexpr std::uint32_t kCharacterBase = 100;
constexpr std::uint32_t kReactionBase = 130;
constexpr std::uint32_t kTargetModel = 140;
// Every animation is the one item: a single channel that gives its length, 12 frames, four ticks
// of 3.0 (a throw ends on its fourth tick, a target's walk holds after four). Its 112 bytes take
// the places of the two items after it.
constexpr std::uint32_t kAnimation = 120;
constexpr std::uint32_t kAnimationOffset = kAnimation - kCharacterBase;
constexpr float kAnimationLength = 12.0f;
// The other items the set-up loads, as runs of item numbers: item 0, which the section's empty
// item tables name (the thrown objects', the panel's and the other models), the player's mark,
// the burst's two and the framework's pictures of the screen.
constexpr std::array<std::pair<std::uint32_t, std::uint32_t>, 19> kItems = {{{0, 0},
                                                                             {kCharacterBase, kCharacterBase + 5},
                                                                             {kReactionBase, kReactionBase + 6},
                                                                             {kTargetModel, kTargetModel},
                                                                             {775, 775},
                                                                             {1269, 1270},
                                                                             {2560, 2563},
                                                                             {2669, 2670},
                                                                             {2677, 2677},
                                                                             {2681, 2682},
                                                                             {2686, 2686},
                                                                             {2688, 2688},
                                                                             {2695, 2707},
                                                                             {2723, 2726},
                                                                             {2828, 2830},
                                                                             {2843, 2843},
                                                                             {2850, 2852},
                                                                             {2857, 2858},
                                                                             {3124, 3128}}};
// The animation item's bytes, big-endian: its header's node table (at 0x14), channel count (0x1A),
// channels (0x1C) and curves (0x24), each an offset from the item's start, and its one channel.
inline std::vector<std::uint8_t> animation_item() {
    std::vector<std::uint8_t> bytes(0x70, 0);
    const auto put = [&](std::size_t at, std::uint32_t value, int width) {
        for (int k = 0; k < width; ++k) {
            bytes[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(value >> (8 * (width - 1 - k)));
        }
    };
    put(0x14, 0x50, 4);
    put(0x1A, 1, 2);
    put(0x1C, 0x30, 4);
    put(0x24, 0x50, 4);
    put(0x30 + 4, std::bit_cast<std::uint32_t>(kAnimationLength), 4);
    return bytes;
}
// The sprite scripts the game starts (the character's, the burst's, the lost and the won result's)
// all on one frame list.
constexpr std::array<std::uint32_t, 4> kSpriteScripts = {0x801C8DB4, kBurstSpriteScript, kLoseSpriteScript,
                                                         kWinSpriteScript};

// Camera record 0, its pitch and distance; the world's view point.
constexpr std::uint32_t kCamera = s0::kSceneRecords;
constexpr std::uint32_t kCameraPitch = 0x18;
constexpr std::uint32_t kCameraDistance = 0x30;
constexpr std::uint32_t kViewPointX = game::section03::kViewPointX;
constexpr std::uint32_t kViewPointZ = game::section03::kViewPointZ;

// What the scripted player does, by its tick of play: press a command (0 for none) and push the
// stick.
struct PadStep {
    int from, to;
    std::uint16_t pressed;
    std::int8_t stick_y;
};
constexpr std::array<PadStep, 6> kScript = {{
    {3, 3, kButtonA, 0},               // a kind-0 throw down the start lane: it hits the kind-0 target
    {9, 20, 0, kStickToPlusZ},         // once the throw ended, to z 120, the kind-1 target's lane
    {26, 26, kButtonB, 0},             // a kind-2 throw there bursts on the kind-1 target
    {46, 46, kButtonCDown, 0},         // a kind-1 throw hits it
    {56, 96, 0, kStickToMinusZ},       // back past the lane's end, where the position holds at -250
    {98, 98, kButtonA | kButtonB, 0},  // A and B at once: one kind-0 throw, still flying at the end
}};

// What a game leaves besides what every game does: the hit count, the play time, the option's
// best time and the targets standing when play ended.
struct GameResult : test_support::MinigameGame {
    std::int32_t hits = 0;
    std::uint16_t play_time = 0;
    std::uint16_t best_time = 0;
    std::vector<std::uint32_t> standing_targets;
};

class ThrowRun : public test_support::MinigameRun {
public:
    static constexpr int kTickLimit = 1000;
    // The best time of option 0 before the game: none yet.
    static constexpr std::uint16_t kNoBestTime = 0xFFFF;
    static constexpr std::int32_t kBestTimeHalfword = 5;

    ThrowRun() : MinigameRun(velm_section23_definition(), kThrowMode) {
        mem.set_s32(s0::velm_game_state::kMinigamePlayerCharacters, kCharacter);
        seed(kSeed);
        s0::velm_game_state{mem}.game_halfword(kBestTimeHalfword) = kNoBestTime;
        mem.set_u32(kBaseItems + 4 * kCharacter, kCharacterBase);
        mem.set_u32(kReactionItems + 4 * kCharacter, kReactionBase);
        for (std::uint32_t k = 0; k < 5; ++k) {
            mem.set_u16(kPictureOffsets + 2 * k, static_cast<std::uint16_t>(1 + k));
        }
        for (std::uint32_t k = 0; k < 10; ++k) {
            mem.set_u16(kAnimationOffsets + 2 * k, kAnimationOffset);
        }
        for (const auto& [first, last] : kItems) {
            for (std::uint32_t item = first; item <= last; ++item) {
                plant_image_item(item);
            }
        }
        plant_item(kAnimation, animation_item());
        // The character's, the burst's and the result animations' sprite scripts: pictures 1 and 2
        // of the list for 4 and 3 ticks.
        test_support::plant_sprite_scripts(mem, {kSpriteScripts.begin(), kSpriteScripts.end()}, {{1, 4}, {2, 3}});
        for (std::uint32_t axis = 0; axis < 3; ++axis) {
            mem.set_f32(kStartPosition + 4 * axis, 0.0f);
        }
        plant_double(kThrownGrowthLimit, kGrowthLimit);
        plant_double(kThrownGrowthStep, kGrowthStep);
        plant_double(kPitchStep, kPitchStepValue);
        for (std::uint32_t k = 0; k < kKindYaws.size(); ++k) {
            const std::uint32_t row = kTargetKinds + kTargetKindSize * k;
            mem.set_u32(row, kTargetModel);
            mem.set_u32(row + 4, kAnimation);
            mem.set_s32(row + 8, kKindYaws[k]);
        }
        for (std::uint32_t k = 0; k < kWave.size(); ++k) {
            const std::uint32_t entry = kWaveScript + kWaveEntrySize * k;
            mem.set_s32(entry, kWave[k].kind);
            mem.set_s32(entry + 4, kWave[k].x);
            mem.set_s32(entry + 8, kWave[k].y);
            mem.set_s32(entry + 12, kWave[k].z);
        }
        mem.set_s32(kWaveScript + kWaveEntrySize * kWave.size(), -1);
        before_each_tick([this] { script_pad(); });
    }

    // The game to its hand-back; after each tick of `redraw_after` (counted from the first update
    // tick) it draws one more frame.
    GameResult game(const std::vector<std::size_t>& redraw_after = {}) {
        start();
        GameResult result;
        play_game(
            result, kTickLimit, [this] { return mem.s32(kPhase); }, redraw_after,
            [&] {
                if (mem.s32(kPhase) == kPhaseGlide && result.standing_targets.empty()) {
                    result.standing_targets = standing_targets();
                }
            });
        result.hits = velm_s23_player_record{mem}.hits;
        result.play_time = mem.u16(kPlayTime);
        result.best_time = s0::velm_game_state{mem}.game_halfword(kBestTimeHalfword);
        return result;
    }

    // The words of the things the game moves, each named by its thing and with whether the
    // presentation moves it on between ticks: the player's lane position (its facing lands at
    // ticks), each thrown object's x and growing scale, each target's x, camera record 0's pitch
    // and distance and the view point's x and z; and, landing at ticks, the reaction's kind and
    // timer and the alarm's sound slot, which the draw steps on the first frame after a tick.
    // A word that moves by a step the game keeps in a word of its own (the targets' speed, the
    // glide's z step) names that word and the step's sign; the others move by what each tick
    // added. A word whose store the presentation keeps within bounds names them: it does not move
    // on beyond a bound it has reached, and with `clamp` it stops on the bound.
    struct MovingWord {
        std::uint32_t address;
        const char* thing;
        bool between_ticks = true;
        std::uint32_t object = 0;  // the slot's record whose creation or release the word follows
        std::uint32_t step_word = 0;
        float step_sign = 1.0f;
        test_support::StepBounds bounds{};
    };
    static std::vector<MovingWord> moving_words() {
        std::vector<MovingWord> words;
        const std::uint32_t player = s0::objects::record(kPlayerSlot);
        words.push_back({.address = player + velm_object_record::kWorldPosition + 8,
                         .thing = "lane position",
                         .bounds = {.lower = -250.0f, .upper = 250.0f, .clamp = true}});
        words.push_back(
            {.address = player + velm_object_record::kRotation + 4, .thing = "facing", .between_ticks = false});
        for (std::uint32_t slot = kFirstThrown; slot < kThrownEnd; ++slot) {
            const std::uint32_t thrown = s0::objects::record(slot);
            words.push_back(
                {.address = thrown + velm_object_record::kWorldPosition, .thing = "throw", .object = thrown});
            for (std::uint32_t axis = 0; axis < 3; ++axis) {
                words.push_back({.address = thrown + velm_object_record::kScale + 4 * axis,
                                 .thing = "throw scale",
                                 .object = thrown,
                                 .bounds = {.upper = 1.0f}});
            }
        }
        for (std::uint32_t slot = kFirstTarget; slot < kTargetEnd; ++slot) {
            const std::uint32_t target = s0::objects::record(slot);
            words.push_back({.address = target + velm_object_record::kWorldPosition,
                             .thing = "target",
                             .object = target,
                             .step_word = kTargetSpeed,
                             .step_sign = -1.0f,
                             .bounds = {.lower = 80.0f}});
        }
        words.push_back(
            {.address = kCamera + kCameraPitch, .thing = "camera pitch", .bounds = {.lower = 30.0f, .clamp = true}});
        words.push_back({.address = kCamera + kCameraDistance,
                         .thing = "camera distance",
                         .bounds = {.lower = 1300.0f, .clamp = true}});
        words.push_back({.address = kViewPointX, .thing = "view x", .bounds = {.lower = 0.0f, .clamp = true}});
        words.push_back({.address = kViewPointZ, .thing = "view z", .step_word = kGlideStepZ});
        words.push_back({.address = kPlayerRecord + 4, .thing = "reaction kind", .between_ticks = false});
        words.push_back({.address = kPlayerRecord + 8, .thing = "reaction timer", .between_ticks = false});
        words.push_back({.address = kAlarmSound, .thing = "alarm", .between_ticks = false});
        return words;
    }
    // The moving words after each tick of the game's update, drawn once a tick, with the phase the
    // tick left and the state words of the objects.
    struct TickValues {
        std::vector<std::uint32_t> values;
        std::vector<std::int32_t> states;
        std::int32_t phase;
    };
    std::vector<TickValues> ticks_as_the_game_plays() {
        start();
        return take_each_tick(kTickLimit, [this] { return tick_values(); });
    }
    TickValues tick_values() const {
        TickValues tick{{}, {}, mem.s32(kPhase)};
        for (const MovingWord& word : moving_words()) {
            tick.values.push_back(mem.u32(word.address));
            tick.states.push_back(word.object == 0 ? 1 : mem.s32(word.object + velm_object_record::kState));
        }
        return tick;
    }

    // The target slots in use.
    std::vector<std::uint32_t> standing_targets() const {
        std::vector<std::uint32_t> slots;
        for (std::uint32_t slot = kFirstTarget; slot < kTargetEnd; ++slot) {
            if (velm_object_record{mem, s0::objects::record(slot)}.state != 0) {
                slots.push_back(slot);
            }
        }
        return slots;
    }

protected:
    // A second game inside a test is a fixture of its own, which needs a body; a TEST_F's replaces
    // it.
    void TestBody() override {}

private:
    void plant_double(std::uint32_t address, double value) const {
        const auto bits = std::bit_cast<std::uint64_t>(value);
        mem.set_u32(address, static_cast<std::uint32_t>(bits >> 32));
        mem.set_u32(address + 4, static_cast<std::uint32_t>(bits));
    }
    // The pad before a tick: the script's step for the next tick of play, nothing outside play.
    void script_pad() {
        std::uint16_t pressed = 0;
        std::int8_t stick_y = 0;
        if (update_entry() != 0 && mem.s32(kPhase) == kPhasePlay) {
            ++play_ticks_;
            for (const PadStep& step : kScript) {
                if (play_ticks_ >= step.from && play_ticks_ <= step.to) {
                    pressed = step.pressed;
                    stick_y = step.stick_y;
                }
            }
        }
        set_pad(0, pressed, pressed, 0, stick_y);
    }

    int play_ticks_ = 0;
};

}  // namespace throw_run
}  // namespace section23_test
