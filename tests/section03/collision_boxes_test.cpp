// The objects' collision boxes: which boxes a probe gathers and their faces in world space (planes
// worked by tests/section03/collision_boxes_steps.py), the floor and ceiling found among them at
// a snapped point, their merge into the room's collision result, and the post-query check that
// drops a surface marked to be ignored.
#include "game/section03/collision_boxes.h"

#include "../section00/trig_constants.h"
#include "collision_box_fixture.h"
#include "game/section00/float_matrix_ops.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numbers>
#include <vector>

namespace collision_boxes_test {

using namespace game::section03;
namespace collision = game::section00::collision;
using section03_test::BoxCoordinates;
using section03_test::BoxPlacement;

constexpr BoxCoordinates kBox = {-20, 30, 5, 40, -10, 50};
// x 80..130, y 210..280, z 270..450.
constexpr BoxPlacement kLowBox{100.0f, 200.0f, 300.0f, 1.0f, 2.0f, 3.0f};
// The same box higher up: y 410..480.
constexpr BoxPlacement kHighBox{100.0f, 400.0f, 300.0f, 1.0f, 2.0f, 3.0f};
// Across x = 0: x -12..38, y 610..680.
constexpr BoxPlacement kBoxAcrossZero{8.0f, 600.0f, 300.0f, 1.0f, 2.0f, 3.0f};
constexpr std::int32_t kPlayerSlot = 1;

class CollisionBoxesTest : public section03_test::CollisionBoxTest {
protected:
    CollisionBoxesTest() { place(kPlayerSlot); }

