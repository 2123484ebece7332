// The enemy evaluation at the object update's position sites, on a record made by the kind entry
// hook: at u = 1 every recorded float is the stored one, between ticks the record's lines, and
// only the x site writes the enemy's state.
#include "enemy_fixture.h"

#include "native/enemies/enemy_entry_hook.h"
#include "native/enemies/enemy_position_sites.h"
#include "native/enemies/enemy_preview_services.h"
#include "native/preview/call_site_hook.h"
#include "native/preview/object_position_answers.h"
#include "native/preview/preview_identity.h"
#include "native/preview/preview_state.h"
#include "native/preview/snapshot_records.h"
#include "native/simulation_scope.h"

#include <bit>

namespace enemy_position_sites_test {

using namespace enemy_test;

constexpr std::uint32_t kSiteX = 0x801E8E00;
constexpr std::uint32_t kSiteY = 0x801E8E10;
constexpr std::uint32_t kSiteZ = 0x801E8E20;
constexpr std::uint64_t kTick = 2'000'000'000;

std::uint32_t g_work = 0;
std::uint32_t g_object = 0;

void store_line(GuestMemory mem, std::uint32_t address, float value) {
    Equation e;
    e.address = static_cast<std::int32_t>(address);
    e.kind = 18;
    e.start = mem.f32(address);
    e.end = value;
    e.rate = static_cast<double>(value) - static_cast<double>(e.start);
    native_enemy_record_equation(e);
    mem.set_f32(address, value);
}

// Moves its height from 20 to 26 and its work float +0x50 from 3.5 to 7.5 each tick.
void climber(std::uint8_t* rdram, guest_context* ctx) {
    if (native_enemy_update(rdram, ctx, kKind264.per_frame, kKind264.section_rom, climber)) {
        return;
    }
    const GuestMemory mem{rdram};
    store_line(mem, g_work + 0x50, 7.5f);
    store_line(mem, g_object + 0xA0, 26.0f);
}

bool in_world_update() { return true; }

class EnemyPositionSites : public EnemyFixture {
protected:
    EnemyPositionSites() {
        native_enemy_set_preview_services({in_world_update, nullptr, nullptr});
        guest_context_clear(&ctx_);
        use_kinds({kKind264});
        loaded_sections() = {kSection5};
        g_object = make_enemy(40, 264, kKind264);
        g_work = work_address(40);
        model_ = model_address(40);
        const GuestMemory mem = ram.mem();
        mem.set_u32(kCurrentObject, g_object);
        mem.set_f32(g_work + 0x50, 3.5f);
        mem.set_f32(g_object + 0x10, 45.0f);
        const velm::native_time::ContinuousSimulationScope scope({kTick / 4, kTick, 9, 0});
        climber(ram.rdram(), &ctx_);
    }
    ~EnemyPositionSites() override { native_enemy_set_preview_services({}); }

    // The site in the slice that ends at `end_offset` of the tick.
    bool at(std::uint32_t site, std::uint64_t end_offset) {
        const velm::native_time::ContinuousSimulationScope scope({kTick / 4, kTick, 9, end_offset - kTick / 4});
        guest_set_fpr_s(&ctx_, 0, -1.0f);
        guest_set_fpr_s(&ctx_, 2, -1.0f);
        return native_enemy_position_site(ram.rdram(), &ctx_, site);
    }

    std::uint32_t bits(float v) const { return std::bit_cast<std::uint32_t>(v); }

