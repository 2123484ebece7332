// The traders, object kinds 75 and 76, run through their spawn, contact and behaviour routines,
// paying and receiving through the game state's item counts.
#include "game/section07/traders.h"
#include "game/section00/progress_record.h"
#include "game/section01/game_state.h"
#include "game/section01/message_window.h"
#include "game/section03/world_module.h"
#include "level_world.h"
#include "runtime/native_hooks/world_module.h"

namespace traders_test {

using level_world::LevelTest;
namespace fn1 = game::section01::fn;
namespace fn3 = game::section03::fn;

constexpr std::uint32_t kBehaviour = 0x80223FBC;
constexpr std::uint32_t kSpawn = 0x80223BDC;
constexpr std::uint32_t kContact = 0x80223CD4;
constexpr std::int16_t kMadeSlot = 55;
constexpr std::uint32_t kMadeWork = 0x8051A000;

std::vector<std::uint32_t> g_preview_sites;

class TraderTest : public LevelTest {
protected:
    TraderTest() {
        g_preview_sites.clear();
        velm_native_preview_hook.install([](std::uint8_t*, guest_context*, std::uint32_t site) {
            g_preview_sites.push_back(site);
            return 0;
        });
        stand_ins({fn3::velm_world_show_message, game::section03::fn::velm_current_object_start_once});
        answer(fn3::velm_world_message_pending, pending);
        answer(fn1::velm_text_flag_is_clear, accepted);
        answer(fn1::velm_event_flag_test, flag_set);
        made.work = kMadeWork;
    }
    void tick() { LevelTest::tick(kBehaviour); }
    GuestField<std::uint8_t> item(std::int32_t i) const { return game::section00::velm_game_state{mem}.item_count(i); }
    // A talk to a trader of `kind` with `currency` of item 3, to the message's close.
    void trade(std::int16_t kind, std::uint8_t currency) {
        work.kind = kind;
        work.counter[8] = kind == 75 ? 30 : 50;
        item(3) = currency;
        item(1) = 0;
        item(2) = 0;
        object.state = 1;
        mem.set_s32(game::section03::kContactCode, 4);
        call().call_at(kContact);
        pending = 1;
        tick();
        pending = 0;
        tick();
    }

    const game::section00::velm_object_record made{mem, game::section03::object_record_address(kMadeSlot)};
    std::uint32_t pending = 1;
    std::uint32_t accepted = 1;
    std::uint32_t flag_set = 1;
};

TEST_F(TraderTest, TheyTradeAtExactlyThePriceAndRefuseOneBelow) {
    struct Case {
        std::int16_t kind;
        std::uint8_t currency;
        std::uint8_t left;
        std::uint8_t goods_1;
        std::uint8_t goods_2;
        std::uint32_t message;
    };
    const std::vector<Case> cases{
        {75, 30, 0, 1, 0, 0x802245E8}, {75, 29, 29, 0, 0, 0x80224600}, {75, 99, 69, 1, 0, 0x802245E8},
        {76, 50, 0, 0, 1, 0x8022460C}, {76, 49, 49, 0, 0, 0x80224624},
    };
    for (const Case& c : cases) {
        trade(c.kind, c.currency);
        EXPECT_EQ(item(3), c.left) << c.kind << " " << int{c.currency};
        EXPECT_EQ(item(1), c.goods_1) << c.kind << " " << int{c.currency};
        EXPECT_EQ(item(2), c.goods_2) << c.kind << " " << int{c.currency};
        EXPECT_EQ(calls_to(fn3::velm_world_show_message).back().args[0], c.message);
        EXPECT_EQ(work.counter[6], 0) << "the refusal is cleared when its message closes";
    }
}

TEST_F(TraderTest, DecliningTheOfferPaysNothing) {
    accepted = 0;
    trade(75, 40);
    EXPECT_EQ(item(3), 40);
    EXPECT_EQ(item(1), 0);
}

TEST_F(TraderTest, ItFacesThePlayerWhileTalkingTurnsBackAndBobs) {
    work.kind = 75;
    work.counter[8] = 30;
    work.home_y = 100;
    object.rotation_y = 0.0f;
    sine = 0.5f;
    mem.set_s32(game::section03::kContactCode, 4);
    call().call_at(kContact);
    turned = 70.0f;
    tick();
    EXPECT_EQ(object.rotation_y, 70.0f);
    EXPECT_EQ(object.y, 110.0f) << "20 times the sine above its home";
    pending = 0;
    tick();
    std::vector<float> yaws;
    while (object.state == 2 && yaws.size() < 10) {
        tick();
        yaws.push_back(object.rotation_y);
    }
    EXPECT_EQ(yaws, (std::vector<float>{40.0f, 10.0f, 0.0f}));
    // Every tick offers the preview its sites: the tick, the bob and the bob's phase at least.
    EXPECT_EQ(std::count(g_preview_sites.begin(), g_preview_sites.end(), 0x80223FBCu),
              static_cast<long>(yaws.size() + 2));
}

TEST_F(TraderTest, TheySpawnOnlyWhileTheirEventFlagIsSet) {
    created = made.address();
    const game::section03::velm_spawn_context context{mem, game::section03::kSpawnContext};
    for (const std::int16_t kind : {75, 76}) {
        context.kind = kind;
        game::section03::velm_object_work{mem, kMadeWork}.kind = kind;
        flag_set = 0;
        const std::size_t before = calls_to(fn3::velm_object_create_group).size();
        call().call_at(kSpawn);
        EXPECT_EQ(calls_to(fn3::velm_object_create_group).size(), before);
        flag_set = 1;
        call().call_at(kSpawn);
        ASSERT_EQ(calls_to(fn3::velm_object_create_group).size(), before + 1);
        EXPECT_EQ(calls_to(fn1::velm_event_flag_test).back().args[0], kind == 75 ? 12u : 13u);
        EXPECT_EQ(game::section03::velm_object_work(mem, kMadeWork).counter[8], kind == 75 ? 30 : 50);
    }
}

}  // namespace traders_test
