// The single-object draws of the race's views and the racers' shadows: what each measures its
// distance from, the exact limit, the frame without room, the widened limit, and the shadow's
// size, place and tilt by the drop below its body.
#include "game/section21/object_drawing.h"
#include "game/section00/addresses.h"
#include "game/section00/collision.h"
#include "game/section00/draw_state.h"
#include "game/section00/frame_build.h"
#include "game/section00/model_instance.h"
#include "game/section00/object_parts.h"
#include "game/section00/resource_manager.h"
#include "game/section03/addresses.h"
#include "game/section20/minigame_scene.h"
#include "game/section21/racer_setup.h"
#include "runtime/native_hooks/models.h"
#include "runtime/native_hooks/object_parts.h"
#include "runtime/native_hooks/world_module.h"
#include "section21_fixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

namespace object_drawing_test {

using namespace game::section21;
namespace s0 = game::section00;

constexpr float kViewX = 1000.0f;
constexpr float kViewY = -200.0f;
constexpr float kViewZ = 50.0f;
// An empty model for every drawn part: a root node without children.
constexpr std::uint32_t kInstance = 0x80300000;
constexpr std::uint32_t kRootNode = 0x80300200;
// The frame's matrix area and display list.
constexpr std::uint32_t kWorkArea = 0x80100000;
constexpr std::uint32_t kDisplayList = 0x80680000;

std::uint32_t bits_of(float value) { return std::bit_cast<std::uint32_t>(value); }

class ObjectDrawing : public section21_test::Section21Test {
protected:
    ObjectDrawing() {
        mem.set_f32(game::section03::kViewPointX, kViewX);
        mem.set_f32(game::section03::kViewPointY, kViewY);
        mem.set_f32(game::section03::kViewPointZ, kViewZ);
        s0::velm_model_instance{mem, kInstance}.root = kRootNode;
        mem.set_u32(s0::kCurrentWorkArea, kWorkArea);
        mem.set_u32(s0::kDisplayListPointer, kDisplayList);
        // The race's fog, as its entry sets it.
        call_with_stack(velm_minigame_fog_set, {10, 20, 30, 255, 900, 1000});
        // Each drawn part reaches the model draw, whose room check is a native hook: it notes the
        // draw mode and leaves the model undrawn.
        drawn_modes.clear();
        velm_native_distance_no_room.install([](std::uint8_t* rdram) {
            drawn_modes.push_back(GuestMemory{rdram}.u32(s0::kDrawMode));
            return true;
        });
        sprite_binds = 0;
        velm_native_bind_sprite_frame_texture.install(
            [](std::uint8_t*, guest_context*, std::uint32_t) { ++sprite_binds; });
    }

    s0::velm_object_record record(std::uint32_t slot) const { return {mem, s0::objects::record(slot)}; }
    // An object whose part 0 holds the empty model.
    s0::velm_object_record object(std::uint32_t slot) const {
        s0::PartSlot{mem, s0::objects::record(slot), 0}.set(s0::kPartModel, kInstance);
        return record(slot);
    }
    // An object `dx` along x from the view point, level with it.
    s0::velm_object_record object_at(std::uint32_t slot, float dx) const {
        object(slot);
        record(slot).x = kViewX + dx;
        record(slot).y = kViewY;
        record(slot).z = kViewZ;
        return record(slot);
    }
    void draw_mode1(std::uint32_t slot) { call(velm_minigame_draw_object_mode1, {slot}); }
    void draw_mode2(std::uint32_t slot) { call(velm_minigame_draw_object_mode2, {slot}); }

