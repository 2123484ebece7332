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

constexpr std::array<R, 13> kFollow{{{0x80218210, 4},
                                     {0x80218218, 2},
                                     {0x80218228, 2},
                                     {0x8021824C, 2},
                                     {0x80218284, 4},
                                     {0x8021828C, 4},
                                     {0x80218294, 2},
                                     {0x802182B4, 4},
                                     {0x802182C0, 4},
                                     {0x802182E4, 4},
                                     {0x802182E8, 4},
                                     {0x802182F4, 4},
                                     {0x80218314, 4}}};
constexpr std::array<R, 2> k6EAC{
    {{game::section03::camera::kLookCounter, 2}, {game::section03::camera::kLookPhase, 2}}};
constexpr std::array<R, 13> kLevelling{{{0x802181F8, 4},
                                        {0x80218206, 2},
                                        {0x80218208, 4},
                                        {0x8021820C, 2},
                                        {0x80218214, 4},
                                        {0x80218224, 4},
                                        {0x80218230, 4},
                                        {0x80218260, 2},
                                        {0x80218280, 4},
                                        {0x80218288, 2},
                                        {0x802182D0, 4},
                                        {0x802182D8, 4},
                                        {0x80218320, 4}}};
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
