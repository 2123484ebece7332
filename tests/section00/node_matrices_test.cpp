// Node float matrices of the synthetic model, bit for bit against model_float_expectations.py.
#include "game/section00/node_matrices.h"
#include "draw_targets.h"
#include "game/section00/float_matrix_ops.h"
#include "game/section00/frame_build.h"
#include "model_fixture.h"
#include "runtime/guest_frame.h"
#include "trig_constants.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace game::section00;
using namespace section00_test;

using section00_test::kArea;

class NodeMatricesTest : public ModelTest {
protected:
    NodeMatricesTest() {
        plant_trig_constants(mem);
        plant_rotation_factors(mem);
        mem.set_u32(kCurrentWorkArea, kArea);
        for (std::uint32_t w = 0; w < 16; ++w) {
            mem.set_u32(kArea + kBaseMatrixOffset + 4 * w, model_expected::kBaseMatrixFixed[w]);
        }
    }
};

TEST_F(NodeMatricesTest, EveryNodeComposesItsOrderedTransformOntoItsParent) {
    for (const auto& c : model_expected::kNodeMatrices) {
        set_orders(c.steps, c.axes);
        const std::uint32_t a = create();
        mem.set_u32(kFloatMatrixLevel, 7);
        call(velm_model_compute_node_matrices, {a});
        for (std::int32_t id = 0; id < 5; ++id) {
            EXPECT_EQ(ram.read_words(node_of(a, id).matrix(), 16),
                      std::vector<std::uint32_t>(std::begin(c.matrices[id]), std::end(c.matrices[id])))
                << "node " << id << ", steps " << c.steps[0] << c.steps[1] << c.steps[2];
        }
        EXPECT_EQ(mem.u32(kFloatMatrixLevel), 0u);
    }
}

TEST_F(NodeMatricesTest, AnIdentityNodeSharesItsParentsLevel) {
    const std::uint32_t a = create();
    const velm_model_node one = node_of(a, 1);
    const velm_model_node two = node_of(a, 2);
    const GuestStackFrame frame(&ctx, 8);
    call(velm_model_compute_node_matrices, {a});
    mem.set_u32(kFloatMatrixLevel, 2);
    call(velm_model_node_local_matrix, {two.address(), frame.local(0)});
    EXPECT_EQ(mem.u32(frame.local(0)), 0u);
    EXPECT_EQ(mem.u32(kFloatMatrixLevel), 2u);
    call(velm_model_node_local_matrix, {one.address(), frame.local(0)});
    EXPECT_EQ(mem.u32(frame.local(0)), 1u);
    EXPECT_EQ(mem.u32(kFloatMatrixLevel), 3u);
}

TEST_F(NodeMatricesTest, ADeeperTreeThanTheStackKeepsTheParentsMatrix) {
    const std::uint32_t a = create();
    const velm_model_node one = node_of(a, 1);
    const GuestStackFrame frame(&ctx, 8);
    mem.set_u32(kFloatMatrixLevel, kFloatMatrixLevels - 1);
    const std::vector<std::uint32_t> past_the_top = ram.read_words(float_matrix_level(kFloatMatrixLevels), 16);
    call(velm_model_node_local_matrix, {one.address(), frame.local(0)});
    EXPECT_EQ(mem.u32(frame.local(0)), 0u);
    EXPECT_EQ(mem.u32(kFloatMatrixLevel), kFloatMatrixLevels - 1);
    EXPECT_EQ(ram.read_words(float_matrix_level(kFloatMatrixLevels), 16), past_the_top);
}

}  // namespace