    static inline std::vector<std::uint32_t> drawn_modes;
    static inline int sprite_binds = 0;
};

TEST_F(ObjectDrawing, TheFirstModeStoresThePlaceFromTheViewPointAndDrawsUpToTheLimit) {
    struct Case {
        float dx;
        bool drawn;
    };
    for (const Case& c : {Case{10.0f, true}, Case{8192.0f, true}, Case{8192.001f, false}, Case{-8192.0f, true},
                          Case{std::numeric_limits<float>::quiet_NaN(), true}}) {
        drawn_modes.clear();
        sprite_binds = 0;
        const s0::velm_object_record body = object_at(3, c.dx);
        body.matrix_valid = 0;
        draw_mode1(3);
        EXPECT_EQ(bits_of(body.view_x), bits_of(kViewX + c.dx - kViewX)) << c.dx;
        EXPECT_EQ(drawn_modes, c.drawn ? std::vector<std::uint32_t>{1} : std::vector<std::uint32_t>{}) << c.dx;
        EXPECT_EQ(sprite_binds, c.drawn ? 1 : 0) << c.dx;
        EXPECT_EQ(body.matrix_valid, c.drawn ? 1 : 0) << c.dx;
    }
    // Each axis measured from its own coordinate of the view point.
    const s0::velm_object_record body = object(4);
    body.x = 1003.5f;
    body.y = -190.0f;
    body.z = 42.0f;
    draw_mode1(4);
    EXPECT_EQ(body.view_x, 3.5f);
    EXPECT_EQ(body.view_y, 10.0f);
    EXPECT_EQ(body.view_z, -8.0f);
}

TEST_F(ObjectDrawing, TheSecondModeMeasuresTheHeldPlaceNotTheWorldPosition) {
    const s0::velm_object_record body = object(2);
    body.scale_x = 1.25f;
    body.scale_y = 1.5f;
    body.scale_z = 1.75f;
    // Far away in the world but held near from an earlier view: drawn, with its own scales as
    // the anchor's.
    body.x = kViewX + 50000.0f;
    body.view_x = 0.0f;
    body.view_y = 6000.0f;
    body.view_z = 5000.0f;  // 6000^2 + 5000^2 = 61000000, within 8192^2
    draw_mode2(2);
    EXPECT_EQ(drawn_modes, std::vector<std::uint32_t>{2});
    EXPECT_EQ(mem.f32(s0::kBillboardScale[0]), 1.25f);
    EXPECT_EQ(mem.f32(s0::kBillboardScale[1]), 1.5f);
    EXPECT_EQ(mem.f32(s0::kBillboardScale[2]), 1.75f);
    EXPECT_EQ(body.view_y, 6000.0f) << "the second mode writes no place";
    EXPECT_EQ(sprite_binds, 0);

    // Near in the world but held beyond the limit: not drawn.
    drawn_modes.clear();
    body.x = kViewX;
    body.view_z = 8000.0f;
    draw_mode2(2);
    EXPECT_TRUE(drawn_modes.empty());
}

TEST_F(ObjectDrawing, WithoutRoomNeitherModeDrawsButTheFirstStillStoresThePlace) {
    velm_native_distance_has_room.install([] { return false; });
    const s0::velm_object_record body = object_at(1, 0.5f);
    draw_mode1(1);
    draw_mode2(1);
    EXPECT_TRUE(drawn_modes.empty());
    EXPECT_EQ(body.view_x, 0.5f);
}

TEST_F(ObjectDrawing, TheDrawDistanceMultiplierWidensBothModes) {
    velm_native_scale_draw_distance_squared.install([](float limit) { return limit * 4.0f; });
    object_at(1, 16384.0f);
    draw_mode1(1);
    draw_mode2(1);
    EXPECT_EQ(drawn_modes, (std::vector<std::uint32_t>{1, 2}));
}

class Shadow : public ObjectDrawing {
protected:
    static constexpr std::uint32_t kRacer = 2;  // k, player 1
    static constexpr std::uint32_t kShadowSlot = kRacer + 115;
    // Without a collision mesh the ground is flat at height 0 under every point.
    static constexpr float kBodyX = 1020.0f;
    static constexpr float kBodyZ = 44.0f;
    Shadow() {
        body().state = s0::velm_object_record::kActive;
        body().x = kBodyX;
        body().z = kBodyZ;
        shadow().state = s0::velm_object_record::kActive;
        shadow().rotation_y = 33.0f;
        player(static_cast<std::int32_t>(kRacer) - 1).shadow_size = 3.0f;
        object(kShadowSlot);
    }
    s0::velm_object_record body() const { return {mem, s0::objects::record(kRacer)}; }
    s0::velm_object_record shadow() const { return {mem, s0::objects::record(kShadowSlot)}; }
    void draw() { call(velm_s21_shadow_draw, {kRacer}); }
};

TEST_F(Shadow, ItsSizeFollowsTheDropBelowTheBodyUpToAThousandUnits) {
    struct Case {
        float drop;
        float size;  // by hand: (800 - min(drop, 500)) x size / 800
        bool drawn;
    };
    for (const Case& c :
         {Case{0.0f, 3.0f, true}, Case{300.0f, 1.875f, true}, Case{500.0f, 1.125f, true}, Case{750.0f, 1.125f, true},
          Case{1000.0f, 1.125f, true}, Case{-160.0f, 3.6f, true}, Case{1000.5f, 0.0f, false}}) {
        drawn_modes.clear();
        shadow().scale_x = 0.0f;
        shadow().scale_y = 0.0f;
        shadow().scale_z = 0.0f;
        body().y = c.drop;
        draw();
        EXPECT_EQ(drawn_modes, c.drawn ? std::vector<std::uint32_t>{2} : std::vector<std::uint32_t>{}) << c.drop;
        EXPECT_EQ(shadow().scale_x, c.size) << c.drop;
        EXPECT_EQ(shadow().scale_y, c.size) << c.drop;
        EXPECT_EQ(shadow().scale_z, c.size) << c.drop;
    }
}

TEST_F(Shadow, ItLiesFiveUnitsAboveTheGroundUnderTheBodyWithoutATurn) {
    body().y = 120.0f;
    player(static_cast<std::int32_t>(kRacer) - 1).shadow_size = 1.6f;
    draw();
    EXPECT_EQ(shadow().view_x, 20.0f);
    EXPECT_EQ(shadow().view_y, 205.0f);  // 0 + 5 - (-200)
    EXPECT_EQ(shadow().view_z, -6.0f);
    // Tilted to the ground's plane about x and z only; its own turn about y is always cleared.
    EXPECT_EQ(shadow().rotation_y, 0.0f);
    // (800 - 120) x 1.6 / 800 in single precision: 1088.0 / 800 rounds to 0x3FAE147B.
    EXPECT_EQ(bits_of(shadow().scale_x), 0x3FAE147Bu);
    EXPECT_EQ(drawn_modes, std::vector<std::uint32_t>{2});
}

TEST_F(Shadow, NoSurfaceBelowNoRoomOrAMissingObjectDrawsNothing) {
    body().y = 10.0f;
    // A mesh whose grid holds no point: the query reports no ground (-999999).
    constexpr std::uint32_t kEmptyMesh = 0x80310000;
    mem.set_u32(s0::collision::kCurrentMesh, kEmptyMesh);
    draw();
    EXPECT_TRUE(drawn_modes.empty());
    mem.set_u32(s0::collision::kCurrentMesh, 0);

    velm_native_distance_has_room.install([] { return false; });
    draw();
    EXPECT_TRUE(drawn_modes.empty());
    velm_native_distance_has_room.install([] { return true; });

    shadow().state = 0;
    draw();
    EXPECT_TRUE(drawn_modes.empty());
    shadow().state = s0::velm_object_record::kActive;
    body().state = 0;
    draw();
    EXPECT_TRUE(drawn_modes.empty());
    body().state = s0::velm_object_record::kActive;
    draw();
    EXPECT_EQ(drawn_modes, std::vector<std::uint32_t>{2});
}

}  // namespace object_drawing_test
