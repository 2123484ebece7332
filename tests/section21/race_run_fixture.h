#pragma once
// Section 21's race as the game plays it (test_support/minigame_run.h): game mode 2 with four
// computer drivers from one seed on course 0, planted as the cartridge holds a course: a square
// ring of road around a patch of grass as the collision mesh, four checkpoint zones round the
// ring, its wall as the course's one boundary box, the start grid on the ring's first straight and
// the driving constants.

#include "driving_fixture.h"
#include "game/section00/addresses.h"
#include "game/section00/collision.h"
#include "game/section00/progress_record.h"
#include "game/section00/resource_manager.h"
#include "game/section00/sprite_anims.h"
#include "game/section21/addresses.h"
#include "game/section_definitions.h"
#include "test_support/cartridge.h"
#include "test_support/minigame_run.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace section21_test {

namespace race_run {
using namespace game::section21;
namespace s0 = game::section00;

constexpr std::uint32_t kRaceMode = 2;
constexpr std::int16_t kPhaseLeave = 5;
constexpr std::uint16_t kSeed = 0x5A3C;
constexpr std::array<std::int32_t, kPlayerCount> kCharacters = {2, 0, 5, 3};

// Every picture, model and animation item of ROM table 0 the race and the framework load, each a
// bare block of its own: the items up to the pause cursor's last.
constexpr std::uint32_t kLastTable0Item = 3128;

// ROM table 50, which holds the courses' scenes and collision meshes: its offsets in section 0's
// data and its items' base in the cartridge; course 0's two items.
constexpr std::uint32_t kTable50Offsets = 0x80074C68;
constexpr std::uint32_t kTable50Base = 0x56FC40;
constexpr std::uint32_t kSceneItem = 82;
constexpr std::uint32_t kMeshItem = 83;

// Section data of the race that the code reads by address and no header names.
constexpr std::uint32_t kCourseBoxes = 0x801CB8F8;
constexpr std::uint32_t kCourseFirstBox = 0x801CBC68;
constexpr std::uint32_t kCpuTargets = 0x801CC420;  // course 0's, one f32 per zone
constexpr std::uint32_t kCpuMargin = 0x801CC8F0;   // course 0's, double
constexpr std::uint32_t kCourseRecordIndex = 0x801CC72C;
constexpr std::uint32_t kBodyAnimScript = 0x801CC71C;
constexpr std::uint32_t kScriptFrames = 0x80470000;
constexpr std::uint32_t kScriptDelays = 0x80470010;
constexpr std::pair<std::uint32_t, double> kRaceDoubles[] = {
    {0x801CC798, 0.017453292519943295},  // headings to radians, in place of the driving tests' 0
    {0x801CC790, 0.5},                   // the body's still pose, half its animation
    {0x801CC910, 4294967296.0},          // unsigned words to floats
    {0x801CC978, 4294967296.0},
    {0x801CC918, 0.017453292519943295},  // degrees to radians, near probe and fan
    {0x801CC920, 0.017453292519943295},
    {0x801CC938, 3.0},  // the fan's steps, either side of the heading
    {0x801CC940, -3.0},
    {0x801CC960, 0.75},  // steering poses: gentle right, gentle left, straight
    {0x801CC968, 0.25},
    {0x801CC970, 0.5},
    {0x801CC980, 0.002},  // engine pitch
    {0x801CC988, 60.0},   // bump distance
    {0x801CC990, 0.017453292519943295},
    {kCpuMargin, 1.25},
};

// Course 0: one lap from checkpoint 0; the course record in game halfword 3, set before the race.
constexpr std::int16_t kLaps = 1;
constexpr std::int32_t kRecordHalfword = 3;
constexpr std::uint16_t kRecordBefore = 0x1234;

// The ring: the square 1000..4000 in x and z inside its wall, its middle 2000..3000 grass, on a
// mesh of 0..5000 that is grass outside the wall, so that a position drawn past the wall between
// two ticks still finds ground. The racers start on the straight along z < 2000 heading +x
// (heading 90); the ring runs on along +z, -x and -z.
constexpr float kMesh = 5000.0f;
constexpr float kOuter0 = 1000.0f;
constexpr float kOuter1 = 4000.0f;
constexpr float kInner0 = 2000.0f;
constexpr float kInner1 = 3000.0f;
struct Zone {
    float x0, x1, z0, z1, point_x, point_z, kind, direction;
};
// Kind 0 measures along x, 2 along z; direction 0 puts the smaller value ahead.
constexpr std::array<Zone, 4> kZones = {{
    {kOuter0, kInner1, kOuter0, kInner0, 0, 0, 0.0f, 1.0f},  // first straight, +x
    {kInner1, kOuter1, kOuter0, kInner1, 0, 0, 2.0f, 1.0f},  // second, +z
    {kInner0, kOuter1, kInner1, kOuter1, 0, 0, 0.0f, 0.0f},  // third, -x
    {kOuter0, kInner0, kInner0, kOuter1, 0, 0, 2.0f, 0.0f},  // fourth, -z
}};
constexpr std::array<float, 4> kZoneTargets = {9.0f, 8.0f, 9.5f, 8.5f};
struct GridSlot {
    float x, y, z, heading;
};
constexpr std::array<GridSlot, 4> kGrid = {{
    {1400.0f, 0.0f, 1250.0f, 90.0f},
    {1400.0f, 0.0f, 1750.0f, 90.0f},
    {1250.0f, 0.0f, 1400.0f, 90.0f},
    {1250.0f, 0.0f, 1600.0f, 90.0f},
}};

// The collision mesh item's bytes, big-endian: its header {min x, min z, max x, max z, then the
// triangles', lists' and cell heads' offsets from the item}, one cell over the whole mesh holding
// every triangle, the ring's four strips as road and the rest as grass, all level at height 0.
inline std::vector<std::uint8_t> mesh_item() {
    constexpr std::uint32_t kTriangles = 0x20;
    struct Rect {
        float x0, z0, x1, z1;
        std::uint32_t surface;
    };
    const Rect rects[] = {
        {kOuter0, kOuter0, kOuter1, kInner0, velm_s21_road_surface},
        {kOuter0, kInner1, kOuter1, kOuter1, velm_s21_road_surface},
        {kOuter0, kInner0, kInner0, kInner1, velm_s21_road_surface},
        {kInner1, kInner0, kOuter1, kInner1, velm_s21_road_surface},
        {kInner0, kInner0, kInner1, kInner1, kGrass},
        {0, 0, kMesh, kOuter0, kGrass},
        {0, kOuter1, kMesh, kMesh, kGrass},
        {0, kOuter0, kOuter0, kOuter1, kGrass},
        {kOuter1, kOuter0, kMesh, kOuter1, kGrass},
    };
    constexpr std::uint32_t kTriangleCount = 2 * std::size(rects);
    const std::uint32_t lists = kTriangles + s0::collision::kTriangleSize * kTriangleCount;
    const std::uint32_t heads = lists + 2 * (kTriangleCount + 1) + 2;
    std::vector<std::uint8_t> bytes;
    const auto side = static_cast<std::uint32_t>(kMesh);
    for (const std::uint32_t word : {0u, 0u, side, side, kTriangles, lists, heads, 0u}) {
        test_support::append_u32(bytes, word);
    }
    for (const Rect& r : rects) {
        // Each rectangle as two triangles wound as the ground queries take them.
        const float halves[2][6] = {{r.x0, r.z0, r.x1, r.z1, r.x1, r.z0}, {r.x0, r.z0, r.x0, r.z1, r.x1, r.z1}};
        for (const auto& corners : halves) {
            for (const float c : corners) {
                test_support::append_u32(bytes, bits_of(c));
            }
            for (const float plane : {0.0f, 1.0f, 0.0f, 0.0f}) {
                test_support::append_u32(bytes, bits_of(plane));
            }
            test_support::append_u32(bytes, r.surface);
        }
    }
    for (std::uint32_t t = 0; t < kTriangleCount; t += 2) {
        bytes.push_back(0);
        bytes.push_back(static_cast<std::uint8_t>(t));
        bytes.push_back(0);
        bytes.push_back(static_cast<std::uint8_t>(t + 1));
    }
    bytes.push_back(0xFF);
    bytes.push_back(0xFF);
    bytes.resize(heads, 0);
    bytes.push_back(0);  // the one cell's list starts at entry 0
    bytes.push_back(0);
    bytes.resize((bytes.size() + 15) / 16 * 16, 0);
    return bytes;
}

// The phases as runs of (phase, ticks).
inline std::vector<std::pair<std::int32_t, int>> runs_of(const std::vector<std::int32_t>& phases) {
    std::vector<std::pair<std::int32_t, int>> runs;
    for (const std::int32_t p : phases) {
        if (runs.empty() || runs.back().first != p) {
            runs.emplace_back(p, 0);
        }
        ++runs.back().second;
    }
    return runs;
}

// What a race leaves: each player's place, race time, laps left and checkpoint and each body's
// position after the race's last update tick (the bodies' at the leave), the course record, the mode it hands the game to and
// the phase after each tick.
struct RaceResult {
    std::vector<std::int16_t> places;
    std::vector<std::uint16_t> race_times;
    std::vector<std::int16_t> laps_left;
    std::vector<std::uint32_t> body_words;
    std::vector<std::int32_t> checkpoints;
    std::uint16_t record = 0;
    std::uint32_t next_mode = 0;
    std::uint8_t next_mode_byte = 0;
    bool pending_called = false;
    bool overlays_loaded = false;
    std::vector<std::int32_t> phases;
    // At each tick asked for, the words a second frame after the tick wrote anew.
    std::vector<std::vector<std::uint32_t>> redrawn;
    test_support::MinigameOutcome outcome;
};

class RaceRun : public test_support::MinigameRun {
public:
    static constexpr int kTickLimit = 400;
    static constexpr std::uint32_t kNextMode = 37;
    static constexpr std::uint8_t kNextModeByte = 3;

