#pragma once
// The group spawn a kind's spawn routine makes: the kind's object list created at the spawn point,
// the point's first parameter as the heading, and for some kinds the created leader's rotation axes
// put in the order the kind is drawn in.

#include "game/section00/sprite_anims.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_pool.h"
#include "test_support/guest_functions.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

namespace stage_overlay_test {

struct GroupSpawnCase {
    std::uint32_t routine;
    std::uint32_t list;
    bool turned_axes;
};

template <typename World>
class GroupSpawnTest : public World, public ::testing::WithParamInterface<GroupSpawnCase> {
protected:
    void expect_the_list_created_at_the_spawn_point() {
        const GroupSpawnCase& c = this->GetParam();
        constexpr std::uint32_t kCreated = 0x804B2000;
        const game::section03::velm_spawn_context spawn{this->mem, game::section03::kSpawnContext};
        spawn.x = -120;
        spawn.y = 35;
        spawn.z = 4000;
        spawn.parameter[0] = 270;
        std::uint32_t yaw = 0;
        this->stand_in(game::section03::fn::velm_object_create_group, [&](std::uint8_t*, guest_context* ctx) {
            yaw = this->mem.u32(static_cast<std::uint32_t>(ctx->r[29]) + 0x10);
            ctx->r[2] = kCreated;
        });
        this->stand_in(game::section00::fn::velm_object_set_rotation_axis_order);
        this->call().call_at(c.routine);
        const std::vector<test_support::RecordedCall> made = this->calls.calls();
        ASSERT_EQ(made.size(), c.turned_axes ? 2u : 1u);
        EXPECT_EQ(made.at(0).args, (std::array<std::uint32_t, 4>{c.list, std::bit_cast<std::uint32_t>(-120.0f),
                                                                 std::bit_cast<std::uint32_t>(35.0f),
                                                                 std::bit_cast<std::uint32_t>(4000.0f)}));
        EXPECT_EQ(yaw, std::bit_cast<std::uint32_t>(270.0f));
        if (c.turned_axes) {
            EXPECT_EQ(made.at(1).args, (std::array<std::uint32_t, 4>{kCreated, 2, 0, 1}));
        }
    }
};

}  // namespace stage_overlay_test