    void put_player(float x, float y, float z) const {
        record(kPlayerSlot).x = x;
        record(kPlayerSlot).y = y;
        record(kPlayerSlot).z = z;
    }
    std::vector<std::int16_t> owners() const {
        std::vector<std::int16_t> list;
        for (std::int32_t s = 0; s < kCollisionBoxSlotCount; ++s) {
            list.push_back(box_slot(s).owner);
        }
        return list;
    }
    static std::vector<std::int16_t> owners_then_free(std::vector<std::int16_t> first) {
        first.resize(kCollisionBoxSlotCount, 0);
        return first;
    }
    void query(float x, float y, float z) { call().f12(x).f14(y).arg_float_bits(z).call(velm_collision_boxes_query); }
    velm_collision_box_surface floor() const { return {mem, kCollisionBoxFloor}; }
    velm_collision_box_surface ceiling() const { return {mem, kCollisionBoxCeiling}; }
};

struct Face {
    float corners[4][3];
    float plane[4];
};

TEST_F(CollisionBoxesTest, AGatheredBoxHoldsItsSixFacesPlacedByPositionAndScale) {
    place_box(45, kLowBox, kBox, 40);
    put_player(100.0f, 240.0f, 360.0f);
    box_slot(1).owner = 77;
    gather(kPlayerSlot, kBoxesForPlayer);
    EXPECT_EQ(owners(), owners_then_free({45}));
    const Face expected[6] = {
        {{{80, 210, 270}, {130, 210, 270}, {130, 210, 450}, {80, 210, 450}}, {0, -90, 0, -18900}},
        {{{80, 280, 270}, {80, 280, 450}, {130, 280, 450}, {130, 280, 270}}, {0, 90, 0, 25200}},
        {{{80, 210, 270}, {80, 280, 270}, {80, 280, 450}, {80, 210, 450}}, {126, 0, 0, 10080}},
        {{{130, 210, 270}, {130, 210, 450}, {130, 280, 450}, {130, 280, 270}}, {-126, 0, 0, -16380}},
        {{{80, 210, 270}, {130, 210, 270}, {130, 280, 270}, {80, 280, 270}}, {0, 0, 35, 9450}},
        {{{80, 210, 450}, {80, 280, 450}, {130, 280, 450}, {130, 210, 450}}, {0, 0, -35, -15750}},
    };
    for (std::int32_t f = 0; f < 6; ++f) {
        SCOPED_TRACE(f);
        const auto face = box_slot(0).face[f];
        for (std::uint32_t j = 0; j < 4; ++j) {
            for (std::uint32_t a = 0; a < 3; ++a) {
                EXPECT_EQ(face.corner[j].axis[a], expected[f].corners[j][a]) << "corner " << j << " axis " << a;
            }
        }
        EXPECT_EQ(face.normal_x, expected[f].plane[0]);
        EXPECT_EQ(face.normal_y, expected[f].plane[1]);
        EXPECT_EQ(face.normal_z, expected[f].plane[2]);
        EXPECT_EQ(face.plane_constant, expected[f].plane[3]);
    }
}

TEST_F(CollisionBoxesTest, EachProbeGathersOnlyTheBoxesThatAreSolidForIt) {
    for (std::int32_t slot = 31; slot <= 41; ++slot) {
        place_box(slot, kLowBox, kBox, 200);
    }
    record(32).state = velm_object_record::kFree;
    work(33).collision_box = -1;
    work(34).not_solid_for_player = 1;
    work(35).not_solid_for_projectiles = 1;
    record(36).collision_box_active() = 0;
    velm_collision_box_data{mem, kBoxData + 0x40 * 37}.type = 3;
    record(38).x = 2000.0f;
    // A box resource slot left empty, and a box asset whose data is gone.
    mem.set_s16(record(39).list(4) + 2, -1);
    game::section00::asset_records(mem)[kFirstBoxAsset + 40].data = 0;
    // A box picked for an object whose description named no boxes: its index is not read through
    // the missing list (from guest address 2, outside guest RAM).
    record(41).list(4) = 0;
    put_player(100.0f, 240.0f, 360.0f);
    struct Case {
        CollisionBoxGathering mode;
        std::vector<std::int16_t> owners;
    };
    for (const Case& c :
         {Case{kBoxesForPlayer, {31, 35}}, Case{kBoxesForProjectile, {31, 34}}, Case{kBoxesForShadow, {31, 34, 35}}}) {
        SCOPED_TRACE(c.mode);
        gather(kPlayerSlot, c.mode);
        EXPECT_EQ(owners(), owners_then_free(c.owners));
    }
}

TEST_F(CollisionBoxesTest, ABoxCountsUpToItsScaledRadiusFromItsCentre) {
    // Radius 25 at the mean scale 2 reaches 50 units from the centre (103, 196, 305).
    place_box(40, kLowBox, kBox, 25, 6, {3, -4, 5});
    struct Case {
        float z;
        bool gathered;
    };
    for (const Case c : {Case{305.0f, true}, Case{305.5f, false}}) {
        SCOPED_TRACE(c.z);
        put_player(73.0f, 156.0f, c.z);
        gather(kPlayerSlot, kBoxesForPlayer);
        EXPECT_EQ(box_slot(0).owner, c.gathered ? 40 : 0);
    }
}

TEST_F(CollisionBoxesTest, BoxesBeyondTheTenthAreIgnoredAndEveryPassStartsEmpty) {
    for (std::int32_t slot = 30; slot <= 40; ++slot) {
        place_box(slot, kLowBox, kBox, 200);
    }
    put_player(100.0f, 240.0f, 360.0f);
    gather(kPlayerSlot, kBoxesForShadow);
    EXPECT_EQ(owners(), (std::vector<std::int16_t>{30, 31, 32, 33, 34, 35, 36, 37, 38, 39}));
    for (std::int32_t slot = 33; slot <= 40; ++slot) {
        record(slot).state = velm_object_record::kFree;
    }
    gather(kPlayerSlot, kBoxesForShadow);
    EXPECT_EQ(owners(), owners_then_free({30, 31, 32}));
}

TEST_F(CollisionBoxesTest, AnUnrotatedKindKeepsItsBoxUprightWhateverTheRecordsRotation) {
    section00_test::plant_trig_constants(mem);
    mem.set_f32(game::section00::kRotateYDegreesToRadians, static_cast<float>(std::numbers::pi / 180.0));
    // A bar along x, 100 long and 10 wide; turned a quarter about y it lies along z.
    place_box(40, {0.0f, 0.0f, 0.0f}, {-50, 50, 0, 10, -5, 5}, 60, 8);
    record(40).rotation_y = 90.0f;
    mem.set_u8(record(40).address() + velm_object_record::kRotationAxisOrder + 1, 1);
    mem.set_u8(record(40).address() + velm_object_record::kRotationAxisOrder + 2, 2);
    struct Case {
        std::uint8_t kind_flags;
        bool along_z;
    };
    for (const Case c : {Case{0, true}, Case{kBoxNotRotated, false}}) {
        SCOPED_TRACE(c.kind_flags);
        velm_object_kind{mem, object_kind_address(8)}.collision_box_flags = c.kind_flags;
        gather(kPlayerSlot, kBoxesForPlayer);
        query(0.0f, 20.0f, 40.0f);
        EXPECT_EQ(floor().height != collision::kNoGround, c.along_z);
        query(40.0f, 20.0f, 0.0f);
        EXPECT_EQ(floor().height != collision::kNoGround, !c.along_z);
    }
}

struct SurfaceCase {
    float x, y, z;
    float floor;
    std::int32_t floor_owner;
    float ceiling;
    std::int32_t ceiling_owner;
};

TEST_F(CollisionBoxesTest, TheQueryFindsTheHighestFloorAndTheLowestCeilingAtTheSnappedPoint) {
    place_box(45, kLowBox, kBox, 1000);
    place_box(50, kHighBox, kBox, 1000);
    place_box(55, kBoxAcrossZero, kBox, 1000);
    put_player(100.0f, 300.0f, 350.0f);
    gather(kPlayerSlot, kBoxesForPlayer);
    constexpr float kNone = collision::kNoGround;
    constexpr float kNoTop = collision::kNoCeiling;
    const SurfaceCase cases[] = {
        {100.3f, 300.0f, 350.2f, 280.0f, 45, 410.0f, 50},  // between the boxes
        {100.3f, 280.0f, 350.2f, 280.0f, 45, 410.0f, 50},  // exactly on the top counts as floor
        {100.3f, 250.0f, 350.2f, 210.0f, 45, 280.0f, 45},  // inside the lower box
        {100.3f, 500.0f, 350.2f, 480.0f, 50, kNoTop, -1},
        {100.3f, 100.0f, 350.2f, kNone, -1, 210.0f, 45},
        {200.0f, 300.0f, 350.2f, kNone, -1, kNoTop, -1},
        // On the box's edge x = 80 the side faces lie edge-on and are no surface at all.
        {80.2f, 100.0f, 350.2f, kNone, -1, 210.0f, 45},
        // x snaps toward zero after the offset: -12.4 to -10, inside x -12..38; 39.6 to 40, outside.
        {-12.4f, 700.0f, 350.2f, 680.0f, 55, kNoTop, -1},
        {39.6f, 700.0f, 350.2f, kNone, -1, kNoTop, -1},
        // z too: 452.4 snaps to 450, on the boxes' far edge.
        {100.3f, 300.0f, 452.4f, 280.0f, 45, 410.0f, 50},
    };
    for (const SurfaceCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << ", " << c.z);
        floor().owner = -1;
        ceiling().owner = -1;
        query(c.x, c.y, c.z);
        EXPECT_EQ(floor().height, c.floor);
        EXPECT_EQ(floor().owner, c.floor_owner);
        EXPECT_EQ(ceiling().height, c.ceiling);
        EXPECT_EQ(ceiling().owner, c.ceiling_owner);
    }
}

