// The camera's orbit and the commands of its projection and view.
#include "game/section00/camera.h"
#include "draw_targets.h"
#include "float_expectations.h"
#include "game/section00/addresses.h"
#include "game/section00/frame_build.h"
#include "runtime/native_hooks/screen_layers.h"
#include "section00_fixture.h"
#include "trig_constants.h"

#include <gtest/gtest.h>

#include <numbers>
#include <vector>

namespace {

using namespace game::section00;
using section00_test::bits;
using section00_test::Section00Test;
using Words = std::vector<std::uint32_t>;

using section00_test::kArea;
using section00_test::kList;
constexpr std::uint32_t kCamera = 0x80280000;

std::vector<std::uint32_t> layers_opened;
void record_layer(std::uint8_t*, guest_context*, std::uint32_t code) { layers_opened.push_back(code); }

class CameraTest : public Section00Test {
protected:
    CameraTest() {
        section00_test::plant_trig_constants(mem);
        mem.set_f64(kOrbitDegreesToRadians, std::numbers::pi / 180.0);
        mem.set_u32(kCurrentWorkArea, kArea);
        mem.set_u32(kDisplayListPointer, kList);
        camera.target_x = 1.0f;
        camera.target_y = 2.0f;
        camera.target_z = 3.0f;
        camera.distance = 100.0f;
        camera.up_x = 0.25f;
        camera.up_z = 0.5f;
    }
    Words written() const { return ram.read_words(kList, (mem.u32(kDisplayListPointer) - kList) / 4); }
    std::vector<float> eye() const { return {camera.eye_x, camera.eye_y, camera.eye_z}; }

    velm_camera camera{mem, kCamera};
};

TEST_F(CameraTest, ALevelCameraWithoutHeadingMovesOnlyAlongZ) {
    camera.pitch = 0.0f;
    camera.yaw = 0.0f;
    call(velm_camera_orbit_position, {kCamera});
    // The sines of 0 are exactly 0: the eye leaves the target only along z.
    EXPECT_EQ(bits(camera.eye_x), bits(1.0f));
    EXPECT_EQ(bits(camera.eye_y), bits(2.0f));
    EXPECT_EQ(bits(camera.up_y), bits(1.0f));
    EXPECT_EQ(bits(camera.up_x), bits(0.25f)) << "only up y is the orbit's";
    EXPECT_EQ(bits(camera.up_z), bits(0.5f));
}

TEST_F(CameraTest, TheOrbitPlacesTheEyeBitForBit) {
    for (const auto& c : section00_test::expected::kOrbit) {
        mem.set_u32(kCamera + 0x00, c.target[0]);
        mem.set_u32(kCamera + 0x04, c.target[1]);
        mem.set_u32(kCamera + 0x08, c.target[2]);
        mem.set_u32(kCamera + 0x30, c.distance);
        mem.set_u32(kCamera + 0x18, c.pitch);
        mem.set_u32(kCamera + 0x1C, c.yaw);
        call(velm_camera_orbit_position, {kCamera});
        EXPECT_EQ(ram.read_words(kCamera + 0x0C, 3), (Words{c.eye[0], c.eye[1], c.eye[2]})) << std::hex << c.pitch;
        EXPECT_EQ(mem.u32(kCamera + 0x28), c.up_y) << std::hex << c.pitch;
    }
}

struct PoleCase {
    float pitch, placed_as;
    float up_y;
};

class OrbitPoles : public CameraTest, public ::testing::WithParamInterface<PoleCase> {};

TEST_P(OrbitPoles, StraightUpOrDownIsPlacedOneDegreeShort) {
    const PoleCase c = GetParam();
    camera.yaw = 30.0f;
    camera.pitch = c.placed_as;
    call(velm_camera_orbit_position, {kCamera});
    const std::vector<float> expected = eye();
    camera.pitch = c.pitch;
    call(velm_camera_orbit_position, {kCamera});
    EXPECT_EQ(eye(), expected);
    EXPECT_EQ(bits(camera.up_y), bits(c.up_y));
    EXPECT_EQ(bits(camera.pitch), bits(c.pitch)) << "the record keeps its pitch";
}

INSTANTIATE_TEST_SUITE_P(Pitches, OrbitPoles,
                         ::testing::Values(PoleCase{90.0f, 89.0f, 1.0f}, PoleCase{270.0f, 269.0f, -1.0f},
                                           PoleCase{269.5f, 269.5f, -1.0f}, PoleCase{100.0f, 100.0f, -1.0f},
                                           PoleCase{89.5f, 89.5f, 1.0f}, PoleCase{271.0f, 271.0f, 1.0f}));

TEST_F(CameraTest, ThePerspectiveSendsItsNormalisationAndTheProjectionLoadsTheSlot) {
    call_with_stack(velm_camera_set_perspective, {0, bits(45.0f), 0x3FAAAAAB, bits(20.0f), bits(20000.0f), bits(1.0f)});
    call(velm_camera_load_projection, {2});
    const Words words = written();
    ASSERT_EQ(words.size(), 4u);
    EXPECT_EQ(words[0], 0xDB0E0000u);
    EXPECT_NE(words[1], 0u);
    EXPECT_LT(words[1], 0x10000u);
    EXPECT_EQ(Words(words.begin() + 2, words.end()), (Words{0xDA380007, kArea + 128}));
    EXPECT_NE(mem.u32(kArea), 0u) << "the projection matrix is built into slot 0 of this bank";
}

TEST_F(CameraTest, TheProjectionLoadOpensTheWidescreenProjectionLayer) {
    layers_opened.clear();
    velm_native_widescreen_layer_begin.install(record_layer);
    call(velm_camera_load_projection, {0});
    EXPECT_EQ(layers_opened, (std::vector<std::uint32_t>{10}));
}

struct ViewCase {
    std::uint32_t variant;
    Words words;
};

class ViewVariants : public CameraTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(ViewVariants, OnlyTheLightingVariantsSendTheLookAtAndEveryOneKeepsAFloatCopy) {
    camera.eye_x = 10.0f;
    camera.eye_y = 20.0f;
    camera.eye_z = -300.0f;
    camera.up_y = 1.0f;
    camera.up_x = 0.0f;
    camera.up_z = 0.0f;
    call(velm_camera_load_view, {kCamera, GetParam().variant});
    EXPECT_EQ(written(), GetParam().words);
    // The float copy is the fixed-point view read back: its corner holds 1.
    EXPECT_EQ(mem.u32(kArea + 0xFB80 + 60), bits(1.0f));
}

INSTANTIATE_TEST_SUITE_P(Variants, ViewVariants,
                         ::testing::Values(ViewCase{0, {}}, ViewCase{3, {}},
                                           ViewCase{1, {0xDC08000A, kArea + 0xFBE0, 0xDC08030A, kArea + 0xFBF0}},
                                           ViewCase{2, {0xDC08000A, kArea + 0xFBE0, 0xDC08030A, kArea + 0xFBF0}}));

}  // namespace