    RaceRun() : MinigameRun(velm_section21_definition(), kRaceMode) {
        seat_computers(kCharacters);
        seed(kSeed);
        mem.set_s32(s0::velm_game_state::kMinigameOptionA, 0);
        s0::velm_game_state{mem}.game_halfword(kRecordHalfword) = kRecordBefore;
        for (std::uint32_t item = 0; item <= kLastTable0Item; ++item) {
            plant_image_item(item);
        }
        plant_table50({{kSceneItem, {0xFF, 0xFF, 0xFF, 0xFF}}, {kMeshItem, mesh_item()}});
        plant_course();
    }

    // The race to its hand-back; after each tick of `redraw_after` (counted from the first update
    // tick) it draws one more frame.
    RaceResult race(const std::vector<std::size_t>& redraw_after = {}) {
        start();
        RaceResult result;
        result.outcome = run_to_hand_back(kTickLimit, [&] {
            if (update_entry() == 0) {
                return;
            }
            result.phases.push_back(mem.s16(kPhase));
            if (mem.s16(kPhase) <= kPhaseLeave) {
                result.body_words = body_words();
            }
            result.checkpoints.clear();
            result.places.clear();
            result.race_times.clear();
            result.laps_left.clear();
            for (std::int32_t n = 0; n < kPlayerCount; ++n) {
                const velm_s21_player p = player(n);
                result.checkpoints.push_back(p.checkpoint);
                result.places.push_back(p.place);
                result.race_times.push_back(p.race_time);
                result.laps_left.push_back(p.laps_left);
            }
            if (std::find(redraw_after.begin(), redraw_after.end(), result.phases.size() - 1) != redraw_after.end()) {
                result.redrawn.push_back(words_a_redraw_changes());
            }
        });
        result.record = s0::velm_game_state{mem}.game_halfword(kRecordHalfword);
        result.next_mode = mem.u32(s0::kGameMode);
        result.next_mode_byte = mem.u8(s0::kGameModeBytes + kNextMode);
        result.pending_called = any_pending_called();
        result.overlays_loaded = overlays_loaded();
        return result;
    }