TEST_F(CollisionBoxesTest, TheQueryKeepsTheFoundFacesPlanesAndFillsInLevelPlanesForNone) {
    place_box(45, kLowBox, kBox, 1000);
    put_player(100.0f, 300.0f, 350.0f);
    gather(kPlayerSlot, kBoxesForPlayer);
    query(100.3f, 250.0f, 350.2f);
    EXPECT_EQ(floor().normal_x, 0.0f);
    EXPECT_EQ(floor().normal_y, -90.0f);
    EXPECT_EQ(floor().normal_z, 0.0f);
    EXPECT_EQ(floor().plane_constant, -18900.0f);
    EXPECT_EQ(ceiling().normal_y, 90.0f);
    EXPECT_EQ(ceiling().plane_constant, 25200.0f);
    query(100.3f, 500.0f, 350.2f);
    EXPECT_EQ(ceiling().height, collision::kNoCeiling);
    EXPECT_EQ(ceiling().normal_x, 0.0f);
    EXPECT_EQ(ceiling().normal_y, 1.0f);
    EXPECT_EQ(ceiling().normal_z, 0.0f);
    EXPECT_EQ(ceiling().plane_constant, collision::kNoCeiling);
    query(100.3f, 100.0f, 350.2f);
    EXPECT_EQ(floor().normal_y, 1.0f);
    EXPECT_EQ(floor().plane_constant, collision::kNoGround);
}

