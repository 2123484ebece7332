// The drop shadows: the shadow record's scales and place against the caster's height above the
// ground (worked in single precision by
// tests/section03/single_precision_steps.py), the cut-off, the casters
// of a frame and which of them stand on the objects' collision boxes, and the set-up without a heap.
#include "game/section03/shadows.h"
#include "game/section03/world_globals.h"

#include "collision_box_fixture.h"
#include "game/section00/collision.h"
#include "runtime/native_hooks/models.h"
#include "runtime/native_hooks/world_module.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

namespace shadows_test {

using namespace game::section03;
using section03_test::bits;

constexpr std::int32_t kShadowSlot = 1367;
constexpr std::int32_t kPlayerSlot = 1;
constexpr std::int32_t kBoxSlot = 31;
constexpr float kGround = 120.0f;
constexpr float kViewX = 300.0f;
constexpr float kViewY = 20.0f;
constexpr float kViewZ = -40.0f;

class ShadowTest : public section03_test::CollisionBoxTest {
protected:
    ShadowTest() {
        place(kShadowSlot);
        mem.set_u32(game::section03::kPlayerObject, object_record_address(kPlayerSlot));
        mem.set_f32(kViewPointX, kViewX);
        mem.set_f32(kViewPointY, kViewY);
        mem.set_f32(kViewPointZ, kViewZ);
        // A long flat box whose top at kGround spans x 250..8400 and z -110..40, reaching every
        // caster of these tests; without a collision mesh the room's own ground lies at 0.
        place_box(kBoxSlot, {300.0f, 100.0f, -40.0f}, {-50, 8100, 0, 20, -70, 80}, 5000, 9, {4000, 0, 0});
        // Each shadow drawn reaches the model draw, whose room check is a native hook.
        draws = 0;
        velm_native_distance_no_room.install([](std::uint8_t*) {
            ++draws;
            return false;
        });
    }

    // A caster of `slot` at `height` above the box floor, with shadow size 1.6.
    void caster(std::int32_t slot, float height) {
        const auto block = place(slot);
        block.shadow = 1;
        block.shadow_size = 1.6f;
        record(slot).x = 310.5f;
        record(slot).y = kGround + height;
        record(slot).z = -44.0f;
    }
    void draw_one(std::int32_t slot, ShadowCaster kind) {
        call(velm_shadow_draw_one, {object_record_address(slot), static_cast<std::uint32_t>(kind)});
    }

    // Whether the last probe gathered the boxes.
    bool gathered() const { return box_slot(0).owner == kBoxSlot; }
    void forget_boxes() const { box_slot(0).owner = 0; }

