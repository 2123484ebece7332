// The projectile creators: every fired and point creator on a table of its values (resources by
// kind, scale, motion, fields, lock and sound), the charge and flag variants, the chained blast's
// placement, the launches the preview is told of, and creation refused for want of a slot or of a
// work block. Positions bit for bit against projectile_motion_steps.py.
#include "game/section03/projectile_creators.h"
#include "game/section03/pending.h"

#include "game/section00/functions.h"
#include "game/section00/game_heap.h"
#include "game/section00/resource_manager.h"
#include "game/section00/sound_interface.h"
#include "game/section00/sprite_anims.h"
#include "game/section01/game_state.h"
#include "game/section03/camera_services.h"
#include "game/section03/hook_sites.h"
#include "game/section03/player_records.h"
#include "game/section03/projectile_slots.h"
#include "projectile_fixture.h"
#include "runtime/native_hooks/game_heap.h"
#include "runtime/native_hooks/world_module.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numbers>
#include <vector>

namespace projectile_creators_test {

using namespace game::section03;
namespace s0 = game::section00;
using Ids = std::vector<std::int32_t>;

constexpr std::uint32_t kHeap = 0x80540000;
constexpr std::uint32_t kHeapSize = 0x80000;
constexpr std::uint32_t kZeroData = 0x80495000;
constexpr std::uint32_t kGrabAnimation = 0x80496000;
constexpr std::int32_t kGrabAnimationId = 635;
constexpr std::uint32_t kSpriteFrames = 0x80497000;
constexpr std::uint32_t kFirstAsset = 200;
constexpr std::int32_t kNoSound = -1;

// Where the player's model points 0 to 4 land (character 0), and their launch points.
struct Landing {
    std::uint32_t x, y, z;
    std::int16_t home_x, home_y, home_z;
};
constexpr Landing kModelPoints[5] = {
    {0x42F9E1F8, 0xC209BCE8, 0x42729F45, 124, -34, 60}, {0x42F16D78, 0xC21D49DE, 0x424C34A6, 120, -39, 51},
    {0x42E8F8F8, 0xC230D6D4, 0x4225CA06, 116, -44, 41}, {0x42E08478, 0xC24463CB, 0x41FEBECE, 112, -49, 31},
    {0x42D80FF8, 0xC257F0C1, 0x41B1E990, 108, -53, 22},
};

class CreatorTest : public section03_test::ProjectileTest {
protected:
    CreatorTest() {
        call(velm_heap_init, {kHeap, kHeapSize});
        mem.fill(kZeroData, 0, 0x100);
        mem.fill(kGrabAnimation, 0, 0x100);
        mem.set_u32(kGrabAnimation + s0::anim_data::kChannels, 0x40);
        mem.set_f32(kGrabAnimation + 0x44, 36.75f);
        for (std::int32_t id = 500; id < 700; ++id) {
            plant_asset(id, id == kGrabAnimationId ? kGrabAnimation : kZeroData);
        }
        for (std::int32_t id = 1271; id <= 1286; ++id) {
            plant_asset(id, kZeroData);
        }
        plant_model_points();
        mem.set_u32(velm_player_globals::kParamsPointer, kPlayerParamsRecord);
        mem.set_f64(kChainPlacementRadians, std::numbers::pi / 180.0);
        // Every sprite script of the module's data: one frame, no delay.
        mem.fill(kSpriteFrames, 0, 0x10);
        mem.set_u8(kSpriteFrames + 1, s0::kSpriteFramesEnd);
        for (const std::uint32_t script : {0x801FAA3Cu, 0x801FAA60u, 0x801FAA7Cu, 0x801FAAB0u, 0x801FAACCu, 0x801FAAE8u,
                                           0x801FAB04u, 0x801FAB20u, 0x801FAB3Cu}) {
            const s0::velm_sprite_anim_script planted{mem, script};
            planted.frames = kSpriteFrames;
            planted.delays = kSpriteFrames + 8;
        }
        clear_projectiles();
    }