    guest_context ctx_{};
    std::uint32_t model_ = 0;
};

TEST_F(EnemyPositionSites, AtTheTicksEndEveryRecordedFloatIsTheStoredOne) {
    ASSERT_TRUE(native_enemy_stores().periods[10].has_value());
    EXPECT_EQ(ram.mem().f32(g_work + 0x50), 3.5f) << "rewound by the recording";
    ASSERT_TRUE(at(kSiteX, kTick));
    EXPECT_EQ(bits(ram.mem().f32(g_work + 0x50)), bits(7.5f));
    EXPECT_EQ(bits(guest_fpr_s(&ctx_, 0)), bits(11.0f)) << "x 10 plus its velocity 1";
    EXPECT_EQ(guest_fpr_s(&ctx_, 2), 0.0f);
    ASSERT_TRUE(at(kSiteY, kTick));
    EXPECT_EQ(bits(guest_fpr_s(&ctx_, 0)), bits(28.0f)) << "the stored 26 plus the velocity 2";
    EXPECT_EQ(ram.mem().f32(g_work + 0x14), 2.0f);
    EXPECT_EQ(ram.mem().f32(g_object + 0x10), 45.0f);
}

// The game's store adds f2 to the f0 the site hands back: a position of -0 at the tick's end stays
// -0, as the game's own step leaves it.
TEST_F(EnemyPositionSites, ThePositionTheStoreMakesIsTheEvaluatedOneSignedZeroIncluded) {
    native_enemy_stores().periods[10]->end_position[0] = -0.0f;
    ASSERT_TRUE(at(kSiteX, kTick));
    EXPECT_EQ(bits(guest_fpr_s(&ctx_, 0) + guest_fpr_s(&ctx_, 2)), 0x80000000u);
    ASSERT_TRUE(at(kSiteY, kTick));
    EXPECT_EQ(bits(guest_fpr_s(&ctx_, 0) + guest_fpr_s(&ctx_, 2)), bits(28.0f));
}

TEST_F(EnemyPositionSites, BetweenTicksTheXSiteAloneWritesTheState) {
    ram.mem().set_f32(g_work + 0x50, 3.5f);
    ASSERT_TRUE(at(kSiteY, kTick / 2));
    EXPECT_EQ(ram.mem().f32(g_work + 0x50), 3.5f) << "the y site writes no equation";
    EXPECT_EQ(guest_fpr_s(&ctx_, 0), 24.0f) << "20 + 3 of the line + 1 of the velocity";
    ASSERT_TRUE(at(kSiteZ, kTick / 2));
    EXPECT_EQ(guest_fpr_s(&ctx_, 0), 31.5f);
    ASSERT_TRUE(at(kSiteX, kTick / 2));
    EXPECT_EQ(ram.mem().f32(g_work + 0x50), 5.5f);
    EXPECT_EQ(guest_fpr_s(&ctx_, 0), 10.5f);
}

TEST_F(EnemyPositionSites, TheFadeSetsTheModelWordAndTheWorkByteByItsValue) {
    struct Case {
        float fade;
        std::uint32_t word;
        std::uint8_t byte;
    };
    for (const Case c : {Case{1.0f, 0, 0}, Case{0.5f, 1, 1}}) {
        native_enemy_stores().periods[10]->fade =
            native_enemy_constant_equation(static_cast<std::int32_t>(model_ + 0x78), c.fade);
        ram.mem().set_u32(model_ + 0x74, 7);
        ram.mem().set_u8(g_work + 0x2A, 7);
        ASSERT_TRUE(at(kSiteX, kTick / 2));
        EXPECT_EQ(ram.mem().f32(model_ + 0x78), c.fade);
        EXPECT_EQ(ram.mem().u32(model_ + 0x74), c.word) << c.fade;
        EXPECT_EQ(ram.mem().u8(g_work + 0x2A), c.byte) << c.fade;
    }
}

TEST_F(EnemyPositionSites, ARecordOfAnotherTickOrOutsideTheWorldUpdateLeavesTheSiteToTheGame) {
    {
        const velm::native_time::ContinuousSimulationScope scope({kTick / 4, kTick, 10, 0});
        EXPECT_FALSE(native_enemy_position_site(ram.rdram(), &ctx_, kSiteX));
    }
    native_enemy_set_preview_services({});
    EXPECT_FALSE(at(kSiteX, kTick));
    EXPECT_EQ(ram.mem().f32(g_work + 0x50), 3.5f);
}

// The preview's call-site hook asks the enemy first at every axis and answers 1 for it; a key next
// to an axis is no position step.
TEST_F(EnemyPositionSites, TheCallSiteHookTakesTheEnemysAnswerAtEachAxis) {
    struct Case {
        std::uint32_t site;
        std::int32_t answer;
        float f0;
    };
    for (const Case c :
         {Case{kSiteY, 1, 24.0f}, Case{kSiteZ, 1, 31.5f}, Case{kSiteX, 1, 10.5f}, Case{kSiteX + 4, 0, -1.0f}}) {
        SCOPED_TRACE(c.site);
        const velm::native_time::ContinuousSimulationScope scope({kTick / 4, kTick, 9, kTick / 4});
        guest_set_fpr_s(&ctx_, 0, -1.0f);
        EXPECT_EQ(velm::native_preview::native_preview_call_site_hook(ram.rdram(), &ctx_, c.site), c.answer);
        EXPECT_EQ(guest_fpr_s(&ctx_, 0), c.f0);
    }
}

// A pickup's hover record that also fits the enemy: the object pass would answer its height too,
// from that record. The enemy is asked first and its answer stands.
struct HoverRecordFor {
    explicit HoverRecordFor(std::uint32_t object) : slot(*velm::native_preview::world_object_slot(object)) {}
    ~HoverRecordFor() {
        velm::native_preview::snapshot_tables().hover[slot] = {};
        velm::native_preview::preview_state().objects_pass = false;
        velm::native_preview::preview_state().preview_slice.reset();
    }
    HoverRecordFor(const HoverRecordFor&) = delete;
    HoverRecordFor& operator=(const HoverRecordFor&) = delete;
    std::uint32_t slot;
};

TEST_F(EnemyPositionSites, TheCallSiteHookAsksTheEnemyBeforeTheObjectPass) {
    using namespace velm::native_preview;
    const HoverRecordFor fitting{g_object};
    PickupHoverSnapshot& hover = snapshot_tables().hover[fitting.slot];
    hover.head.object = g_object;
    hover.head.work = g_work;
    hover.head.model = model_;
    hover.head.kind = 264;
    hover.head.generation = preview_state().generation;
    hover.head.registration_serial = velm::native_model::native_model_simulation().records[model_].registration_serial;
    hover.active = true;
    const velm::native_time::SimulationSlice slice{kTick / 4, kTick, 9, kTick / 4};
    preview_state().objects_pass = true;
    preview_state().preview_slice = slice;
    const velm::native_time::ContinuousSimulationScope scope(slice);
    guest_set_fpr_s(&ctx_, 0, -1.0f);
    ASSERT_TRUE(native_preview_object_axis_answer(ram.rdram(), &ctx_, kSiteY)) << "the record fits";
    ASSERT_NE(guest_fpr_s(&ctx_, 0), 24.0f);
    EXPECT_EQ(native_preview_call_site_hook(ram.rdram(), &ctx_, kSiteY), 1);
    EXPECT_EQ(guest_fpr_s(&ctx_, 0), 24.0f) << "the enemy's line";
}

}  // namespace enemy_position_sites_test
