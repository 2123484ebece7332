// The object matrix built in the object's own step and axis order, and its three loads: bit for
// bit against float_expectations.h, and the commands, slots and words each load leaves.
#include "game/section00/object_matrix.h"
#include "draw_targets.h"
#include "float_expectations.h"
#include "game/section00/addresses.h"
#include "game/section00/frame_build.h"
#include "game/section00/matrix.h"
#include "runtime/native_hooks/models.h"
#include "section00_fixture.h"
#include "trig_constants.h"

#include <numbers>
#include <vector>

namespace {

using namespace section00_test;
using namespace game::section00;
using Words = std::vector<std::uint32_t>;

constexpr std::uint32_t kObject = 0x804B1CD0;
using section00_test::kArea;
using section00_test::kList;
constexpr std::uint32_t kBase = kArea + kBaseMatrixOffset;
constexpr std::uint32_t kSlot0 = kArea + kMatrixSlotsOffset;

class ObjectMatrixTest : public Section00Test {
protected:
    ObjectMatrixTest() {
        plant_trig_constants(mem);
        mem.set_f32(kRotateAngleFactor, static_cast<float>(std::numbers::pi / 180.0));
        mem.set_u32(kCurrentWorkArea, kArea);
        mem.set_u32(kDisplayListPointer, kList);
        for (std::uint32_t i = 0; i < 3; ++i) {
            mem.set_u32(kObject + 4 * i, expected::kObjectPosition[i]);
            mem.set_u32(kObject + 0x0C + 4 * i, expected::kObjectRotation[i]);
            mem.set_u32(kObject + 0x18 + 4 * i, expected::kObjectScale[i]);
        }
        for (std::uint32_t i = 0; i < 16; ++i) {
            mem.set_u32(kArea + 0xFB80 + 4 * i, expected::kObjectView[i]);
        }
    }
    void set_orders(const std::uint8_t (&steps)[3], const std::uint8_t (&axes)[3]) const {
        for (std::uint32_t i = 0; i < 3; ++i) {
            mem.set_u8(kObject + 0x64 + i, steps[i]);
            mem.set_u8(kObject + 0x67 + i, axes[i]);
        }
    }
    Words object_matrix() const { return ram.read_words(kObject + 0x24, 16); }
    Words written() const { return ram.read_words(kList, (mem.u32(kDisplayListPointer) - kList) / 4); }
    Words billboard_scale() const {
        return {mem.u32(kBillboardScale[0]), mem.u32(kBillboardScale[1]), mem.u32(kBillboardScale[2])};
    }
    static Words words(const std::uint32_t (&w)[16]) { return Words(std::begin(w), std::end(w)); }
};

TEST_F(ObjectMatrixTest, TheBuildFollowsTheObjectsStepAndAxisOrder) {
    for (const auto& c : expected::kObjectMatrix) {
        set_orders(c.steps, c.axes);
        mem.set_u8(kObject + 0x6A, 0);
        call(velm_object_build_matrix, {kObject});
        EXPECT_EQ(object_matrix(), words(c.matrix)) << "steps " << int(c.steps[0]) << int(c.steps[1]) << int(c.steps[2])
                                                    << " axes " << int(c.axes[0]) << int(c.axes[1]) << int(c.axes[2]);
        EXPECT_EQ(mem.u8(kObject + 0x6A), 1u);
    }
}

TEST_F(ObjectMatrixTest, StepCodesAboveTwoLeaveTheIdentityAndStillMarkTheMatrixBuilt) {
    set_orders({3, 3, 3}, {0, 1, 2});
    call(velm_object_build_matrix, {kObject});
    const Words identity{bits(1.0f), 0, 0, 0, 0, bits(1.0f), 0, 0, 0, 0, bits(1.0f), 0, 0, 0, 0, bits(1.0f)};
    EXPECT_EQ(object_matrix(), identity);
    EXPECT_EQ(mem.u8(kObject + 0x6A), 1u);
}

TEST_F(ObjectMatrixTest, TheBaseLoadsConvertTheMatrixAndPassTheScaleToTheBillboards) {
    const auto& c = expected::kObjectMatrix[0];
    set_orders(c.steps, c.axes);
    call(velm_object_build_matrix, {kObject});
    const Words scale{expected::kObjectScale[0], expected::kObjectScale[1], expected::kObjectScale[2]};

    call(velm_object_load_matrix, {kObject, 1});
    EXPECT_EQ(ram.read_words(kBase, 16), words(c.base_fixed));
    EXPECT_EQ(billboard_scale(), scale);

    for (const std::uint32_t word : kBillboardScale) {
        mem.set_u32(word, 0);
    }
    call(velm_object_load_matrix, {kObject, 2});
    EXPECT_EQ(ram.read_words(kBase, 16), words(c.draw_fixed)) << "mode 2 goes through the view";
    EXPECT_EQ(billboard_scale(), scale);
    EXPECT_EQ(written(), Words{}) << "the base loads append nothing";
    EXPECT_EQ(mem.u32(kMatrixSlotCounter), 0u);
}

TEST_F(ObjectMatrixTest, EachDrawLoadTakesTheNextSlotAndLoadsItAsTheModelView) {
    const auto& c = expected::kObjectMatrix[1];
    set_orders(c.steps, c.axes);
    call(velm_object_build_matrix, {kObject});
    mem.set_u32(kMatrixSlotCounter, 3);
    call(velm_object_load_matrix, {kObject, 0});
    call(velm_object_load_matrix, {kObject, 0});
    const std::uint32_t first = kSlot0 + 3 * 64;
    const std::uint32_t second = kSlot0 + 4 * 64;
    EXPECT_EQ(written(), (Words{0xDA380003, first, 0xDA380003, second}));
    EXPECT_EQ(ram.read_words(first, 16), words(c.draw_fixed));
    EXPECT_EQ(ram.read_words(second, 16), words(c.draw_fixed));
    EXPECT_EQ(mem.u32(kMatrixSlotCounter), 5u);
    EXPECT_EQ(mem.u32(kBase), 0u) << "the draw load leaves the base matrix alone";
}

std::uint32_t arena_slot(std::uint8_t*, std::uint32_t index, std::uint32_t) { return 0x80600000 + 64 * index; }

TEST_F(ObjectMatrixTest, TheDistanceStorageChoosesWhereADrawMatrixIsStored) {
    velm_native_distance_matrix_address.install(arena_slot);
    const auto& c = expected::kObjectMatrix[2];
    set_orders(c.steps, c.axes);
    call(velm_object_build_matrix, {kObject});
    mem.set_u32(kMatrixSlotCounter, 2);
    call(velm_object_load_matrix, {kObject, 0});
    EXPECT_EQ(written(), (Words{0xDA380003, 0x80600080}));
    EXPECT_EQ(ram.read_words(0x80600080, 16), words(c.draw_fixed));
    EXPECT_EQ(mem.u32(kSlot0 + 2 * 64), 0u) << "nothing lands in the bank's own slot";
}

TEST_F(ObjectMatrixTest, OtherModesChangeNothing) {
    call(velm_object_build_matrix, {kObject});
    for (const std::uint32_t mode : {3u, 0xFFFFFFFFu}) {
        call(velm_object_load_matrix, {kObject, mode});
    }
    EXPECT_EQ(written(), Words{});
    EXPECT_EQ(mem.u32(kMatrixSlotCounter), 0u);
    EXPECT_EQ(ram.read_words(kBase, 16), Words(16, 0));
    EXPECT_EQ(billboard_scale(), Words(3, 0));
}

}  // namespace