    // The values of `words` after each tick of the race's update, drawn once a tick, with the
    // phase and its timer the tick left.
    struct TickValues {
        std::vector<std::uint32_t> values;
        std::int16_t phase;
        std::int16_t timer;
    };
    std::vector<TickValues> ticks_as_the_game_plays(const std::vector<std::uint32_t>& words) {
        std::vector<TickValues> ticks;
        start();
        run_to_update(kTickLimit);
        run_to_hand_back(kTickLimit, [&] {
            ticks.push_back({values_of(words), mem.s16(kPhase), mem.s16(kPhaseTimer)});
        });
        return ticks;
    }
    std::vector<std::uint32_t> values_of(const std::vector<std::uint32_t>& words) const {
        std::vector<std::uint32_t> values;
        for (const std::uint32_t word : words) {
            values.push_back(mem.u32(word));
        }
        return values;
    }
    // Each body's x, y and z.
    std::vector<std::uint32_t> body_words() const {
        std::vector<std::uint32_t> words;
        for (std::uint32_t k = 1; k <= kPlayerCount; ++k) {
            for (std::uint32_t axis = 0; axis < 3; ++axis) {
                words.push_back(
                    mem.u32(s0::objects::record(k) + s0::objects::velm_object_record::kWorldPosition + 4 * axis));
            }
        }
        return words;
    }
    velm_s21_player player(std::int32_t n) const { return game::section21::player(mem, n); }

protected:
    // A second race inside a test is a fixture of its own, which needs a body; a TEST_F's replaces it.
    void TestBody() override {}

private:
    void plant_table50(const std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>>& items) {
        std::uint32_t offset = 0;
        for (const auto& [item, bytes] : items) {
            const auto size = static_cast<std::uint32_t>(bytes.size());
            mem.set_u32(kTable50Offsets + 4 * item, offset);
            mem.set_u32(kTable50Offsets + 4 * (item + 1), offset + 16 + size);
            cartridge.put_item(kTable50Base + offset, 0, bytes, size);
            offset += 16 + size;
        }
    }

