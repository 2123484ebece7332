// The guest bytes each reviewed camera mode routine carries from one tick to the next, besides the
// camera record itself: what must be put back before a routine may run again over the same tick.
#include "native/ordinary_camera.h"

#include <array>

namespace velm::native_camera {

namespace {

using R = NativeCameraRange;

constexpr std::array<R, 5> kCommon{
    {{0x802181F0, 2}, {0x80218254, 4}, {0x802182C4, 2}, {0x80218304, 4}, {0x80218324, 2}}};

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
constexpr std::array<R, 2> k6EAC{{{0x80218220, 2}, {0x80218318, 2}}};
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
constexpr std::array<R, 3> k8578{{{0x802182D4, 4}, {0x802182E0, 4}, {0x802182F8, 4}}};
constexpr std::array<R, 3> k8A24{{{0x8021827A, 2}, {0x80218298, 4}, {0x802182FC, 4}}};
constexpr std::array<R, 7> kTurning{{{0x802181F2, 2},
                                     {0x8021825C, 4},
                                     {0x80218268, 4},
                                     {0x8021829C, 4},
                                     {0x802182A0, 4},
                                     {0x802182C6, 2},
                                     {0x80218310, 4}}};
constexpr std::array<R, 3> k9C94{{{0x8021821C, 4}, {0x8021822C, 4}, {0x8021830C, 4}}};
constexpr std::array<R, 3> kA06C{{{0x80218234, 4}, {0x802182B8, 4}, {0x802182EC, 4}}};
constexpr std::array<R, 2> kA588{{{0x8021826C, 2}, {0x80218270, 4}}};
constexpr std::array<R, 3> kAB58{{{0x80218250, 4}, {0x8021827C, 4}, {0x802182A8, 4}}};
constexpr std::array<R, 2> kAF50{{{0x80218290, 4}, {0x802182CC, 4}}};
constexpr std::array<R, 1> kB3D0{{{0x802181EC, 4}}};

struct Row {
    std::uint32_t routine;
    NativeCameraRanges ranges;
};

const std::array<Row, 15> kRows{{
    {0x801D5864, {kFollow, kCommon}},
    {0x801D6EAC, {k6EAC, kCommon}},
    {0x801D7294, {kLevelling, kCommon}},
    {0x801D8578, {k8578, kCommon}},
    {0x801D8A24, {k8A24, kCommon}},
    {0x801D8FF0, {kTurning, kCommon}},
    {0x801D9B00, {{}, kCommon}},
    {0x801DB720, {{}, kCommon}},
    {0x801DB7C8, {{}, kCommon}},
    {0x801D9C94, {k9C94, kCommon}},
    {0x801DA06C, {kA06C, kCommon}},
    {0x801DA588, {kA588, kCommon}},
    {0x801DAB58, {kAB58, kCommon}},
    {0x801DAF50, {kAF50, kCommon}},
    {0x801DB3D0, {kB3D0, kCommon}},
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
