// The collision mesh query on a small synthetic room of four grid cells (flat floor, a slope, a
// ceiling, a hole and two floors of one height), the mesh's lifetime, and the plane and polygon
// tests. Float results are exact by hand, or bit for bit from float_expectations.h (made by
// float_expectations.py, which works the game's steps through in single precision).
#include "game/section00/collision.h"
#include "float_expectations.h"
#include "section00_fixture.h"
#include "test_support/guest_functions.h"

#include <cmath>

namespace {

using namespace section00_test;
using namespace game::section00;
using namespace game::section00::collision;

constexpr std::uint32_t kMesh = 0x80400000;
constexpr std::uint32_t kTriangles = 0x100;
constexpr std::uint32_t kLists = 0x800;
constexpr std::uint32_t kHeads = 0x900;

struct TriangleSpec {
    float corners[6];  // x1, z1, x2, z2, x3, z3
    float a, b, c, d;
    std::uint32_t attribute;
};

// Corners wound so that the edge products of points inside have the sign the plane's B asks for.
const TriangleSpec kFloorLowerRight{{-100, -100, 100, 100, 100, -100}, 0, 1, 0, 0, 100};
const TriangleSpec kFloorUpperLeft{{-100, -100, -100, 100, 100, 100}, 0, 1, 0, 0, 101};
const TriangleSpec kFloorTwin{{-100, -100, 100, 100, 100, -100}, 0, 1, 0, 0, 200};
const TriangleSpec kSlope{{0, 0, 100, 100, 100, 0}, -0.5f, 1, 0, 10, 300};     // y = x / 2 + 10
const TriangleSpec kCeiling{{-100, -100, 0, -100, 0, 0}, 0, -1, 0, -50, 400};  // y = 50, facing down

class CollisionTest : public Section00Test {
protected:
    CollisionTest() {
        mem.set_f64(kSnapAddPositiveX, 0.5);
        mem.set_f64(kSnapSubtractNegativeX, 0.5);
        mem.set_f64(kSnapAddPositiveZ, 0.5);
        mem.set_f64(kSnapSubtractNegativeZ, 0.5);
        mem.set_f64(kCellsPerUnit, 0.01);  // 100 units per cell: a 2 x 2 grid
        mem.set_f64(kStartBestGround, kNoGround);
        mem.set_f64(kStartBestCeiling, kNoCeiling);
        ram.write_words(kMesh, {static_cast<std::uint32_t>(-100), static_cast<std::uint32_t>(-100), 100, 100,
                                kTriangles, kLists, kHeads});
        const TriangleSpec* triangles[] = {&kFloorLowerRight, &kFloorUpperLeft, &kFloorTwin, &kSlope, &kCeiling};
        for (std::uint32_t t = 0; t < std::size(triangles); ++t) {
            const std::uint32_t at = kMesh + kTriangles + kTriangleSize * t;
            for (unsigned i = 0; i < 6; ++i) {
                mem.set_f32(at + 4 * i, triangles[t]->corners[i]);
            }
            mem.set_f32(at + 0x18, triangles[t]->a);
            mem.set_f32(at + 0x1C, triangles[t]->b);
            mem.set_f32(at + 0x20, triangles[t]->c);
            mem.set_f32(at + 0x24, triangles[t]->d);
            mem.set_u32(at + 0x28, triangles[t]->attribute);
        }
        // Cells row by row: (x < 0, z < 0) floor and ceiling; (x >= 0, z < 0) two floors of one
        // height; (x < 0, z >= 0) a hole; (x >= 0, z >= 0) floor and slope.
        const std::vector<std::uint16_t> lists = {0, 1, 4, kListEnd, 2, 0, 1, kListEnd, kListEnd, 0, 1, 3, kListEnd};
        for (std::uint32_t i = 0; i < lists.size(); ++i) {
            mem.set_u16(kMesh + kLists + 2 * i, lists[i]);
        }
        const std::uint16_t heads[] = {0, 4, 8, 9};
        for (std::uint32_t i = 0; i < 4; ++i) {
            mem.set_u16(kMesh + kHeads + 2 * i, heads[i]);
        }
        mem.set_u32(kCurrentMesh, kMesh);
    }

