// The guest bytes each reviewed camera mode routine carries from one tick to the next, besides the
// camera record itself: what must be put back before a routine may run again over the same tick.
#include "game/section03/camera_arena.h"
#include "game/section03/camera_follow.h"
#include "game/section03/camera_services.h"
#include "game/section03/camera_views.h"
#include "native/ordinary_camera.h"

#include <array>

namespace velm::native_camera {

namespace {

using R = NativeCameraRange;

constexpr std::array<R, 5> kCommon{{{game::section03::camera::kShakeKind, 2},
                                    {game::section03::camera::kShakeDecay, 4},
                                    {game::section03::camera::kShakeFrames, 2},
                                    {game::section03::camera::kShakeMagnitude, 4},
                                    {game::section03::camera::kShakeActive, 2}}};

// Modes 5 and 4 keep the same thirteen words, each at its own addresses; the counters are halves.
constexpr std::array<R, 13> follow_ranges(const game::section03::camera::FollowWords& w) {
    return {{{w.desired_distance, 4},
             {w.previous_distance, 4},
             {w.previous_error, 4},
             {w.previous_x, 4},
             {w.previous_y, 4},
             {w.previous_z, 4},
             {w.height_change, 4},
             {w.height_before, 4},
             {w.swing_counter, 2},
             {w.swing_step, 4},
             {w.side_counter, 2},
             {w.far_counter, 2},
             {w.blocked, 2}}};
}

constexpr std::array<R, 13> kFollow = follow_ranges(game::section03::camera::kMode5Words);
constexpr std::array<R, 2> k6EAC{
    {{game::section03::camera::kLookCounter, 2}, {game::section03::camera::kLookPhase, 2}}};
constexpr std::array<R, 13> kLevelling = follow_ranges(game::section03::camera::kMode4Words);
constexpr std::array<R, 3> k8578{{{game::section03::camera::kSideHeightBefore, 4},
                                  {game::section03::camera::kSidePreviousY, 4},
                                  {game::section03::camera::kSidePreviousX, 4}}};
constexpr std::array<R, 3> k8A24{{{game::section03::camera::kCentreClose, 2},
                                  {game::section03::camera::kCentrePreviousY, 4},
                                  {game::section03::camera::kCentrePitchGoal, 4}}};
constexpr std::array<R, 7> kTurning{{{game::section03::camera::kMode3SwingCounter, 2},
                                     {game::section03::camera::kMode3SwingStep, 4},
                                     {game::section03::camera::kMode3FrozenX, 4},
                                     {game::section03::camera::kMode3FrozenZ, 4},
                                     {game::section03::camera::kMode3FrozenPitch, 4},
                                     {game::section03::camera::kMode3WallState, 2},
                                     {game::section03::camera::kMode3PreviousDistance, 4}}};
constexpr std::array<R, 3> k9C94{{{game::section03::camera::kMode10PreviousYaw, 4},
                                  {game::section03::camera::kMode10PreviousY, 4},
                                  {game::section03::camera::kMode10Extra, 4}}};
constexpr std::array<R, 3> kA06C{{{game::section03::camera::kMode11PreviousY, 4},
                                  {game::section03::camera::kMode11Extra, 4},
                                  {game::section03::camera::kMode11PreviousYaw, 4}}};
constexpr std::array<R, 2> kA588{
    {{game::section03::camera::kMode13LastSubMode, 2}, {game::section03::camera::kMode13PreviousDistance, 4}}};
constexpr std::array<R, 3> kAB58{{{game::section03::camera::kMode12Extra, 4},
                                  {game::section03::camera::kMode12PreviousY, 4},
                                  {game::section03::camera::kMode12PreviousYaw, 4}}};
constexpr std::array<R, 2> kAF50{
    {{game::section03::camera::kMode14PreviousYaw, 4}, {game::section03::camera::kMode14PreviousY, 4}}};
constexpr std::array<R, 1> kB3D0{{{game::section03::camera::kMode15PreviousYaw, 4}}};

struct Row {
    std::uint32_t routine;
    NativeCameraRanges ranges;
};

const std::array<Row, 15> kRows{{
    {game::section03::fn::velm_camera_mode5, {kFollow, kCommon}},
    {game::section03::fn::velm_camera_mode2, {k6EAC, kCommon}},
    {game::section03::fn::velm_camera_mode4, {kLevelling, kCommon}},
    {game::section03::fn::velm_camera_mode6, {k8578, kCommon}},
    {game::section03::fn::velm_camera_mode9, {k8A24, kCommon}},
    {game::section03::fn::velm_camera_mode3, {kTurning, kCommon}},
    {game::section03::fn::velm_camera_mode8, {{}, kCommon}},
    {game::section03::fn::velm_camera_mode7, {{}, kCommon}},
    {game::section03::fn::velm_camera_mode0, {{}, kCommon}},
    {game::section03::fn::velm_camera_mode10, {k9C94, kCommon}},
    {game::section03::fn::velm_camera_mode11, {kA06C, kCommon}},
    {game::section03::fn::velm_camera_mode13, {kA588, kCommon}},
    {game::section03::fn::velm_camera_mode12, {kAB58, kCommon}},
    {game::section03::fn::velm_camera_mode14, {kAF50, kCommon}},
    {game::section03::fn::velm_camera_mode15, {kB3D0, kCommon}},
}};

}  // namespace

const NativeCameraRanges* native_ordinary_camera_ranges(std::uint32_t routine) {
    for (const Row& row : kRows) {
        if (row.routine == routine) {
            return &row.ranges;
        }
    }
    return nullptr;
}

}  // namespace velm::native_camera