    void plant_asset(std::int32_t id, std::uint32_t data) const {
        const auto asset = s0::asset_records(mem)[asset_index(id)];
        asset.data = data;
        asset.id = id;
        asset.references = 1;
    }
    static std::uint32_t asset_index(std::int32_t id) {
        return id >= 1271 ? kFirstAsset + 200 + static_cast<std::uint32_t>(id - 1271)
                          : kFirstAsset + static_cast<std::uint32_t>(id - 500);
    }

    // The ids held by the record's resource list of `kind`.
    Ids resources(const velm_object_record& r, std::uint32_t kind) const {
        Ids ids;
        for (std::int16_t i = 0; i < r.list_count(kind); ++i) {
            const std::int16_t index = mem.s16(r.list(kind) + 2 * static_cast<std::uint32_t>(i));
            ids.push_back(s0::asset_records(mem)[static_cast<std::uint32_t>(index)].id);
        }
        return ids;
    }

    void clear_projectiles() const {
        mem.fill(object_record_address(kProjectileSlotsBegin), 0,
                 kObjectRecordSize * static_cast<std::uint32_t>(kProjectileSlotsEnd - kProjectileSlotsBegin));
        mem.set_u32(velm_player_globals::kProjectileLock, 0);
        for (std::uint32_t n = 0; n < s0::kEffectSlotCount; ++n) {
            const s0::velm_sound_slot slot{mem, s0::kEffectSlots + s0::velm_sound_slot::kSize * n};
            slot.handle = 0;
            slot.id = kNoSound;
        }
    }
    std::int32_t sound_played() const { return s0::velm_sound_slot{mem, s0::kEffectSlots}.id; }
    void set_charge_full(bool full) const { mem.set_u32(velm_player_globals::kChargeFull, full ? 1 : 0); }

    std::uint32_t create_at(guest_func creator, float x, float y, float z, std::uint32_t a3 = 0,
                            std::uint32_t fifth = 0) {
        return call().f12(x).f14(y).arg_float_bits(z).arg(a3).arg(fifth).call(creator).v0();
    }

    // The stand-in calls at `address` after the first `since` calls of the test.
    std::vector<test_support::RecordedCall> calls_to(std::uint32_t address, std::size_t since) const {
        const std::vector<test_support::RecordedCall> all = calls.calls();
        std::vector<test_support::RecordedCall> found;
        for (std::size_t i = since; i < all.size(); ++i) {
            if (all[i].address == address) {
                found.push_back(all[i]);
            }
        }
        return found;
    }

