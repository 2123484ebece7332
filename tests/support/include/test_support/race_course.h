#pragma once
// Section 21's course 0 as a cartridge holds a course, from one home for every test that races on
// it: the race's whole runs plant it in guest RAM before the kernel loads the section, the game
// image holds it in the section's data and ROM table 50. A square ring of road around a patch of
// grass as the collision mesh, four checkpoint zones round the ring, its wall as the course's one
// boundary box, the start grid on the ring's first straight, one lap, the computer drivers'
// targets, and the driving constants with values of their own (none of them the game's), so that
// each formula shows which constant it took.

#include <cstdint>
#include <utility>
#include <vector>

namespace test_support::race_course {

// ROM table 50 holds the courses' scenes and collision meshes; course 0's two items.
constexpr std::uint32_t kSceneItem = 82;
constexpr std::uint32_t kMeshItem = 83;
constexpr std::int16_t kLaps = 1;
// The ring's wall, the one boundary box: x and z both within [kWallLower, kWallUpper].
constexpr float kWallLower = 1000.0f;
constexpr float kWallUpper = 4000.0f;
// The surface attribute of the course's grass, off the road.
constexpr std::uint32_t kGrass = 0x12000000;

// The driving model's double constants: address, value. The first turns headings into the sine's
// argument as 0, so that the driving tests' vectors lie along z; the course's own doubles (below)
// give it the degrees-to-radians factor a race needs.
constexpr std::pair<std::uint32_t, double> kDrivingConstants[] = {
    {0x801CC798, 0.0},  {0x801CC7A0, 0.05}, {0x801CC7A8, 0.07}, {0x801CC7B0, 0.11},  {0x801CC7B8, 0.13},
    {0x801CC7C0, 0.17}, {0x801CC7C8, 1.1},  {0x801CC7D8, 1.3},  {0x801CC7D0, 1.7},   {0x801CC7E0, 0.9},
    {0x801CC7F0, 0.7},  {0x801CC7E8, 0.5},  {0x801CC7F8, 0.3},  {0x801CC800, 2.1},   {0x801CC808, 2.3},
    {0x801CC810, 2.9},  {0x801CC818, 3.1},  {0x801CC820, 3.7},  {0x801CC828, 4.1},   {0x801CC830, 4.3},
    {0x801CC838, 4.7},  {0x801CC840, 5.3},  {0x801CC848, 5.9},  {0x801CC850, 3.0},   {0x801CC858, 20.0},
    {0x801CC878, 1.0},  {0x801CC880, 50.0}, {0x801CC888, 53.0}, {0x801CC890, 56.0},  {0x801CC898, 0.25},
    {0x801CC8A0, 0.5},  {0x801CC8A8, 0.75}, {0x801CC8B0, 0.01}, {0x801CC8B8, 0.2},   {0x801CC8C0, 0.04},
    {0x801CC8C8, 0.6},  {0x801CC8D0, 1.5},  {0x801CC8D8, 1.25}, {0x801CC8E0, 0.125}, {0x801CC8E8, 0.0625},
};

// Bytes of section 21's data, big-endian as the cartridge holds them, from `address` on.
struct SectionBytes {
    std::uint32_t address;
    std::vector<std::uint8_t> bytes;
};

// How the race is run on the ring: its laps round it, or a sprint along the start straight into
// the next, whose start is the lap line (the game image's race, which a human who only holds A on
// the straight finishes within seconds of the game's time).
enum class Course { ring, sprint };

// The course in the section's data, in the order a planting takes them (a later run writes over
// an earlier one): the driving constants, the race's doubles, the lap count and start checkpoint,
// the checkpoint range and zones, the computers' targets, the boundary box, the start grid and
// the racers' sprite script with its lists.
std::vector<SectionBytes> section_data(Course course = Course::ring);

// The course's scene: a list without a piece.
std::vector<std::uint8_t> scene_item();

// The collision mesh's item, for the ground queries' grid of `cells_per_unit` (section 0's data):
// its header {min x, min z, max x, max z, then the triangles', lists' and cell heads' offsets from
// the item}, the ring's four strips as road and the rest as grass, all level at height 0, and every
// cell of the grid listing every triangle.
std::vector<std::uint8_t> mesh_item(double cells_per_unit);

}  // namespace test_support::race_course
