#include "distance/draw_distance.h"

#include "distance/spill_storage.h"
#include "game/section00/addresses.h"
#include "test_support/guest_ram.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <thread>

namespace draw_distance_test {

using namespace velm::distance;

constexpr std::uint32_t kObjects = 0x804B1CD0;
constexpr std::uint32_t kObjectSize = 204;
constexpr std::uint32_t kSpriteAnims = 0x80409CB0;
constexpr std::uint32_t kAssets = 0x8047EC00;
constexpr std::uint32_t kSpawnStates = 0x8021BCE8;

std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

class DrawDistanceTest : public testing::Test {
protected:
    DrawDistanceTest() { native_draw_distance_set_multiplier(1.0f); }
    ~DrawDistanceTest() override {
        native_draw_distance_set_multiplier(1.0f);
        velm_native_spawn_pass_end(ram_.rdram(), &ctx_);
        distance_spill_storage() = {};
    }

    // A scene with exactly the spare capacity the game needs, less what a case takes away.
    void fill_scene(std::uint32_t free_objects, std::uint32_t free_block, std::uint32_t free_anims,
                    std::uint32_t free_assets) {
        const auto mem = ram_.mem();
        for (std::uint32_t i = 0; i < 600; ++i)
            mem.set_u32(kObjects + i * kObjectSize + 0x94, i >= 30 && i < 30 + free_objects ? 0 : 1);
        for (std::uint32_t i = 0; i < 2048; ++i)
            mem.set_u32(kSpriteAnims + 8 * i, i < free_anims ? 0 : 0x80300000);
        for (std::uint32_t i = 0; i < 4096; ++i)
            mem.set_u32(kAssets + 20 * i, i < free_assets ? 0 : 0x80300000);
        distance_spill_storage().free_blocks = {{kSpillStart, free_block}};
        mem.set_u32(game::section00::kHeapHead, 0);
    }

    test_support::GuestRam ram_;
    guest_context ctx_{};
};

TEST_F(DrawDistanceTest, SetterKeepsTheMultiplierFiniteBetweenOneAndFive) {
    const std::pair<float, float> cases[] = {
        {0.5f, 1.0f},
        {std::numeric_limits<float>::quiet_NaN(), 1.0f},
        {std::numeric_limits<float>::infinity(), 1.0f},
        {-std::numeric_limits<float>::infinity(), 1.0f},
        {7.0f, 5.0f},
        {2.5f, 2.5f},
        {5.0f, 5.0f},
        {1.0f, 1.0f},
    };
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(bits(native_draw_distance_set_multiplier(value)), bits(expected));
        EXPECT_EQ(bits(draw_distance_multiplier().load()), bits(expected));
    }
}

TEST_F(DrawDistanceTest, MultiplierOneLeavesEveryValueBitForBit) {
    fill_scene(0, 0, 0, 0);  // no capacity: the test must not even be needed
    const float inputs[] = {-0.0f, std::bit_cast<float>(0x7FC01234u), 1e-45f, 20000.0f, 9e8f, 3.0f};
    for (const float v : inputs) {
        EXPECT_EQ(bits(velm_native_scale_draw_distance(v)), bits(v));
        EXPECT_EQ(bits(velm_native_scale_draw_distance_squared(v)), bits(v));
        EXPECT_EQ(bits(velm_native_scale_draw_distance_packed(v)), bits(v));
        EXPECT_EQ(bits(velm_native_scale_cull_distance(ram_.rdram(), v, 1e30f)), bits(v));
    }
}

// Products are (m x s) x m in single precision: for m = 1.1 and s = 12345.678 that is 0x46696916,
// where m squared times s would give 0x46696915.
TEST_F(DrawDistanceTest, ScalingOrderAndTheUnlimitedMarker) {
    native_draw_distance_set_multiplier(1.1f);
    EXPECT_EQ(bits(velm_native_scale_draw_distance(20000.0f)), 0x46ABE000u);
    EXPECT_EQ(bits(velm_native_scale_draw_distance_squared(12345.678f)), 0x46696916u);
    EXPECT_EQ(bits(velm_native_scale_draw_distance_packed(12345.678f)), 0x46696916u);
    EXPECT_EQ(bits(velm_native_scale_draw_distance_packed(9e8f)), bits(9e8f));
    EXPECT_NE(bits(velm_native_scale_draw_distance_squared(9e8f)), bits(9e8f)) << "no marker for the plain square";
    fill_scene(570, kSpillSize, 2048, 4096);
    EXPECT_EQ(bits(velm_native_scale_cull_distance(ram_.rdram(), 12345.678f, 2e4f)), 0x46696916u);
    EXPECT_EQ(bits(velm_native_scale_cull_distance(ram_.rdram(), 12345.678f, 12345.678f)), bits(12345.678f));
    EXPECT_EQ(bits(velm_native_scale_cull_distance(ram_.rdram(), 9e8f, 1e30f)), bits(9e8f));
    fill_scene(0, kSpillSize, 2048, 4096);
    EXPECT_EQ(bits(velm_native_scale_cull_distance(ram_.rdram(), 12345.678f, 2e4f)), bits(12345.678f));
}