    static inline int draws = 0;
};

struct HeightCase {
    float height;
    std::uint32_t model_scale_bits;
    std::uint32_t record_scale_bits;
};

TEST_F(ShadowTest, TheShadowShrinksWithTheCastersHeightAndLiesFiveUnitsAboveTheGround) {
    const HeightCase cases[] = {
        {0.0f, 0x3F800000, 0x3FCCCCCD},    // on the ground: the whole size
        {500.0f, 0x3F000000, 0x3F19999A},  // the record's scale holds from 500 up
        {900.0f, 0x3DCCCCCD, 0x3F19999A},
        {1000.0f, 0x00000000, 0x3F19999A},  // at the cut-off: still drawn, model scale 0
        // Below the ground, which the probe 5 above still finds: above the size
        // (tests/section03/collision_boxes_steps.py).
        {-2.5f, 0x3F8051EC, 0x3FCD70A4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        caster(kPlayerSlot, c.height);
        const auto shadow = record(kShadowSlot);
        shadow.rotation_y = 77.0f;
        draws = 0;
        draw_one(kPlayerSlot, kShadowOfPlayer);
        EXPECT_EQ(bits(model(kShadowSlot).opacity), c.model_scale_bits);
        EXPECT_EQ(bits(shadow.scale_x), c.record_scale_bits);
        EXPECT_EQ(bits(shadow.scale_y), c.record_scale_bits);
        EXPECT_EQ(bits(shadow.scale_z), c.record_scale_bits);
        EXPECT_EQ(shadow.view_x, 10.5f);
        EXPECT_EQ(shadow.view_y, 105.0f);
        EXPECT_EQ(shadow.view_z, -4.0f);
        EXPECT_EQ(shadow.rotation_y, 0.0f);
        EXPECT_EQ(draws, 1);
    }
}

TEST_F(ShadowTest, ACasterHigherThanTheCutOffOrWithoutAShadowDrawsNothing) {
    caster(kPlayerSlot, 1000.5f);
    model(kShadowSlot).opacity = 0.25f;
    draw_one(kPlayerSlot, kShadowOfPlayer);
    EXPECT_EQ(draws, 0);
    EXPECT_EQ(model(kShadowSlot).opacity, 0.25f);

    caster(kPlayerSlot, 0.0f);
    work(kPlayerSlot).shadow = 0;
    forget_boxes();
    draw_one(kPlayerSlot, kShadowOfPlayer);
    EXPECT_EQ(draws, 0);
    EXPECT_FALSE(gathered()) << "no probe for a record without a shadow";
}

TEST_F(ShadowTest, AShadowBeyondEightThousandUnitsOrInAFrameWithoutRoomIsNotDrawn) {
    caster(kPlayerSlot, 0.0f);
    record(kPlayerSlot).x = kViewX + 8000.0f;
    record(kPlayerSlot).z = kViewZ;
    mem.set_f32(kViewPointY, kGround + 5.0f);
    draw_one(kPlayerSlot, kShadowOfPlayer);
    EXPECT_EQ(draws, 0) << "the limit must be above the squared distance";
    record(kPlayerSlot).x = kViewX + 7999.0f;
    draw_one(kPlayerSlot, kShadowOfPlayer);
    EXPECT_EQ(draws, 1);
    velm_native_distance_has_room.install([] { return false; });
    draw_one(kPlayerSlot, kShadowOfPlayer);
    EXPECT_EQ(draws, 1);
}

TEST_F(ShadowTest, ThePlayerAndTheProjectilesStandOnBoxesAndObjectsSeeTheRoomOnly) {
    caster(kPlayerSlot, 0.0f);
    caster(12, 0.0f);
    caster(40, 780.0f);
    for (const auto& [slot, kind] : {std::pair{kPlayerSlot, kShadowOfPlayer}, std::pair{12, kShadowOfProjectile}}) {
        SCOPED_TRACE(slot);
        draw_one(slot, kind);
        EXPECT_EQ(record(kShadowSlot).view_y, 105.0f) << "on the box, 5 above its top";
    }
    draws = 0;
    call(velm_shadows_draw);
    EXPECT_EQ(draws, 3);
    // The object's shadow, drawn last, lies on the room's ground at 0 (no collision mesh), 900 below.
    EXPECT_EQ(record(kShadowSlot).view_y, -15.0f);
    EXPECT_EQ(bits(model(kShadowSlot).opacity), 0x3DCCCCCDu);
}

TEST_F(ShadowTest, DuringACutsceneThePlayerCastsNoShadowAndWithoutTheRecordNothingDoes) {
    caster(kPlayerSlot, 0.0f);
    caster(29, 0.0f);
    mem.set_u32(kCutsceneRunning, 1);
    call(velm_shadows_draw);
    EXPECT_EQ(draws, 1) << "the projectile's shadow only";

    mem.set_u32(kCutsceneRunning, 0);
    record(kShadowSlot).state = 0;
    forget_boxes();
    draws = 0;
    call(velm_shadows_draw);
    EXPECT_FALSE(gathered());
    EXPECT_EQ(draws, 0);
}

TEST_F(ShadowTest, CreatingTheShadowWithoutAHeapEndsTheGameWithAMessage) {
    record(kShadowSlot).state = 0;
    EXPECT_EXIT(call(velm_shadow_create), ::testing::ExitedWithCode(80),
                "Game heap exhausted: no block of 244 bytes for the drop shadow's work block");
}

}  // namespace shadows_test