TEST_F(CollisionBoxesTest, OfTwoSurfacesAtTheSameHeightTheFirstGatheredStays) {
    place_box(61, kLowBox, kBox, 1000);
    place_box(60, kLowBox, kBox, 1000);
    put_player(100.0f, 300.0f, 350.0f);
    gather(kPlayerSlot, kBoxesForPlayer);
    query(100.3f, 250.0f, 350.2f);
    EXPECT_EQ(floor().owner, 60);
    EXPECT_EQ(ceiling().owner, 60);
}

// The merge: the owners 45 (its kind clears the surface code) and 46 (its kind keeps it).
class CollisionMergeTest : public CollisionBoxesTest {
protected:
    static constexpr std::uint32_t kRoomAttribute = 0x12345678;

    CollisionMergeTest() {
        place(45, 6);
        place(46, 7);
        velm_object_kind{mem, object_kind_address(7)}.collision_box_flags = kBoxKeepsSurfaceCode;
    }
    static void set_hit(const velm_collision_hit& hit, float height, float ny) {
        hit.height = height;
        hit.normal_x = 1.5f;
        hit.normal_y = ny;
        hit.normal_z = 2.5f;
        hit.plane_constant = height + 0.25f;
        hit.attribute = kRoomAttribute;
        hit.owner = -1;
    }
    static void set_box(const velm_collision_box_surface& box, float height, float ny, std::int32_t owner) {
        box.height = height;
        box.normal_x = -3.0f;
        box.normal_y = ny;
        box.normal_z = -4.0f;
        box.plane_constant = height - 0.5f;
        box.owner = owner;
    }
    velm_collision_hit ground() const { return {mem, collision::kGroundResult}; }
    velm_collision_hit above() const { return {mem, collision::kCeilingResult}; }
};

TEST_F(CollisionMergeTest, ABoxSurfaceReplacesTheRoomsWhenItIsAtLeastAsCloseToThePoint) {
    struct Case {
        float room, box;
        std::int32_t owner;
        bool replaced;
        std::uint32_t attribute;
    };
    const Case floors[] = {
        {100.0f, 280.0f, 45, true, 0},  // a higher box floor
        {100.0f, 100.0f, 45, true, 0},  // level with the room's ground
        {100.0f, 99.5f, 45, false, kRoomAttribute},
        {100.0f, 280.0f, 46, true, kRoomAttribute},  // its kind keeps the room's surface code
        {collision::kNoGround, collision::kNoGround, 45, false, kRoomAttribute},  // no box floor
    };
    for (const Case& c : floors) {
        SCOPED_TRACE(testing::Message() << "floor " << c.room << " " << c.box << " " << c.owner);
        set_hit(ground(), c.room, 1.0f);
        set_hit(above(), collision::kNoCeiling, -1.0f);
        set_box(floor(), c.box, 90.0f, c.owner);
        set_box(ceiling(), collision::kNoCeiling, 1.0f, 45);
        mem.set_s32(collision::kStatus, collision::kNormal);
        call(velm_collision_boxes_merge);
        EXPECT_EQ(ground().height, c.replaced ? c.box : c.room);
        EXPECT_EQ(ground().normal_x, c.replaced ? -3.0f : 1.5f);
        EXPECT_EQ(ground().normal_y, c.replaced ? 90.0f : 1.0f);
        EXPECT_EQ(ground().normal_z, c.replaced ? -4.0f : 2.5f);
        EXPECT_EQ(ground().plane_constant, c.replaced ? c.box - 0.5f : c.room + 0.25f);
        EXPECT_EQ(ground().owner, c.replaced ? c.owner : -1);
        EXPECT_EQ(ground().attribute, c.attribute);
        EXPECT_EQ(above().height, collision::kNoCeiling);
        EXPECT_EQ(above().owner, -1);
    }
    const Case ceilings[] = {
        {450.0f, 410.0f, 45, true, 0},
        {450.0f, 450.0f, 46, true, kRoomAttribute},
        {450.0f, 450.5f, 45, false, kRoomAttribute},
        {collision::kNoCeiling, collision::kNoCeiling, 45, false, kRoomAttribute},
    };
    for (const Case& c : ceilings) {
        SCOPED_TRACE(testing::Message() << "ceiling " << c.room << " " << c.box << " " << c.owner);
        set_hit(ground(), 10.0f, 1.0f);
        set_hit(above(), c.room, -1.0f);
        set_box(floor(), collision::kNoGround, 1.0f, 45);
        set_box(ceiling(), c.box, -90.0f, c.owner);
        call(velm_collision_boxes_merge);
        EXPECT_EQ(above().height, c.replaced ? c.box : c.room);
        EXPECT_EQ(above().normal_y, c.replaced ? -90.0f : -1.0f);
        EXPECT_EQ(above().plane_constant, c.replaced ? c.box - 0.5f : c.room + 0.25f);
        EXPECT_EQ(above().owner, c.replaced ? c.owner : -1);
        EXPECT_EQ(above().attribute, c.attribute);
        EXPECT_EQ(ground().height, 10.0f);
    }
}

