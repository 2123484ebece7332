// Section 18's gifts: kinds 31 and 32 hand over item 8 once (flag 36), kinds 35 and 36 with number
// 5 twice (flags 63 and 64), kind 70 item 13 once (flag 101); a gift whose item object finds no
// free record is not counted and its flag stays clear, so the next talk offers it again.
#include "section18_world.h"

#include <cstdint>
#include <vector>

namespace section18_gifts_test {

using namespace section18_world;

constexpr std::uint32_t kItem8List = 0x801FC834;

class GiftsTest : public Section18Test {
protected:
    // A whole talk of a five-frame talker already facing the player: examined, the window closes,
    // five frames of turning back, and the end action.
    void whole_talk(std::uint32_t contact, std::uint32_t behaviour) {
        examine();
        call().call_at(contact);
        pending = 0;
        turned = object.rotation_y;
        player_angle = object.rotation_y;
        for (int t = 0; t < 7 && object.state != 1; ++t) {
            call().call_at(behaviour);
        }
        ASSERT_EQ(object.state, 1);
    }
    std::vector<std::uint32_t> item_lists() const {
        std::vector<std::uint32_t> found;
        for (const auto& c : recent(fn3::velm_object_create_group)) {
            found.push_back(c.args[0]);
        }
        return found;
    }
};

// With flags 35 and 100 set, the talk that shows the gift's message hands over item 8, shown as
// taken, and sets flag 36; every later talk shows the message after the gift and gives nothing.
TEST_F(GiftsTest, Kinds31And32HandOverItem8ExactlyOnce) {
    set_flags({35, 100});
    mem.set_f64(0x80233B90, 0.2);
    object.state = 1;
    work.first_call = 1;
    created = made.address();
    forget_calls();
    whole_talk(fn::velm_s18_8022E0F8, fn::velm_s18_8022E7B4);
    EXPECT_EQ(messages(), (std::vector<std::uint32_t>{0x80232D8C}));
    EXPECT_EQ(item_lists(), (std::vector<std::uint32_t>{kItem8List}));
    EXPECT_EQ(item_count(8), 1);
    EXPECT_EQ(made.state, 10) << "shown as already collected";
    EXPECT_EQ(made_work.hit_flash, 0);
    EXPECT_EQ(recent(fn3::velm_pickup_apply_kind_scale).at(0).args[0], made.address());
    EXPECT_TRUE(flag(36));
    forget_calls();
    whole_talk(fn::velm_s18_8022E0F8, fn::velm_s18_8022E7B4);
    EXPECT_EQ(messages(), (std::vector<std::uint32_t>{0x80232D9C}));
    EXPECT_TRUE(item_lists().empty());
    EXPECT_EQ(item_count(8), 1);
}

// No free record for the item object: no item, flag 36 stays clear, and the next talk offers the
// gift again and gives it.
TEST_F(GiftsTest, AGiftWithNoFreeRecordIsOfferedAgain) {
    set_flags({35, 100});
    mem.set_f64(0x80233B90, 0.2);
    object.state = 1;
    created = 0;
    whole_talk(fn::velm_s18_8022E0F8, fn::velm_s18_8022E7B4);
    EXPECT_EQ(item_count(8), 0);
    EXPECT_FALSE(flag(36));
    created = made.address();
    forget_calls();
    whole_talk(fn::velm_s18_8022E0F8, fn::velm_s18_8022E7B4);
    EXPECT_EQ(messages(), (std::vector<std::uint32_t>{0x80232D8C}));
    EXPECT_EQ(item_count(8), 1);
    EXPECT_TRUE(flag(36));
}

// Kinds 35 and 36 with number 5 and flags 67 and 100: the first talk's window ends on the gift's
// message after the table's entry, hands over item 8 and sets flag 63; the second does the same
// and sets flag 64; the third shows the table's entry alone. With no free record neither flag is
// set and the gift is offered again.
TEST_F(GiftsTest, Kinds35And36HandOverItem8Twice) {
    constexpr std::uint32_t kFlag100Table = 0x80232FDC;
    mem.set_u32(kFlag100Table + 4 * 5, 0x80232F10);
    mem.set_f64(0x80234558, 0.2);
    set_flags({67, 100});
    object.state = 1;
    work.counter[7] = 5;
    created = 0;
    forget_calls();
    whole_talk(fn::velm_s18_8022ED10, fn::velm_s18_8022F2C8);
    EXPECT_EQ(messages(), (std::vector<std::uint32_t>{0x80232F10, 0x80233070}));
    EXPECT_FALSE(flag(63));
    EXPECT_EQ(item_count(8), 0);
    created = made.address();
    for (const std::uint32_t gift_flag : {63u, 64u}) {
        forget_calls();
        whole_talk(fn::velm_s18_8022ED10, fn::velm_s18_8022F2C8);
        EXPECT_EQ(messages(), (std::vector<std::uint32_t>{0x80232F10, 0x80233070}));
        EXPECT_TRUE(flag(gift_flag));
    }
    EXPECT_EQ(item_count(8), 2);
    forget_calls();
    whole_talk(fn::velm_s18_8022ED10, fn::velm_s18_8022F2C8);
    EXPECT_EQ(messages(), (std::vector<std::uint32_t>{0x80232F10}));
    EXPECT_EQ(item_count(8), 2);
}

}  // namespace section18_gifts_test