    void plant_course() const {
        plant_driving_constants(mem);
        for (const auto& [address, value] : kRaceDoubles) {
            mem.set_f64(address, value);
        }
        mem.set_s16(kCourseStartValues, kLaps);
        mem.set_s16(kCourseStartValues + 2, 0);
        mem.set_s16(kCourseFirstCheckpoint, 0);
        mem.set_s16(kCourseLastCheckpoint, static_cast<std::int16_t>(kZones.size() - 1));
        for (std::uint32_t i = 0; i < kZones.size(); ++i) {
            const Zone& z = kZones[i];
            const std::uint32_t at = kCheckpointZones + 32 * i;
            const float fields[] = {z.x0, z.x1, z.z0, z.z1, z.point_x, z.point_z, z.kind, z.direction};
            for (std::uint32_t f = 0; f < 8; ++f) {
                mem.set_f32(at + 4 * f, fields[f]);
            }
            mem.set_f32(kCpuTargets + 4 * i, kZoneTargets[i]);
        }
        // The zones end at a record of four zero bounds, which the overlay's data holds as zeros.
        mem.set_u16(kCourseFirstBox, 0);
        const float boundary[] = {kOuter0, kOuter1, kOuter0, kOuter1, 1.0f};
        for (std::uint32_t f = 0; f < 5; ++f) {
            mem.set_f32(kCourseBoxes + 4 * f, boundary[f]);
        }
        for (std::uint32_t s = 0; s < kGrid.size(); ++s) {
            const std::uint32_t at = kStartGrid + 16 * s;
            mem.set_f32(at, kGrid[s].x);
            mem.set_f32(at + 4, kGrid[s].y);
            mem.set_f32(at + 8, kGrid[s].z);
            mem.set_f32(at + 12, kGrid[s].heading);
        }
        mem.set_s32(kCourseRecordIndex, kRecordHalfword);
        // The bodies' sprite script: pictures 1 and 2 for 4 ticks each, its lists in RAM no scene
        // heap reaches.
        mem.set_u8(kScriptFrames, 1);
        mem.set_u8(kScriptFrames + 1, 2);
        mem.set_u8(kScriptFrames + 2, s0::kSpriteFramesEnd);
        mem.set_u8(kScriptDelays, 4);
        mem.set_u8(kScriptDelays + 1, 4);
        const s0::velm_sprite_anim_script script{mem, kBodyAnimScript};
        script.frames = kScriptFrames;
        script.delays = kScriptDelays;
        // The ground queries' grid, section 0's data: one cell of the ring's size.
        namespace collision = s0::collision;
        mem.set_f64(collision::kSnapAddPositiveX, 0.5);
        mem.set_f64(collision::kSnapSubtractNegativeX, 0.5);
        mem.set_f64(collision::kSnapAddPositiveZ, 0.5);
        mem.set_f64(collision::kSnapSubtractNegativeZ, 0.5);
        mem.set_f64(collision::kCellsPerUnit, 1.0 / kMesh);
        mem.set_f64(collision::kStartBestGround, collision::kNoGround);
        mem.set_f64(collision::kStartBestCeiling, collision::kNoCeiling);
    }
};

}  // namespace race_run
}  // namespace section21_test