    velm_object_record first() const { return record(kProjectileSlotsBegin); }
    velm_object_work first_work() const { return {mem, first().work}; }
};

struct FiredCase {
    const char* name;
    guest_func creator;
    bool charge_full;
    std::int16_t kind;
    Ids models, animations, resources3, boxes;
    float scale, speed, vy, gravity, shadow_factor;
    std::int16_t counter34, counter36;
    std::uint8_t shadow;
    bool lock;
    std::int32_t sound;
    std::int32_t point;
    bool shows_heading, shows_pitch;
    bool sprite;
};

TEST_F(CreatorTest, EachFiredCreatorLeavesFromItsModelPointWithItsValues) {
    const FiredCase cases[] = {
        {"82",  velm_projectile_create_82,
         false, 82,
         {516}, {},
         {},    {517},
         1.0f,  20.0f,
         20.0f, 4.0f,
         1.0f,  0,
         0,     1,
         true,  211,
         2,     false,
         false, false},
        {"84",  velm_projectile_create_84,
         false, 84,
         {530}, {},
         {},    {531},
         2.0f,  30.0f,
         24.0f, 4.0f,
         0.5f,  0,
         0,     1,
         true,  211,
         1,     false,
         false, false},
        {"86",  velm_projectile_create_86,
         false, 86,
         {536}, {},
         {},    {537},
         1.5f,  25.0f,
         0.0f,  0.0f,
         0.5f,  0,
         0,     1,
         false, 213,
         0,     false,
         false, false},
        {"88 charged",
         velm_projectile_create_88,
         true,
         88,
         {540},
         {},
         {},
         {541},
         2.0f,
         20.0f,
         25.0f,
         5.0f,
         1.5f,
         15,
         1,
         1,
         true,
         211,
         1,
         false,
         false,
         false},
        {"88 plain", velm_projectile_create_88,
         false,      88,
         {540},      {},
         {},         {541},
         1.2f,       20.0f,
         25.0f,      5.0f,
         1.0f,       10,
         0,          1,
         true,       211,
         1,          false,
         false,      false},
        {"90",  velm_projectile_create_90,
         false, 90,
         {547}, {},
         {},    {548},
         0.2f,  15.0f,
         0.0f,  0.0f,
         1.0f,  0,
         0,     0,
         true,  294,
         1,     true,
         false, false},
        {"91",  velm_projectile_create_91,
         false, 91,
         {551}, {},
         {},    {552},
         1.5f,  30.0f,
         0.0f,  0.0f,
         0.5f,  0,
         0,     1,
         false, 216,
         0,     true,
         false, false},
        {"93 charged",
         velm_projectile_create_93,
         true,
         93,
         {560},
         {561},
         {},
         {562},
         1.5f,
         27.0f,
         0.0f,
         0.0f,
         1.5f,
         20,
         1,
         1,
         false,
         217,
         0,
         true,
         false,
         false},
        {"93 plain", velm_projectile_create_93,
         false,      93,
         {557},      {558},
         {},         {559},
         1.5f,       27.0f,
         0.0f,       0.0f,
         1.0f,       15,
         0,          1,
         false,      217,
         0,          true,
         false,      false},
        {"95 charged",
         velm_projectile_create_95,
         true,
         95,
         {579},
         {581},
         {582, 583, 584, 585},
         {591},
         2.0f,
         27.0f,
         0.0f,
         0.0f,
         1.5f,
         20,
         1,
         1,
         false,
         218,
         0,
         true,
         false,
         true},
        {"95 plain",
         velm_projectile_create_95,
         false,
         95,
         {579},
         {580},
         {582, 583, 584, 585},
         {590},
         1.5f,
         27.0f,
         0.0f,
         0.0f,
         1.0f,
         15,
         0,
         1,
         false,
         218,
         0,
         true,
         false,
         true},
        {"97",  velm_projectile_create_97,
         false, 97,
         {593}, {},
         {},    {594},
         1.5f,  24.0f,
         0.0f,  0.0f,
         0.5f,  0,
         0,     1,
         false, 219,
         0,     true,
         true,  false},
        {"99 charged",
         velm_projectile_create_99,
         true,
         99,
         {599},
         {601},
         {582, 583, 584, 585},
         {603},
         1.5f,
         24.0f,
         0.0f,
         0.0f,
         1.5f,
         20,
         1,
         1,
         false,
         220,
         0,
         true,
         true,
         true},
        {"99 plain",
         velm_projectile_create_99,
         false,
         99,
         {599},
         {600},
         {582, 583, 584, 585},
         {602},
         1.5f,
         24.0f,
         0.0f,
         0.0f,
         1.0f,
         15,
         0,
         1,
         false,
         220,
         0,
         true,
         true,
         true},
        {"101",
         velm_projectile_create_101,
         false,
         101,
         {609},
         {610},
         {611, 612, 613, 614},
         {615},
         1.5f,
         5.0f,
         0.0f,
         0.0f,
         1.0f,
         18,
         5,
         0,
         false,
         221,
         3,
         true,
         false,
         true},
        {"103",
         velm_projectile_create_103,
         false,
         103,
         {623},
         {624},
         {625, 626, 627, 628},
         {629},
         1.0f,
         5.0f,
         0.0f,
         0.0f,
         1.0f,
         18,
         5,
         0,
         false,
         221,
         3,
         true,
         false,
         true},
        {"105", velm_projectile_create_105,
         false, 105,
         {634}, {635},
         {},    {636},
         1.0f,  0.0f,
         0.0f,  0.0f,
         1.0f,  0,
         0,     0,
         true,  222,
         2,     true,
         false, false},
        {"107 charged",
         velm_projectile_create_107,
         true,
         107,
         {661},
         {662, 663},
         {664, 665, 666, 667},
         {677},
         1.0f,
         25.0f,
         0.0f,
         0.0f,
         1.5f,
         20,
         1,
         1,
         false,
         218,
         0,
         true,
         false,
         true},
        {"107 plain",
         velm_projectile_create_107,
         false,
         107,
         {658},
         {659, 660},
         {664, 665, 666, 667},
         {676},
         1.0f,
         25.0f,
         0.0f,
         0.0f,
         1.0f,
         15,
         0,
         1,
         false,
         218,
         0,
         true,
         false,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clear_projectiles();
        set_charge_full(c.charge_full);
        ASSERT_EQ(call(c.creator).v0(), 1u);
        const velm_object_record r = first();
        const velm_object_work w = first_work();
        EXPECT_EQ(r.state, velm_object_record::kActive);
        EXPECT_EQ(w.kind, c.kind);
        EXPECT_EQ(resources(r, 1), c.models);
        EXPECT_EQ(resources(r, 2), c.animations);
        EXPECT_EQ(resources(r, 3), c.resources3);
        EXPECT_EQ(resources(r, 4), c.boxes);
        EXPECT_EQ(r.part_kind(0), 3) << "the model in part 0";
        EXPECT_EQ(r.part_kind(1), c.sprite ? 5 : 0) << "the sprite animation in part 1";
        EXPECT_EQ((std::vector<float>{r.scale_x, r.scale_y, r.scale_z}), std::vector<float>(3, c.scale));
        const Landing& at = kModelPoints[c.point];
        EXPECT_EQ((std::vector<std::uint32_t>{bits(r.x), bits(r.y), bits(r.z)}),
                  (std::vector<std::uint32_t>{at.x, at.y, at.z}));
        EXPECT_EQ((std::vector<std::int16_t>{w.home_x, w.home_y, w.home_z}),
                  (std::vector<std::int16_t>{at.home_x, at.home_y, at.home_z}));
        EXPECT_EQ(w.collision_box, 0);
        EXPECT_EQ(w.speed, c.speed);
        EXPECT_EQ(w.heading, 135.0f);
        EXPECT_EQ(r.rotation_y, c.shows_heading ? 135.0f : 0.0f);
        EXPECT_EQ(w.pitch, c.shows_pitch ? 20.0f : 0.0f);
        EXPECT_EQ(r.rotation_x, c.shows_pitch ? 20.0f : 0.0f);
        EXPECT_EQ(w.velocity_y, c.vy);
        EXPECT_EQ(w.gravity, c.gravity);
        EXPECT_EQ(w.shadow_size, c.shadow_factor);
        EXPECT_EQ(w.counter[0], c.counter34);
        EXPECT_EQ(w.counter[1], c.counter36);
        EXPECT_EQ(w.shadow, c.shadow);
        EXPECT_EQ(w.hit_flash, 1);
        EXPECT_EQ(mem.u32(velm_player_globals::kProjectileLock), c.lock ? 1u : 0u);
        EXPECT_EQ(sound_played(), c.sound);
        EXPECT_EQ(w.sound_channel[0], 0) << "the sound's channel is kept";
    }
}

TEST_F(CreatorTest, KindsThatKeepTheirThirdResourcesLastLoadThemAfterTheBoxes) {
    for (const guest_func creator : {velm_projectile_create_95, velm_projectile_create_99, velm_projectile_create_107,
                                     velm_projectile_create_101}) {
        clear_projectiles();
        ASSERT_EQ(call(creator).v0(), 1u);
        const velm_object_record r = first();
        const bool third_last = r.list(3) > r.list(4);
        EXPECT_EQ(third_last, creator != velm_projectile_create_101) << first_work().kind;
    }
}

TEST_F(CreatorTest, FiredCreatorsSetTheirOwnFields) {
    call(velm_projectile_create_86);
    EXPECT_EQ(first_work().vertical_speed, 7.0f);
    EXPECT_EQ(first_work().value_float[4], 0.0f) << "base pitch";
    clear_projectiles();
    call(velm_projectile_create_90);
    EXPECT_EQ(first_work().value_float[4], 1.0f);
    clear_projectiles();
    call(velm_projectile_create_105);
    EXPECT_EQ(first_work().counter[3], 36) << "the animation's length 36.75, truncated";
    EXPECT_EQ(first_work().value[0], 0u) << "nothing grabbed yet";
}

TEST_F(CreatorTest, TheBlastsLeaveFromAnotherPointWhileThePlayerFliesAndShakeTheCamera) {
    for (const guest_func creator : {velm_projectile_create_101, velm_projectile_create_103}) {
        for (const std::uint8_t flying : {0, 1}) {
            SCOPED_TRACE(flying);
            clear_projectiles();
            call(velm_camera_shake_stop);
            player_params(mem).flight_mode = flying;
            ASSERT_EQ(call(creator).v0(), 1u);
            const Landing& at = kModelPoints[flying != 0 ? 4 : 3];
            EXPECT_EQ(bits(first().x), at.x);
            EXPECT_EQ(bits(first().z), at.z);
            EXPECT_EQ(first_work().counter[2], flying);
            EXPECT_EQ(first_work().value_float[4], 1.0f);
            // A decaying shake of magnitude 10 over 20 frames.
            EXPECT_EQ(mem.s16(game::section03::camera::kShakeActive), 1);
            EXPECT_EQ(mem.s16(game::section03::camera::kShakeKind), 0);
            EXPECT_EQ(mem.s16(game::section03::camera::kShakeFrames), 20);
            EXPECT_EQ(mem.f32(game::section03::camera::kShakeMagnitude), 10.0f);
        }
    }
}

struct PointCase {
    const char* name;
    guest_func creator;
    std::uint32_t a3, fifth;
    std::int16_t kind;
    Ids models, animations, resources3, boxes;
    float scale;
    float rotation_y, heading;
    std::int16_t hit_flash;
    std::int32_t sound;
    bool sprite;
};

TEST_F(CreatorTest, EachPointCreatorMakesItsEffectAtThePointWithItsValues) {
    const std::uint32_t heading = bits(47.5f);
    const PointCase cases[] = {
        {"83",
         velm_projectile_create_83,
         0,
         0,
         83,
         {518, 521, 524, 527},
         {519, 522, 525, 528},
         {},
         {520, 523, 526, 529},
         1.0f,
         0.0f,
         0.0f,
         1,
         210,
         false},
        {"85", velm_projectile_create_85, 0, 0, 85, {532}, {533}, {}, {534}, 0.05f, 0.0f, 0.0f, 1, 210, false},
        {"87", velm_projectile_create_87, 0, 0, 87, {538}, {}, {}, {}, 0.1f, 0.0f, 0.0f, 0, kNoSound, false},
        {"92", velm_projectile_create_92, 0, 0, 92, {553}, {554}, {}, {}, 1.0f, 0.0f, 0.0f, 0, kNoSound, false},
        {"94 charged",
         velm_projectile_create_94,
         1,
         0,
         94,
         {566},
         {567},
         {568, 569, 570, 571, 572, 573, 574, 575},
         {},
         1.0f,
         135.0f,
         135.0f,
         0,
         kNoSound,
         true},
        {"94 plain",
         velm_projectile_create_94,
         0,
         0,
         94,
         {564},
         {565},
         {568, 569, 570, 571, 572, 573, 574, 575},
         {},
         1.0f,
         135.0f,
         135.0f,
         0,
         kNoSound,
         true},
        {"96 flag 1",
         velm_projectile_create_96,
         1,
         0,
         96,
         {588},
         {589},
         {},
         {},
         1.7f,
         135.0f,
         135.0f,
         0,
         kNoSound,
         false},
        {"96 flag 0",
         velm_projectile_create_96,
         0,
         0,
         96,
         {586},
         {587},
         {},
         {},
         1.0f,
         135.0f,
         135.0f,
         0,
         kNoSound,
         false},
        // Any nonzero flag takes the charged resources; only 1 enlarges.
        {"96 flag 2",
         velm_projectile_create_96,
         2,
         0,
         96,
         {588},
         {589},
         {},
         {},
         1.0f,
         135.0f,
         135.0f,
         0,
         kNoSound,
         false},
        {"98", velm_projectile_create_98, 0, 0, 98, {595}, {596}, {}, {}, 1.0f, 0.0f, 0.0f, 0, kNoSound, false},
        {"100 charged",
         velm_projectile_create_100,
         1,
         0,
         100,
         {604},
         {606},
         Ids(16, 0),
         {},
         1.0f,
         135.0f,
         135.0f,
         0,
         kNoSound,
         true},
        {"100 plain",
         velm_projectile_create_100,
         0,
         0,
         100,
         {604},
         {605},
         Ids(16, 0),
         {},
         1.0f,
         135.0f,
         135.0f,
         0,
         kNoSound,
         true},
        {"102",
         velm_projectile_create_102,
         heading,
         0,
         102,
         {616},
         {617},
         {},
         {},
         2.5f,
         47.5f,
         0.0f,
         0,
         kNoSound,
         false},
        {"104",
         velm_projectile_create_104,
         heading,
         0,
         104,
         {630},
         {631},
         {},
         {},
         1.0f,
         47.5f,
         0.0f,
         0,
         kNoSound,
         false},
        {"106", velm_projectile_create_106, 0, 0, 106, {637}, {638}, {}, {}, 1.0f, 0.0f, 0.0f, 0, kNoSound, false},
        {"108 charged",
         velm_projectile_create_108,
         heading,
         1,
         108,
         {670},
         {671},
         {672, 673, 674, 675},
         {},
         1.0f,
         47.5f,
         47.5f,
         0,
         kNoSound,
         true},
        {"108 plain",
         velm_projectile_create_108,
         heading,
         0,
         108,
         {668},
         {669},
         {672, 673, 674, 675},
         {},
         1.0f,
         47.5f,
         47.5f,
         0,
         kNoSound,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clear_projectiles();
        ASSERT_EQ(create_at(c.creator, 10.7f, -3.2f, 0.9f, c.a3, c.fifth), 1u);
        const velm_object_record r = first();
        const velm_object_work w = first_work();
        Ids third = c.resources3;
        if (third.size() == 16) {
            for (std::int32_t i = 0; i < 16; ++i) {
                third[static_cast<std::size_t>(i)] = 1271 + i;
            }
        }
        EXPECT_EQ(w.kind, c.kind);
        EXPECT_EQ(resources(r, 1), c.models);
        EXPECT_EQ(resources(r, 2), c.animations);
        EXPECT_EQ(resources(r, 3), third);
        EXPECT_EQ(resources(r, 4), c.boxes);
        EXPECT_EQ(r.part_kind(1), c.sprite ? 5 : 0);
        EXPECT_EQ((std::vector<float>{r.scale_x, r.scale_y, r.scale_z}), std::vector<float>(3, c.scale));
        EXPECT_EQ((std::vector<float>{r.x, r.y, r.z}), (std::vector<float>{10.7f, -3.2f, 0.9f}));
        EXPECT_EQ((std::vector<std::int16_t>{w.home_x, w.home_y, w.home_z}), (std::vector<std::int16_t>{10, -3, 0}));
        EXPECT_EQ(w.collision_box, 0);
        EXPECT_EQ(r.rotation_y, c.rotation_y);
        EXPECT_EQ(w.heading, c.heading);
        EXPECT_EQ(w.shadow, 0);
        EXPECT_EQ(w.hit_flash, c.hit_flash);
        EXPECT_EQ(mem.u32(velm_player_globals::kProjectileLock), 0u);
        EXPECT_EQ(sound_played(), c.sound);
    }
}

TEST_F(CreatorTest, APointCreatorKeepsItsOwnValues) {
    create_at(velm_projectile_create_83, 1.0f, 2.0f, 3.0f);
    EXPECT_EQ(first_work().velocity_y, 10.0f);
    EXPECT_EQ(first_work().gravity, 0.5f);
    EXPECT_EQ(first_work().value_float[4], 0.8f);
    clear_projectiles();
    create_at(velm_projectile_create_85, 1.0f, 2.0f, 3.0f);
    EXPECT_EQ(first_work().value_float[4], 0.5f);
    clear_projectiles();
    create_at(velm_projectile_create_87, 1.0f, 2.0f, 3.0f);
    EXPECT_EQ(first_work().value_float[4], 1.0f);
}

struct ChainCase {
    const char* name;
    std::int32_t generation, chained;
    std::uint32_t x, z;
    std::int16_t next_member;
};

TEST_F(CreatorTest, AChainedBlastAfterTheFirstGenerationLandsAwayFromTheOrigin) {
    constexpr float kX = 300.5f, kY = 40.25f, kZ = -120.75f;
    // Random state 0x1234 gives -1, -19, 5: the angle (89) * 2 = 178 degrees at 81 units.
    const ChainCase cases[] = {
        {"generation 2, chained", 2, 1, 0x4397A9D6, 0xC349B36D, 5},
        {"generation 0 stays", 0, 1, bits(kX), bits(kZ), 0},
        {"not chained stays", 2, 0, bits(kX), bits(kZ), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clear_projectiles();
        mem.set_u16(s0::kRandomState, 0x1234);
        ASSERT_EQ(create_at(velm_projectile_create_89, kX, kY, kZ, static_cast<std::uint32_t>(c.generation),
                            static_cast<std::uint32_t>(c.chained)),
                  1u);
        const velm_object_work w = first_work();
        EXPECT_EQ(bits(first().x), c.x);
        EXPECT_EQ(first().y, kY);
        EXPECT_EQ(bits(first().z), c.z);
        EXPECT_EQ(w.value_float[4], kX) << "the chain's origin";
        EXPECT_EQ(w.value_float[5], kZ);
        EXPECT_EQ(w.counter[1], c.chained);
        EXPECT_EQ(w.counter[0], c.next_member) << "the next random number below 10";
        EXPECT_EQ(w.counter[2], c.generation);
        EXPECT_EQ(w.hit_flash, 1);
        EXPECT_EQ(sound_played(), 214);
    }
}

struct Launch {
    std::uint32_t site, v0, s0, s1;
};
std::vector<Launch> launches;

TEST_F(CreatorTest, TheLaunchesThePreviewFollowsHandItTheNewShot) {
    velm_native_preview_hook.install([](std::uint8_t*, guest_context* c, std::uint32_t site) -> std::int32_t {
        launches.push_back({site, static_cast<std::uint32_t>(c->r[reg::v0]), static_cast<std::uint32_t>(c->r[reg::s0]),
                            static_cast<std::uint32_t>(c->r[reg::s1])});
        return 1;
    });
    struct Expected {
        guest_func creator;
        std::uint32_t site;
        bool object_in_s1;
    };
    for (const Expected& e : {Expected{velm_projectile_create_101, site::kLaunch101Site, false},
                              Expected{velm_projectile_create_103, site::kLaunch103Site, false},
                              Expected{velm_projectile_create_105, site::kLaunch105Site, true}}) {
        SCOPED_TRACE(e.site);
        clear_projectiles();
        launches.clear();
        ctx.r[reg::s0] = 0x5500;
        ctx.r[reg::s1] = 0x5511;
        EXPECT_EQ(call(e.creator).v0(), 1u) << "the hook's answer is not the creator's";
        ASSERT_EQ(launches.size(), 1u);
        const std::uint32_t object = first().address();
        const std::uint32_t block = first().work;
        EXPECT_EQ(launches[0].site, e.site);
        EXPECT_EQ(launches[0].v0, 1u);
        EXPECT_EQ(launches[0].s0, e.object_in_s1 ? block : object);
        EXPECT_EQ(launches[0].s1, e.object_in_s1 ? object : block);
        EXPECT_EQ(ctx.r[reg::s0], 0x5500u) << "callee-saved registers come back";
        EXPECT_EQ(ctx.r[reg::s1], 0x5511u);
    }
}

TEST_F(CreatorTest, CreatorsTakeTheFirstFreeSlotAndCreateNothingWhenAllAreTaken) {
    for (std::int32_t slot = kProjectileSlotsBegin; slot < kProjectileSlotsEnd - 1; ++slot) {
        record(slot).state = velm_object_record::kActive;
    }
    EXPECT_EQ(call(velm_projectile_create_82).v0(), 1u);
    EXPECT_EQ(record(29).address(), 0x804B33ECu);
    EXPECT_EQ(velm_object_work(mem, record(29).work).kind, 82) << "the only free slot, 29, was used";
    mem.set_u32(velm_player_globals::kProjectileLock, 0);
    const s0::velm_sound_slot played{mem, s0::kEffectSlots};
    played.id = kNoSound;
    const std::uint32_t before = call(velm_heap_alloc, {16}).v0();
    const std::uint32_t mark = call(velm_heap_alloc, {16}).v0();
    EXPECT_EQ(call(velm_projectile_create_82).v0(), 0u);
    EXPECT_EQ(create_at(velm_projectile_create_83, 1.0f, 2.0f, 3.0f), 0u);
    EXPECT_EQ(mem.u32(velm_player_globals::kProjectileLock), 0u) << "no lock";
    EXPECT_EQ(played.id, kNoSound) << "no sound";
    EXPECT_EQ(call(velm_heap_alloc, {16}).v0(), mark + (mark - before)) << "nothing allocated";
}

// The heap answers 0 for every work block (a 244-byte request): its hooks see each request (a0 at
// the start) and may replace the result (v0 at the end).
std::uint64_t requested;

TEST_F(CreatorTest, WithoutAWorkBlockACreatorHandsItsSlotBackAndReportsNothingCreated) {
    velm_native_distance_allocator_begin.install([](std::uint8_t*, guest_context* c) { requested = c->r[reg::a0]; });
    velm_native_distance_allocator_end.install([](std::uint8_t*, guest_context* c) {
        if (requested == kObjectWorkSize) {
            c->r[reg::v0] = 0;
        }
    });
    set_charge_full(true);
    for (const guest_func creator : {velm_projectile_create_82, velm_projectile_create_88, velm_projectile_create_101,
                                     velm_projectile_create_105}) {
        clear_projectiles();
        EXPECT_EQ(call(creator).v0(), 0u);
        EXPECT_EQ(first().state, velm_object_record::kFree) << "the slot is free again";
        EXPECT_EQ(first().work, 0u);
        EXPECT_EQ(first().part_kind(0), 0) << "no model";
        EXPECT_EQ(mem.u32(velm_player_globals::kProjectileLock), 0u);
        EXPECT_EQ(sound_played(), kNoSound);
        EXPECT_EQ(mem.s16(game::section03::camera::kShakeActive), 0) << "no shake";
    }
    EXPECT_EQ(create_at(velm_projectile_create_89, 1.0f, 2.0f, 3.0f, 2, 1), 0u);
    EXPECT_EQ(first().state, velm_object_record::kFree);
    velm_native_distance_allocator_end.uninstall();
    EXPECT_EQ(call(velm_projectile_create_82).v0(), 1u) << "with a block the slot is taken";
    EXPECT_EQ(first().state, velm_object_record::kActive);
}

}  // namespace projectile_creators_test
