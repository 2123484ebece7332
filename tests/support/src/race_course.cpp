#include "test_support/race_course.h"

#include "game/section00/sprite_anims.h"
#include "game/section21/addresses.h"
#include "test_support/floor_mesh.h"
#include "test_support/image_bytes.h"

#include <array>
#include <iterator>

namespace test_support::race_course {

namespace {

using namespace image_bytes;
namespace s21 = game::section21;

// Section data of the race that the code reads by address and no header names.
constexpr std::uint32_t kCourseBoxes = 0x801CB8F8;
constexpr std::uint32_t kCourseFirstBox = 0x801CBC68;
constexpr std::uint32_t kCpuTargets = 0x801CC420;  // course 0's, one f32 per zone
constexpr std::uint32_t kCpuMargin = 0x801CC8F0;   // course 0's, double
constexpr std::uint32_t kBodyAnimScript = 0x801CC71C;
// The script's lists, in the data gap between the map markers' items and the script.
constexpr std::uint32_t kScriptFrames = 0x801CC714;
constexpr std::uint32_t kScriptDelays = 0x801CC718;
constexpr std::uint8_t kFrames[] = {1, 2, game::section00::kSpriteFramesEnd};
constexpr std::uint8_t kDelays[] = {4, 4};

constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr std::pair<std::uint32_t, double> kRaceDoubles[] = {
    {0x801CC798, kRadiansPerDegree},  // headings to radians, in place of the driving tests' 0
    {0x801CC790, 0.5},                // the body's still pose, half its animation
    {0x801CC910, 4294967296.0},       // unsigned words to floats
    {0x801CC978, 4294967296.0},
    {0x801CC918, kRadiansPerDegree},  // degrees to radians, near probe and fan
    {0x801CC920, kRadiansPerDegree},
    // The fan's steps either side of the heading: the driver steers with a positive stick, which
    // turns the facing down, towards road under the first probe, so the first probes below the
    // heading.
    {0x801CC938, -3.0},
    {0x801CC940, 3.0},
    {0x801CC960, 0.75},  // steering poses: gentle right, gentle left, straight
    {0x801CC968, 0.25},
    {0x801CC970, 0.5},
    {0x801CC980, 0.002},  // engine pitch
    {0x801CC988, 60.0},   // bump distance
    {0x801CC990, kRadiansPerDegree},
    {kCpuMargin, 1.25},
};

// The ring: the square 1000..4000 in x and z inside its wall, its middle 2000..3000 grass, on a
// mesh of 0..5000 that is grass outside the wall, so that a position drawn past the wall between
// two ticks still finds ground. The racers start on the straight along z < 2000 heading +x
// (heading 90); the ring runs on along +z, -x and -z.
constexpr float kMesh = 5000.0f;
constexpr float kOuter0 = kWallLower;
constexpr float kOuter1 = kWallUpper;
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
constexpr float kZoneTargets[] = {9.0f, 8.0f, 9.5f, 8.5f};
// The wall: the box's bounds and its kind.
constexpr float kBoundary[] = {kOuter0, kOuter1, kOuter0, kOuter1, 1.0f};
// {x, y, z, heading} of each start slot.
constexpr float kGrid[][4] = {
    {1400.0f, 0.0f, 1250.0f, 90.0f},
    {1400.0f, 0.0f, 1750.0f, 90.0f},
    {1250.0f, 0.0f, 1400.0f, 90.0f},
    {1250.0f, 0.0f, 1600.0f, 90.0f},
};

}  // namespace

std::vector<SectionBytes> section_data(Course course) {
    std::vector<SectionBytes> data;
    for (const auto& [address, value] : kDrivingConstants) {
        data.push_back({address, double_bytes(value)});
    }
    for (const auto& [address, value] : kRaceDoubles) {
        data.push_back({address, double_bytes(value)});
    }
    // The sprint numbers the zones from the second straight on, the start straight last, and counts
    // no checkpoint before the lap line: the line into zone 0 ends the one lap at once.
    const std::size_t first_zone = course == Course::sprint ? 1 : 0;
    const std::int16_t last_checkpoint = course == Course::sprint ? 0 : static_cast<std::int16_t>(kZones.size() - 1);
    data.push_back({s21::kCourseStartValues, halves({kLaps, 0})});
    data.push_back({s21::kCourseFirstCheckpoint, halves({0})});
    data.push_back({s21::kCourseLastCheckpoint, halves({last_checkpoint})});
    std::vector<float> zones;
    std::vector<float> targets;
    for (std::size_t n = 0; n < kZones.size(); ++n) {
        const std::size_t k = (first_zone + n) % kZones.size();
        const Zone& z = kZones[k];
        zones.insert(zones.end(), {z.x0, z.x1, z.z0, z.z1, z.point_x, z.point_z, z.kind, z.direction});
        targets.push_back(kZoneTargets[k]);
    }
    data.push_back({s21::kCheckpointZones, floats(zones)});
    data.push_back({kCpuTargets, floats(targets)});
    // The zones end at a record of four zero bounds, which the overlay's data holds as zeros.
    data.push_back({kCourseFirstBox, halves({0})});
    data.push_back({kCourseBoxes, floats({std::begin(kBoundary), std::end(kBoundary)})});
    std::vector<float> grid;
    for (const auto& slot : kGrid) {
        grid.insert(grid.end(), std::begin(slot), std::end(slot));
    }
    data.push_back({s21::kStartGrid, floats(grid)});
    // The bodies' sprite script: pictures 1 and 2 for 4 ticks each.
    data.push_back({kScriptFrames, {std::begin(kFrames), std::end(kFrames)}});
    data.push_back({kScriptDelays, {std::begin(kDelays), std::end(kDelays)}});
    data.push_back({kBodyAnimScript, sprite_script(kScriptFrames, kScriptDelays)});
    return data;
}

std::vector<std::uint8_t> scene_item() { return {0xFF, 0xFF, 0xFF, 0xFF}; }

std::vector<std::uint8_t> mesh_item(double cells_per_unit) {
    return floor_mesh_item(cells_per_unit, 0, static_cast<std::int32_t>(kMesh),
                           {
                               {kOuter0, kOuter0, kOuter1, kInner0, s21::velm_s21_road_surface},
                               {kOuter0, kInner1, kOuter1, kOuter1, s21::velm_s21_road_surface},
                               {kOuter0, kInner0, kInner0, kInner1, s21::velm_s21_road_surface},
                               {kInner1, kInner0, kOuter1, kInner1, s21::velm_s21_road_surface},
                               {kInner0, kInner0, kInner1, kInner1, kGrass},
                               {0, 0, kMesh, kOuter0, kGrass},
                               {0, kOuter1, kMesh, kMesh, kGrass},
                               {0, kOuter0, kOuter0, kOuter1, kGrass},
                               {kOuter1, kOuter0, kMesh, kOuter1, kGrass},
                           });
}

}  // namespace test_support::race_course