    void query(double x, double y, double z) {
        const std::uint64_t z_bits = std::bit_cast<std::uint64_t>(z);
        call()
            .d12(x)
            .d14(y)
            .arg(static_cast<std::uint32_t>(z_bits >> 32))
            .arg(static_cast<std::uint32_t>(z_bits))
            .call(velm_collision_query_height);
        EXPECT_EQ(static_cast<std::uint32_t>(ctx.r[reg::sp]), kStackTop);
    }
    struct Result {
        float height, a, b, c, d;
        std::uint32_t attribute;
        bool operator==(const Result&) const = default;
    };
    Result result(std::uint32_t at) const {
        EXPECT_EQ(mem.s32(at + 0x18), -1);
        return {mem.f32(at), mem.f32(at + 4), mem.f32(at + 8), mem.f32(at + 12), mem.f32(at + 16), mem.u32(at + 20)};
    }
    Result ground() const { return result(kGroundResult); }
    Result ceiling() const { return result(kCeilingResult); }
    std::int32_t status() const { return mem.s32(kStatus); }

    static constexpr Result kEmptyGround{kNoGround, 0, 1, 0, kNoGround, 0};
    static constexpr Result kEmptyCeiling{kNoCeiling, 0, -1, 0, kNoCeiling, 0};
    static Result surface(float height, const TriangleSpec& t) { return {height, t.a, t.b, t.c, t.d, t.attribute}; }
};

TEST_F(CollisionTest, FlatFloorReportsTheFirstOfEqualHeights) {
    query(50, 10, -50);
    EXPECT_EQ(ground(), surface(0, kFloorTwin));
    EXPECT_EQ(ceiling(), kEmptyCeiling);
    EXPECT_EQ(status(), kNormal);
}

TEST_F(CollisionTest, SlopeAboveTheFloorIsTheGroundAtTheSnappedPoint) {
    query(52.4, 100, 20);  // x snaps to 50: 35, not 36.2
    EXPECT_EQ(ground(), surface(35, kSlope));
    EXPECT_EQ(ceiling(), kEmptyCeiling);
    EXPECT_EQ(status(), kNormal);
}

TEST_F(CollisionTest, UpwardSurfaceAboveThePointIsAReversedCeiling) {
    query(50, 20, 20);
    EXPECT_EQ(ground(), surface(0, kFloorLowerRight));
    EXPECT_EQ(ceiling(), surface(35, kSlope));
    EXPECT_EQ(status(), kReversedSurface);
}

TEST_F(CollisionTest, GroundAndCeiling) {
    query(-50, 10, -80);
    EXPECT_EQ(ground(), surface(0, kFloorLowerRight));
    EXPECT_EQ(ceiling(), surface(50, kCeiling));
    EXPECT_EQ(status(), kNormal);
}

TEST_F(CollisionTest, CeilingExactlyAtTheHeightCountsAsGround) {
    query(-50, 50, -80);
    EXPECT_EQ(ground(), surface(50, kCeiling));
    EXPECT_EQ(ceiling(), kEmptyCeiling);
    EXPECT_EQ(status(), kReversedSurface);  // a ground facing down
}

TEST_F(CollisionTest, PointsOnEdgesAreInside) {
    query(-50, 10, -50);  // on the diagonal shared by both floor halves: the first in the list
    EXPECT_EQ(ground(), surface(0, kFloorLowerRight));
    query(-100, 10, 40);  // hole cell: nothing, even on the grid's edge
    EXPECT_EQ(ground(), kEmptyGround);
    query(-100, 10, -40);  // the grid's own edge at min x, on the floor's outer edge
    EXPECT_EQ(ground(), surface(0, kFloorUpperLeft));
}

TEST_F(CollisionTest, HoleLeavesBothResultsEmpty) {
    query(-50, 0, 50);
    EXPECT_EQ(ground(), kEmptyGround);
    EXPECT_EQ(ceiling(), kEmptyCeiling);
    EXPECT_EQ(status(), kNormal);
}

TEST_F(CollisionTest, GridBoundsAfterSnappingTowardZero) {
    struct Case {
        double x, z;
        std::int32_t status;
    };
    const Case cases[] = {
        {99.4, 0, kNormal},          {99.6, 0, kOutsideGrid},  // 100.1 snaps to the exclusive maximum
        {100, 50, kOutsideGrid},     {-104.4, 50, kNormal},    // -104.9 snaps to -100
        {-105.6, -50, kOutsideGrid}, {-0.3, -0.3, kNormal},    // never of the opposite sign
        {50, 99.6, kOutsideGrid},    {50, -105.2, kOutsideGrid},
    };
    for (const Case& c : cases) {
        mem.set_s32(kStatus, 77);
        query(c.x, 100, c.z);  // above every surface: ground only
        EXPECT_EQ(status(), c.status) << c.x << ", " << c.z;
        if (c.status == kOutsideGrid) {
            EXPECT_EQ(ground(), kEmptyGround);
            EXPECT_EQ(ceiling(), kEmptyCeiling);
        }
    }
}

// Each of the four rounding terms its own value, and inputs one double step either side of the
// point where the biased value reaches the next multiple of 5. The slope's height y = xs / 2 + 10
// shows the snapped x; the grid's edges show the others.
TEST_F(CollisionTest, SnappingThresholdsOfEachRoundingTerm) {
    mem.set_f64(kSnapAddPositiveX, 0.5);
    mem.set_f64(kSnapSubtractNegativeX, 0.25);
    mem.set_f64(kSnapAddPositiveZ, 0.75);
    mem.set_f64(kSnapSubtractNegativeZ, 0.125);
    query(24.5, 100, 20);  // 25.0: xs 25
    EXPECT_EQ(bits(ground().height), bits(22.5f));
    query(std::nextafter(24.5, 0.0), 100, 20);  // 24.999...: xs 20
    EXPECT_EQ(bits(ground().height), bits(20.0f));

    struct Case {
        double x, z;
        std::int32_t status;
    };
    const Case cases[] = {
        {-104.75, -50, kOutsideGrid},                   // -105.0: xs -105
        {std::nextafter(-104.75, 0.0), -50, kNormal},   // -104.999...: xs -100
        {50, 99.25, kOutsideGrid},                      // 100.0: zs 100, the exclusive maximum
        {50, std::nextafter(99.25, 0.0), kNormal},      // 99.999...: zs 95
        {-50, -104.875, kOutsideGrid},                  // -105.0: zs -105
        {-50, std::nextafter(-104.875, 0.0), kNormal},  // -104.999...: zs -100
    };
    for (const Case& c : cases) {
        query(c.x, 10, c.z);
        EXPECT_EQ(status(), c.status) << c.x << ", " << c.z;
    }
}

TEST_F(CollisionTest, WithoutAMeshEverythingStandsOnAFloorAtZero) {
    mem.set_u32(kCurrentMesh, 0);
    mem.set_s32(kStatus, 3);
    query(50, 10, 50);
    EXPECT_EQ(ground(), (Result{0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(ceiling(), kEmptyCeiling);
    EXPECT_EQ(status(), kNormal);
}

TEST_F(CollisionTest, ReleasingTheMeshForgetsIt) {
    // The mesh is item 12 of table 50, already loaded into asset record 7.
    constexpr std::uint32_t kItemId = 50 * 10000 + 12;
    const velm_asset_record record = asset_records(mem)[7];
    record.data = kMesh;
    record.id = kItemId;
    record.references = 1;
    mem.set_u32(kCurrentMesh, 0);
    call().arg(50).arg(12).call(velm_collision_set_mesh);
    EXPECT_EQ(mem.u32(kCurrentMesh), kMesh);
    EXPECT_EQ(mem.u32(kCurrentMeshRecord), 7u);

    EXPECT_EQ(record.references, 2) << "the loader found the item's record";

    call().call(velm_collision_release_mesh);
    EXPECT_EQ(mem.u32(kCurrentMesh), 0u);
    EXPECT_EQ(record.references, 1) << "the mesh's reference was released";
    call().call(velm_collision_release_mesh);  // nothing left to release
    EXPECT_EQ(record.references, 1);

    // A query after the release takes the no-mesh answer instead of reading the freed block.
    mem.fill(kMesh, 0xFF, 0x20);
    query(50, 10, 50);
    EXPECT_EQ(ground(), (Result{0, 0, 1, 0, 0, 0}));

    mem.set_u32(kCurrentMesh, kMesh);
    call().arg(-1).arg(0).call(velm_collision_set_mesh);
    EXPECT_EQ(mem.u32(kCurrentMesh), 0u);
    EXPECT_EQ(record.references, 1);
}

class PlaneTest : public Section00Test {
protected:
    float height(float x, float z, float a, float b, float c, float d) {
        return call()
            .f12(x)
            .f14(z)
            .arg_float_bits(a)
            .arg_float_bits(b)
            .arg_float_bits(c)
            .arg_float_bits(d)
            .call(velm_plane_height_at)
            .f0();
    }
    std::uint32_t coincide(const float (&p)[4], const float (&q)[4]) {
        return call()
            .f12(p[0])
            .f14(p[1])
            .arg_float_bits(p[2])
            .arg_float_bits(p[3])
            .arg_float_bits(q[0])
            .arg_float_bits(q[1])
            .arg_float_bits(q[2])
            .arg_float_bits(q[3])
            .call(velm_planes_coincide)
            .v0();
    }
    std::uint32_t outside(double px, double pz, std::int32_t orientation, const float (&corners)[6]) {
        std::vector<std::uint32_t> words = {0, 0, 0, 0, static_cast<std::uint32_t>(orientation), 0};
        for (const float c : corners) {
            const auto b = std::bit_cast<std::uint64_t>(static_cast<double>(c));
            words.push_back(static_cast<std::uint32_t>(b >> 32));
            words.push_back(static_cast<std::uint32_t>(b));
        }
        ctx.f[12].d = px;
        ctx.f[14].d = pz;
        call_with_stack(velm_point_outside_triangle_xz, words);
        return static_cast<std::uint32_t>(ctx.r[reg::v0]);
    }
    std::uint32_t in_quad(guest_func fn, float px, float pz, const float (&corners)[8]) {
        GuestCall c = call();
        c.f12(px).f14(pz);
        for (const float v : corners) {
            c.arg_float_bits(v);
        }
        return c.call(fn).v0();
    }
};

TEST_F(PlaneTest, HeightOnAPlane) {
    EXPECT_EQ(height(1, 1, 1, 2, 3, 4), 0.0f);
    EXPECT_EQ(height(2, -2, 1, 2, 3, 4), 4.0f);
    EXPECT_EQ(height(5, 7, 9, 0, 3, 4), 0.0f);  // B = 0: 0 whatever the rest
    EXPECT_EQ(height(5, 7, NAN, 0, NAN, NAN), 0.0f);
}

TEST_F(PlaneTest, HeightInTheGameOrderOfSingleSteps) {
    for (const expected::PlaneHeight& c : expected::kPlaneHeight) {
        const auto f = [](std::uint32_t word) { return std::bit_cast<float>(word); };
        EXPECT_EQ(bits(height(f(c.x), f(c.z), f(c.a), f(c.b), f(c.c), f(c.d))), c.height) << f(c.x) << ", " << f(c.z);
    }
}

TEST_F(PlaneTest, PlanesCoincide) {
    const float plane[4] = {1, 2, 3, 4};
    const float doubled[4] = {2, 4, 6, 8};
    const float other_slope[4] = {0, 2, 3, 4};
    const float vertical_a[4] = {1, 0, 0, 4};
    const float vertical_b[4] = {0, 0, 1, -7};
    EXPECT_EQ(coincide(plane, plane), 1u);
    EXPECT_EQ(coincide(plane, doubled), 1u);
    EXPECT_EQ(coincide(plane, other_slope), 0u);  // same height at (0, 0) only
    EXPECT_EQ(coincide(vertical_a, vertical_b), 1u);
}

TEST_F(PlaneTest, PointInTriangleCountsEdgesAndCornersAsInside) {
    const float corners[6] = {0, 0, 0, 10, 10, 0};  // inside for orientation >= 0: all products <= 0
    const float reversed[6] = {0, 0, 10, 0, 0, 10};
    struct Case {
        double px, pz;
        std::uint32_t outside;
    };
    const Case cases[] = {{2, 2, 0},  {0, 5, 0}, {5, 5, 0},      {0, 0, 0},
                          {10, 0, 0}, {6, 6, 1}, {-0.001, 5, 1}, {5, -1e-9, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(outside(c.px, c.pz, 1, corners), c.outside) << c.px << ", " << c.pz;
        EXPECT_EQ(outside(c.px, c.pz, -1, reversed), c.outside) << c.px << ", " << c.pz;
    }
    EXPECT_EQ(outside(2, 2, -1, corners), 1u);  // the wrong winding for the orientation
}

TEST_F(PlaneTest, PointInQuadrilateral) {
    const float square[8] = {0, 0, 0, 10, 10, 10, 10, 0};
    EXPECT_EQ(in_quad(velm_point_in_quad_xz_nonpositive, 5, 5, square), 1u);
    EXPECT_EQ(in_quad(velm_point_in_quad_xz_nonpositive, 0, 5, square), 1u);
    EXPECT_EQ(in_quad(velm_point_in_quad_xz_nonpositive, 15, 5, square), 0u);
    EXPECT_EQ(in_quad(velm_point_in_quad_xz_nonnegative, 5, 5, square), 0u);
    const float reversed[8] = {10, 0, 10, 10, 0, 10, 0, 0};
    EXPECT_EQ(in_quad(velm_point_in_quad_xz_nonnegative, 5, 5, reversed), 1u);
    EXPECT_EQ(in_quad(velm_point_in_quad_xz_nonnegative, 5, 10, reversed), 1u);
    EXPECT_EQ(in_quad(velm_point_in_quad_xz_nonnegative, 5, 11, reversed), 0u);
}

class PlaneFromPointsTest : public PlaneTest {
protected:
    static constexpr std::uint32_t kOut = 0x80200000;
    std::vector<std::int32_t> plane_from(const double (&p)[9]) {
        ctx.f[12].d = p[0];
        ctx.f[14].d = p[1];
        std::vector<std::uint32_t> words = {0, 0, 0, 0};
        for (unsigned i = 2; i < 9; ++i) {
            const auto b = std::bit_cast<std::uint64_t>(p[i]);
            words.push_back(static_cast<std::uint32_t>(b >> 32));
            words.push_back(static_cast<std::uint32_t>(b));
        }
        for (std::uint32_t i = 0; i < 4; ++i) {
            words.push_back(kOut + 4 * i);
        }
        call_with_stack(velm_plane_from_points, words);
        return {mem.s32(kOut), mem.s32(kOut + 4), mem.s32(kOut + 8), mem.s32(kOut + 12)};
    }
};

TEST_F(PlaneFromPointsTest, NormalAndDistanceTruncatedTowardZero) {
    mem.set_f64(kPlaneFromPointsDivisor, 1.0);
    EXPECT_EQ(plane_from({0, 5, 0, 0, 5, 1, 1, 5, 0}), (std::vector<std::int32_t>{0, 1, 0, 5}));
    EXPECT_EQ(plane_from({0, 0, 0, 0, 3, 4, 4, 3, 0}), (std::vector<std::int32_t>{-12, 16, -12, 0}));
    mem.set_f64(kPlaneFromPointsDivisor, -2.0);
    EXPECT_EQ(plane_from({0, 5, 0, 0, 5, 1, 1, 5, 0}), (std::vector<std::int32_t>{0, 0, 0, -2}));  // -0.5, -2.5
}

TEST_F(PlaneFromPointsTest, OutOfRangeValuesConvertToTheConsoleWord) {
    mem.set_f64(kPlaneFromPointsDivisor, 1.0);
    const auto plane = plane_from({0, 1e10, 0, 0, 1e10, 1, 1, 1e10, 0});
    EXPECT_EQ(plane[1], 1);
    EXPECT_EQ(plane[3], std::numeric_limits<std::int32_t>::min());
    mem.set_f64(kPlaneFromPointsDivisor, 0.0);  // divisions by zero give infinities and NaNs
    EXPECT_EQ(plane_from({0, 5, 0, 0, 5, 1, 1, 5, 0}),
              std::vector<std::int32_t>(4, std::numeric_limits<std::int32_t>::min()));
}

}  // namespace