TEST_F(CollisionMergeTest, AFloorFacingDownOrACeilingFacingUpMarksAnOpenPointReversed) {
    struct Case {
        float floor_ny, ceiling_ny;
        std::int32_t status_before, status_after;
    };
    const Case cases[] = {
        {90.0f, -90.0f, collision::kNormal, collision::kNormal},
        {-90.0f, -90.0f, collision::kNormal, collision::kReversedSurface},  // the bottom of a box below the point
        {90.0f, 90.0f, collision::kNormal, collision::kReversedSurface},    // the top of a box above it
        {-90.0f, 90.0f, collision::kOutsideGrid, collision::kOutsideGrid},  // bit 0 already set
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.floor_ny << " " << c.ceiling_ny << " " << c.status_before);
        set_hit(ground(), 100.0f, 1.0f);
        set_hit(above(), 450.0f, -1.0f);
        set_box(floor(), 210.0f, c.floor_ny, 45);
        set_box(ceiling(), 280.0f, c.ceiling_ny, 45);
        mem.set_s32(collision::kStatus, c.status_before);
        call(velm_collision_boxes_merge);
        EXPECT_EQ(mem.s32(collision::kStatus), c.status_after);
    }
}

TEST_F(CollisionMergeTest, TheCheckDropsTheSelectedSurfaceWhenItsCodeSaysToIgnoreIt) {
    struct Case {
        std::uint32_t address;
        std::int32_t status;
        std::uint32_t ground_attribute, ceiling_attribute;
        bool reset;
    };
    const Case cases[] = {
        {fn::velm_collision_result_check, collision::kNormal, 0xFE000000, 0, true},
        {0x801E756C, collision::kNormal, 0xFE010203, 0, true},
        {0x801F7CF4, collision::kNormal, 0, 0xFE000000, false},  // the ceiling is not the point's ground
        {fn::velm_collision_result_check, collision::kReversedSurface, 0, 0xFE000000, true},
        {fn::velm_collision_result_check, collision::kReversedSurface, 0xFE000000, 0, false},
        {fn::velm_collision_result_check, collision::kOutsideGrid, 0, 0xFE000000, true},
        {fn::velm_collision_result_check, collision::kNormal, 0xFD000000, 0, false},
        {fn::velm_collision_result_check, collision::kNormal, 0x00FE0000, 0, false},  // the parameter byte
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.address << " " << c.status << " " << c.ground_attribute << " "
                                        << c.ceiling_attribute);
        set_hit(ground(), 100.0f, 0.75f);
        set_hit(above(), 450.0f, 0.5f);
        ground().owner = 3;
        above().owner = 4;
        ground().attribute = c.ground_attribute;
        above().attribute = c.ceiling_attribute;
        mem.set_s32(collision::kStatus, c.status);
        call().call_at(c.address);
        if (!c.reset) {
            EXPECT_EQ(mem.s32(collision::kStatus), c.status);
            EXPECT_EQ(ground().height, 100.0f);
            EXPECT_EQ(above().height, 450.0f);
            continue;
        }
        EXPECT_EQ(mem.s32(collision::kStatus), 1) << "bit 0 selects the reset ceiling: no ground";
        EXPECT_EQ(ground().height, collision::kNoGround);
        EXPECT_EQ(ground().normal_y, 1.0f);
        EXPECT_EQ(ground().plane_constant, collision::kNoGround);
        EXPECT_EQ(ground().attribute, 0u);
        EXPECT_EQ(ground().owner, -1);
        EXPECT_EQ(above().height, collision::kNoCeiling);
        EXPECT_EQ(above().normal_y, -1.0f);
        EXPECT_EQ(above().plane_constant, collision::kNoCeiling);
        EXPECT_EQ(above().attribute, 0u);
        EXPECT_EQ(above().owner, -1);
    }
}

}  // namespace collision_boxes_test