TEST_F(DrawDistanceTest, SpareCapacityHoldsAtExactlyEachThreshold) {
    struct Case {
        std::uint32_t objects, block, anims, assets;
        bool spare;
    };
    const Case cases[] = {
        {80, 0x200000, 128, 256, true},  {79, 0x200000, 128, 256, false}, {80, 0x1FFFF0, 128, 256, false},
        {80, 0x200000, 127, 256, false}, {80, 0x200000, 128, 255, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.objects) + " " + std::to_string(c.block) + " " + std::to_string(c.anims) + " " +
                     std::to_string(c.assets));
        fill_scene(c.objects, c.block, c.anims, c.assets);
        EXPECT_EQ(native_scene_has_spare_capacity(ram_.rdram()), c.spare);
    }
    // A free block of the game heap counts as well as the spill storage's.
    fill_scene(80, 0x100, 128, 256);
    const auto mem = ram_.mem();
    mem.set_u32(game::section00::kHeapHead, 0x80200000);
    ram_.write_words(0x80200000, {0x80200100, 0x10, 1, 0});
    ram_.write_words(0x80200100, {0, 0x200000, 0, 0});
    EXPECT_TRUE(native_scene_has_spare_capacity(ram_.rdram()));
}

// A failed spawn makes its spawn point ready again, unless an object of that point still lives.
TEST_F(DrawDistanceTest, SpawnLatchRetriesAFailedSpawn) {
    fill_scene(570, kSpillSize, 2048, 4096);
    const auto mem = ram_.mem();
    constexpr std::uint32_t kPoint = 5;  // 0-based
    const auto run = [&](bool arm, std::uint32_t v0) {
        mem.set_u8(kSpawnStates + kPoint, 0);
        if (arm)
            velm_native_spawn_pass_begin();
        ctx_.r[reg::v0] = v0;
        velm_native_spawn_note_failure(ram_.rdram(), &ctx_);
        ctx_.r[reg::s7] = kPoint + 1;
        ctx_.r[reg::s5] = guest_sext32(kSpawnStates + kPoint);
        velm_native_spawn_pass_end(ram_.rdram(), &ctx_);
        return mem.u8(kSpawnStates + kPoint);
    };
    EXPECT_EQ(run(true, 0), 1);
    EXPECT_EQ(run(true, 0x804B2000), 0) << "the group was created";
    EXPECT_EQ(run(false, 0), 0) << "an ordinary creation outside a spawn";
    // Record 40 is alive and came from spawn point 5.
    mem.set_u32(kObjects + 40 * kObjectSize + 0x94, 1);
    mem.set_u32(kObjects + 40 * kObjectSize + 0x98, 0x80310000);
    mem.set_s16(0x80310000 + 0xBC, kPoint);
    EXPECT_EQ(run(true, 0), 0);
    mem.set_s16(0x80310000 + 0xBC, kPoint + 1);
    EXPECT_EQ(run(true, 0), 1);
    // An s5 that is not the point's own byte is not written.
    velm_native_spawn_pass_begin();
    ctx_.r[reg::v0] = 0;
    velm_native_spawn_note_failure(ram_.rdram(), &ctx_);
    ctx_.r[reg::s7] = kPoint + 1;
    ctx_.r[reg::s5] = guest_sext32(kSpawnStates + kPoint + 1);
    mem.set_u8(kSpawnStates + kPoint + 1, 0);
    velm_native_spawn_pass_end(ram_.rdram(), &ctx_);
    EXPECT_EQ(mem.u8(kSpawnStates + kPoint + 1), 0);
}

// The settings write the multiplier on the main thread while the game's thread scales with it: under
// the thread sanitizer a plain float here is a reported race.
TEST_F(DrawDistanceTest, SettingsThreadAndGameThreadShareTheMultiplier) {
    std::thread settings([] {
        for (int i = 0; i < 2000; ++i)
            native_draw_distance_set_multiplier(i % 2 == 0 ? 2.0f : 4.0f);
    });
    for (int i = 0; i < 2000; ++i) {
        const float scaled = velm_native_scale_draw_distance(10.0f);
        ASSERT_TRUE(scaled == 10.0f || scaled == 20.0f || scaled == 40.0f) << scaled;
    }
    settings.join();
}

}  // namespace draw_distance_test
