// The native UI frame's scene recipes: the window boxes at E + f, the continue screen's item steps
// run on the evaluation image only while f > 0, and the stage map's bitmap moved inside the
// display list only when the bracket's range is sane.
#include "native/ui_scene.h"
#include "native/input_samples.h"
#include "native/preview/preview_program.h"
#include "native/simulation_scope.h"
#include "native/slice_effect_steps.h"
#include "native/ui_frame.h"
#include "native/ui_hud_gauge.h"
#include "native_session_fixture.h"
#include "throws_message.h"

#include "test_support/guest_functions.h"

#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

namespace ui_scene_test {

using namespace native_session_test;

constexpr std::int64_t kSourceTime = 3'000'000'000;
constexpr std::int64_t kTick = 50'000'000;  // 20 Hz
constexpr std::uint32_t kWindowAnims = 0x801B8AE0;
constexpr std::uint32_t kItems = 0x801C6488;
constexpr std::uint32_t kDisplayListHead = 0x801B1424;
constexpr std::uint32_t kDisplayList = 0x80380000;

class UiScene : public NativeSessionFixture {
protected:
    void SetUp() override {
        NativeSessionFixture::SetUp();
        install_ui_source_hooks();
        install_ui_frame_hooks();
        install_ui_stage_map_hooks();
        ram_.clear(0x801A44F0, 20 * 8);
    }
    void TearDown() override {
        velm::native_session::native_ui_frame_end(rdram(), &ctx_);
        velm::native_session::native_ui_frame_reset();
        NativeSessionFixture::TearDown();
    }
    void run_scene(std::uint32_t update, std::uint32_t draw) const {
        for (std::uint32_t slot = 0; slot < 2; ++slot) {
            mem().set_u32(0x801A44F0 + 20 * slot, 2);
            mem().set_u32(0x801A44FC + 20 * slot, slot);
            mem().set_u32(0x801A4500 + 20 * slot, slot == 0 ? update : draw);
        }
    }
    // The UI program on the running scene, after a Source update in which the game marked `mask`.
    void activate(std::uint32_t mask) {
        native_ui_activate(rdram(), 0, 3);
        native_ui_source_recording_open(rdram());
        velm_native_ui_mark_screen(rdram(), mask);
        native_ui_source_recording_close();
        native_ui_source_publish(rdram(), kSourceTime);
    }
    void open(double f) {
        ::native_ui_frame_begin(rdram(), &ctx_, kSourceTime + static_cast<std::int64_t>(f * kTick), 0);
    }
    void close() { ::native_ui_frame_end(rdram(), &ctx_); }
};

TEST_F(UiScene, WindowBoxesStandAtElapsedPlusTheFraction) {
    load_world();
    run_scene(0x801BB730, 0x801BB848);
    struct Box {
        std::uint16_t active;
        std::int16_t duration;
        std::int16_t elapsed;
        std::int32_t start[5];
        std::int32_t target[5];
    };
    const Box boxes[] = {
        {1, 6, 2, {10, -100, 0, 1000, 7}, {40, 20, -20, 1000, 8}},
        {1, 4, 4, {1, 2, 3, 4, 5}, {9, 9, 9, 9, 9}},  // finished
        {0, 4, 1, {1, 2, 3, 4, 5}, {9, 9, 9, 9, 9}},  // not in use
    };
    const GuestMemory m = mem();
    for (std::uint32_t b = 0; b < 3; ++b) {
        const std::uint32_t anim = kWindowAnims + 68 * b;
        m.set_u16(anim, boxes[b].active);
        m.set_s16(anim + 64, boxes[b].duration);
        m.set_s16(anim + 66, boxes[b].elapsed);
        for (std::uint32_t i = 0; i < 5; ++i) {
            m.set_s32(anim + 4 + 4 * i, boxes[b].start[i]);
            m.set_s32(anim + 24 + 4 * i, boxes[b].target[i]);
            m.set_s32(anim + 44 + 4 * i, 0x5A5A + static_cast<std::int32_t>(10 * b + i));
        }
    }
    activate(0x1);
    open(0.5);
    // Steps (T - S) / D truncated: 5, 20, -3 (not -4), 0, 0; at E + f = 2.5: 22.5, -50, -7.5, 1000, 7.
    const std::vector<std::int32_t> expected = {22, -50, -7, 1000, 7};
    for (std::uint32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(m.s32(kWindowAnims + 44 + 4 * i), expected[i]) << i;
        EXPECT_EQ(m.s32(kWindowAnims + 68 + 44 + 4 * i), 0x5A5A + static_cast<std::int32_t>(10 + i));
        EXPECT_EQ(m.s32(kWindowAnims + 136 + 44 + 4 * i), 0x5A5A + static_cast<std::int32_t>(20 + i));
    }
    close();
    EXPECT_EQ(m.s32(kWindowAnims + 44), 0x5A5A);
    // At f = 0 the recipe writes the tick's own values.
    open(0.0);
    EXPECT_EQ(m.s32(kWindowAnims + 44), 20);
    EXPECT_EQ(m.s32(kWindowAnims + 52), -6);
}

TEST_F(UiScene, TheContinueScreensItemStepsRunOnTheImageOnlyWithinTheTick) {
    run_scene(0x801BCEF8, 0x801BD078);
    const GuestMemory m = mem();
    m.set_u32(0x801C647C, 0);  // the first item step
    for (std::uint32_t item = 0; item < 8; ++item) {
        m.set_f32(kItems + 52 * item, 100.0f + static_cast<float>(item));
        m.set_f32(kItems + 52 * item + 4, 4.0f);
    }
    std::vector<std::uint32_t> stepped;
    // The game's item step: the item moves by its speed, through the published increment.
    test_support::add_guest_function(0x801BBCEC, [&](std::uint8_t* image, guest_context* ctx) {
        EXPECT_NE(image, rdram());
        EXPECT_TRUE(velm_native_ui_frame_active());
        const auto item = static_cast<std::uint32_t>(ctx->r[reg::a0]);
        stepped.push_back(item);
        const GuestMemory on_image{image};
        const std::uint32_t x = kItems + 52 * item;
        on_image.set_f32(x, velm_native_ui_publish_increment(on_image.f32(x), on_image.f32(x + 4), x));
        on_image.set_u32(x + 20, 0xBAD);  // not one of the words the recipe copies
    });
    activate(0x4);
    open(0.0);
    EXPECT_TRUE(stepped.empty());
    EXPECT_EQ(m.f32(kItems), 100.0f);
    close();

    open(0.5);
    EXPECT_EQ(stepped, (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(m.f32(kItems), 102.0f);  // 0.5 x 4 + 100
    EXPECT_EQ(m.f32(kItems + 52 * 7), 109.0f);
    EXPECT_EQ(m.u32(kItems + 20), 0u);
    EXPECT_FALSE(velm_native_ui_frame_active());
    close();
    EXPECT_EQ(m.f32(kItems), 100.0f);
}

TEST_F(UiScene, TheTitlePromptFadesByTheFractionWithinItsRange) {
    run_scene(0x801C0BBC, 0x801C0C88);
    struct Case {
        const char* name;
        std::uint32_t phase;
        std::int32_t alpha;
        double f;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"fading in", 0, 100, 0.75, 107},  // 100 + 7.5
        {"fading in at the top", 0, 250, 0.75, 255},
        {"fading out", 2, 100, 0.25, 97},  // 100 - 2.5
        {"fading out at the bottom", 2, 3, 0.5, 0},
        {"holding", 1, 100, 0.5, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mem().set_u32(0x801C68DC, c.phase);
        mem().set_s32(0x801C69A8, c.alpha);
        activate(0x8);
        open(c.f);
        EXPECT_EQ(mem().s32(0x801C69A8), c.expected);
        close();
        EXPECT_EQ(mem().s32(0x801C69A8), c.alpha);
    }
}

TEST_F(UiScene, ScreenAsModelTurnsAndItsMatrixIsRebuiltThenPutBack) {
    load_world();
    run_scene(0x801BB730, 0x801BB848);
    constexpr std::uint32_t kModel = 0x804D2130;
    const GuestMemory m = mem();
    m.set_u32(0x8021D484, 1);  // screen A
    m.set_u32(kModel + 0x94, 7);
    m.set_f32(kModel + 0x10, 359.0f);
    m.set_u32(kModel + 0x24, 0x11111111);  // the first matrix word
    std::vector<float> built_with;
    test_support::add_guest_function(0x8002DA98, [&](std::uint8_t* r, guest_context* c) {
        EXPECT_EQ(r, rdram());
        EXPECT_EQ(static_cast<std::uint32_t>(c->r[4]), kModel);
        built_with.push_back(GuestMemory{r}.f32(kModel + 0x10));
        GuestMemory{r}.set_u32(kModel + 0x24, 0x22222222);
    });
    activate(0x400);
    open(0.5);
    EXPECT_EQ(m.f32(kModel + 0x10), 1.0f);  // 359 + 4 x 0.5, past a full turn
    EXPECT_EQ(built_with, (std::vector<float>{1.0f}));
    EXPECT_EQ(m.u32(kModel + 0x24), 0x22222222u);
    close();
    EXPECT_EQ(m.f32(kModel + 0x10), 359.0f);
    EXPECT_EQ(m.u32(kModel + 0x24), 0x11111111u);
}

TEST_F(UiScene, TheWorldCameraScreenTurnsCameraZeroOnTheImageAndPublishesItsRecord) {
    load_world();
    run_scene(0x801F9B58, 0x801F9C88);
    constexpr std::uint32_t kCamera = 0x801A99F8;
    const GuestMemory m = mem();
    m.set_u16(0x801A9AD0, 0x0001 | 0x0400);  // turn left and zoom out
    m.set_f32(kCamera + 0x1C, 359.0f);
    m.set_f32(kCamera + 0x18, 10.0f);
    m.set_f32(kCamera + 0x30, 100.0f);
    m.set_u32(kCamera + 0x0C, 0x77777777);
    std::vector<std::uint32_t> orbited;
    test_support::add_guest_function(0x8002F064, [&](std::uint8_t* image, guest_context* c) {
        EXPECT_NE(image, rdram());
        orbited.push_back(static_cast<std::uint32_t>(c->r[4]));
        GuestMemory{image}.set_u32(kCamera + 0x0C, 0x12345678);  // the eye the orbit places
    });
    activate(0x2000);
    open(0.5);
    EXPECT_EQ(orbited, (std::vector<std::uint32_t>{kCamera}));
    EXPECT_EQ(m.f32(kCamera + 0x1C), 1.0f);    // 359 + 4 x 0.5, wrapped
    EXPECT_EQ(m.f32(kCamera + 0x18), 10.0f);   // no pitch button
    EXPECT_EQ(m.f32(kCamera + 0x30), 110.0f);  // 100 + 20 x 0.5
    EXPECT_EQ(m.u32(kCamera + 0x0C), 0x12345678u);
    close();
    EXPECT_EQ(m.f32(kCamera + 0x1C), 359.0f);
    EXPECT_EQ(m.u32(kCamera + 0x0C), 0x77777777u);
    orbited.clear();
    open(0.0);
    EXPECT_TRUE(orbited.empty()) << "no camera step at the tick's start";
}

// The text page's four screen cameras at f = 1/2 of a tick: camera 0 turns by 2 a tick and zooms by
// 50 on the text page's own buttons (zooming in, at least to 50, only while zoom out is not held),
// cameras 1 and 2 spin by 8 a tick either way and camera 3 draws back by 10 a tick while at most
// 2000 away.
TEST_F(UiScene, TheTextPagesFourScreenCamerasMoveByTheFractionOnTheImageAndArePublished) {
    constexpr std::uint32_t kCamera = 0x801A99F8;
    constexpr std::uint32_t kRecord = 52;
    constexpr std::uint32_t kYaw = 0x1C;
    constexpr std::uint32_t kPitch = 0x18;
    constexpr std::uint32_t kDistance = 0x30;
    struct Case {
        const char* what;
        std::uint16_t buttons;
        float distance, far;
        float yaw, pitch, distance_after, far_after;
    };
    const Case cases[] = {
        {"turn right, pitch up, zoom out and in at once", 0x0002 | 0x0008 | 0x0400 | 0x0800, 100.0f, 2000.0f, 0.0f,
         11.0f, 125.0f, 2005.0f},
        {"turn left, pitch down, zoom in, held at 50", 0x0001 | 0x0004 | 0x0800, 60.0f, 2000.5f, 358.0f, 9.0f, 50.0f,
         2000.5f},
    };
    load_text_page();
    run_scene(0x801B59D8, 0x801B5A70);
    const GuestMemory m = mem();
    std::vector<std::uint32_t> orbited;
    test_support::add_guest_function(0x8002F064, [&](std::uint8_t* image, guest_context* c) {
        EXPECT_NE(image, rdram());
        orbited.push_back(static_cast<std::uint32_t>(c->r[4]));
    });
    activate(0x2000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m.set_u16(0x801A9504, c.buttons);
        m.set_u16(0x801A9AD0, 0xFFFF);  // the world camera screen's buttons, not the text page's
        m.set_f32(kCamera + kYaw, 359.0f);
        m.set_f32(kCamera + kPitch, 10.0f);
        m.set_f32(kCamera + kDistance, c.distance);
        m.set_f32(kCamera + kRecord + kYaw, 358.0f);
        m.set_f32(kCamera + 2 * kRecord + kYaw, 1.0f);
        m.set_f32(kCamera + 3 * kRecord + kDistance, c.far);
        orbited.clear();
        open(0.5);
        EXPECT_EQ(orbited, (std::vector<std::uint32_t>{kCamera, kCamera + kRecord, kCamera + 2 * kRecord,
                                                       kCamera + 3 * kRecord}));
        EXPECT_EQ(m.f32(kCamera + kYaw), c.yaw);
        EXPECT_EQ(m.f32(kCamera + kPitch), c.pitch);
        EXPECT_EQ(m.f32(kCamera + kDistance), c.distance_after);
        EXPECT_EQ(m.f32(kCamera + kRecord + kYaw), 2.0f);        // 358 + 8 x 0.5, wrapped
        EXPECT_EQ(m.f32(kCamera + 2 * kRecord + kYaw), 357.0f);  // 1 - 8 x 0.5, wrapped
        EXPECT_EQ(m.f32(kCamera + 3 * kRecord + kDistance), c.far_after);
        close();
        EXPECT_EQ(m.f32(kCamera + kYaw), 359.0f);
        EXPECT_EQ(m.f32(kCamera + kDistance), c.distance);
        EXPECT_EQ(m.f32(kCamera + 3 * kRecord + kDistance), c.far);
    }
}

TEST_F(UiScene, TheWorldCameraRunsTheGamesModeFunctionOnTheImageInASliceOfTheFraction) {
    load_world();
    run_scene(0x801BB730, 0x801BB848);
    constexpr std::uint32_t kCamera = 0x801A99F8;
    const GuestMemory m = mem();
    m.set_u32(0x801AA648, 1);
    m.set_u32(0x801A9500, 1);
    m.set_u8(0x801B361A, 6);
    m.set_f32(kCamera + 0x1C, 10.0f);
    std::vector<velm::native_time::SimulationSlice> slices;
    std::vector<std::uint32_t> orbited;
    test_support::add_guest_function(0x801D8578, [&](std::uint8_t* image, guest_context* c) {
        EXPECT_NE(image, rdram());
        EXPECT_EQ(static_cast<std::uint32_t>(c->r[4]), kCamera);
        slices.push_back(*velm::native_time::native_time_current_slice());
        GuestMemory{image}.set_f32(kCamera + 0x1C, 45.0f);
    });
    test_support::add_guest_function(
        0x8002F064, [&](std::uint8_t*, guest_context* c) { orbited.push_back(static_cast<std::uint32_t>(c->r[4])); });
    activate(0x4000);  // the camera-mode dispatcher ran
    open(0.5);
    const std::vector<velm::native_time::SimulationSlice> expected = {{1'500'000'000, 3'000'000'000, 1, 0}};
    EXPECT_EQ(slices, expected);
    EXPECT_EQ(orbited, (std::vector<std::uint32_t>{kCamera, kCamera + 52}));
    EXPECT_EQ(m.f32(kCamera + 0x1C), 45.0f);
    close();
    EXPECT_EQ(m.f32(kCamera + 0x1C), 10.0f);
}

TEST_F(UiScene, TheEndingShowcaseBobsOnTheImageAndItsFiguresStandRoundIt) {
    run_scene(0x801C24A4, 0x801C267C);
    constexpr std::uint32_t kShowcase = 0x804B24C8;
    constexpr std::uint32_t kFigure2 = 0x804B1CD0 + 2 * 204;
    const GuestMemory m = mem();
    m.set_f32(0x801C69CC, 350.0f);  // bob angle
    m.set_f64(0x801C6350, 0.5);     // its scale to radians
    m.set_u32(kShowcase + 0x94, 1);
    m.set_f32(kShowcase, 1.0f);
    m.set_u32(kFigure2 + 0x94, 1);
    m.set_f32(0x801C42D0 + 24, 3.0f);
    m.set_f32(0x801C42D0 + 32, -4.0f);
    m.set_s32(0x801C69C4, 200);  // the end title's y
    m.set_s32(0x801C69E0, 15);   // the first credit line, already at the top
    std::vector<float> sines;
    test_support::add_guest_function(0x80057A80, [&](std::uint8_t*, guest_context* c) {
        sines.push_back(c->f[12].fl);
        guest_set_fpr_s(c, 0, 0.25f);
    });
    test_support::add_guest_function(0x801C14B8, [&](std::uint8_t* image, guest_context*) {
        EXPECT_TRUE(velm_native_ui_frame_active());
        const GuestMemory g{image};
        g.set_f32(kShowcase + 4, g.f32(0x801C69F4) + 100.0f);
        g.set_f32(kShowcase + 8, 7.0f);
        g.set_f32(kShowcase, 55.0f);  // not a word the recipe takes
    });
    test_support::add_guest_function(0x8002DA98, [](std::uint8_t*, guest_context*) {});
    activate(0x10 | 0x20 | 0x40);
    open(0.5);
    EXPECT_EQ(sines, (std::vector<float>{177.5f}));  // (350 + 10 x 0.5) x 0.5
    EXPECT_EQ(m.f32(kShowcase), 1.0f);
    EXPECT_EQ(m.f32(kShowcase + 4), 102.5f);  // 10 x 0.25 + 100
    EXPECT_EQ(m.f32(kShowcase + 8), 7.0f);
    EXPECT_EQ(m.f32(kFigure2), 4.0f);
    EXPECT_EQ(m.f32(kFigure2 + 4), 102.5f);
    EXPECT_EQ(m.f32(kFigure2 + 8), 3.0f);
    EXPECT_EQ(m.s32(0x801C69C4), 199);
    EXPECT_EQ(m.s32(0x801C69E0), 15);
    close();
    EXPECT_EQ(m.f32(kShowcase + 4), 0.0f);
    EXPECT_EQ(m.f32(kFigure2), 0.0f);
    EXPECT_EQ(m.s32(0x801C69C4), 200);
}

// Screen C's two rings of six records on the world's in-world screen C. Ring 0's record 2 is not in
// use and ring 1's record 4 has no valid work block, so both stay put. The expected positions come
// from a script doing each step in the recipe's widths with the C library's sinf and cosf.
struct RingCase {
    const char* name;
    std::int16_t count;
    double phase;
    double f;
    std::int8_t selection;
    std::uint32_t mask;
    // x and z bits of the twelve records; empty when the recipe leaves them all.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> moved;
};

constexpr std::uint32_t kRingRecords[] = {0x804CFAF0, 0x804CFFB8};
constexpr std::uint32_t kRingFactors[] = {0x80216F00, 0x80216F08};
constexpr double kRingFactorValues[] = {0.017453292519943295, 0.031};
constexpr std::uint32_t kRingWork = 0x80400000;

float ring_x(std::uint32_t ring, std::uint32_t i) { return 10.0f * static_cast<float>(i) + 1.5f + 100.0f * ring; }
float ring_z(std::uint32_t ring, std::uint32_t i) { return -20.0f * static_cast<float>(i) - 2.25f - 100.0f * ring; }
bool ring_record_stays(std::uint32_t ring, std::uint32_t i) { return (ring == 0 && i == 2) || (ring == 1 && i == 4); }

const RingCase kRingCases[] = {
    // k = 3 of 6: A = 0.5^0.5.
    {"half_way_round",
     6,
     0.5,
     0.5,
     1,
     0x1000,
     {{0xbf77ef00, 0xc09f5b2f},
      {0x40ffe9c3, 0xc1bb0a0b},
      {},
      {0x41e6292d, 0xc26f2044},
      {0x42217af7, 0xc29d7e99},
      {0x42511762, 0xc2c54d9e},
      {0x42cb966f, 0xc2bf70a8},
      {0x42e9d206, 0xc2ed29d3},
      {0x42ff5998, 0xc31064d6},
      {0x43057919, 0xc3287b50},
      {},
      {0x4310f6e4, 0xc34a5d28}}},
    // k = 0: A = 1 - f.
    {"before_the_first_step",
     6,
     0.1,
     0.25,
     2,
     0x1000,
     {{0x401d4b68, 0xc0a7bdf8},
      {0x412d55bc, 0xc1ca8f63},
      {},
      {0x41e41084, 0xc27cd4b6},
      {0x4219b858, 0xc2a32ab9},
      {0x4244b2cb, 0xc2c84688},
      {0x42cbd867, 0xc2d7a082},
      {0x42d66453, 0xc2ed6627},
      {0x42f38bca, 0xc308ad5c},
      {0x43082169, 0xc31f2322},
      {},
      {0x431929b5, 0xc34f9372}}},
    {"phase_above_one", 6, 1.5, 0.5, 1, 0x1000, {}},
    {"phase_below_zero", 6, -0.25, 0.5, 1, 0x1000, {}},
    {"phase_not_a_number", 6, std::numeric_limits<double>::quiet_NaN(), 0.5, 1, 0x1000, {}},
    {"selection_past_the_last", 6, 0.5, 0.5, 6, 0x1000, {}},
    {"selection_negative", 6, 0.5, 0.5, -1, 0x1000, {}},
    {"screen_not_marked", 6, 0.5, 0.5, 1, 0x800, {}},
};

class ScreenCRings : public UiScene, public ::testing::WithParamInterface<RingCase> {};

TEST_P(ScreenCRings, MoveRoundByThePhaseAndComeBackAtTheFramesEnd) {
    const RingCase& c = GetParam();
    load_world();
    run_scene(0x801BB730, 0x801BB848);
    const GuestMemory m = mem();
    m.set_s32(0x8021D484, 3);  // screen C
    m.set_s16(0x8021BF70, c.count);
    m.set_f64(0x80216EF8, c.phase);
    m.set_s8(0x8021BFF4, c.selection);
    for (std::uint32_t ring = 0; ring < 2; ++ring) {
        m.set_f64(kRingFactors[ring], kRingFactorValues[ring]);
        for (std::uint32_t i = 0; i < 6; ++i) {
            const std::uint32_t object = kRingRecords[ring] + 204 * i;
            const std::uint32_t work = kRingWork + 0x40 * (6 * ring + i);
            m.set_f32(object, ring_x(ring, i));
            m.set_f32(object + 4, 77.0f);
            m.set_f32(object + 8, ring_z(ring, i));
            m.set_u32(object + 0x94, ring == 0 && i == 2 ? 0 : 1);
            m.set_u32(object + 0x98, ring == 1 && i == 4 ? 0x80800000 : work);
            m.set_s16(work + 0x34, static_cast<std::int16_t>(30 * i + 7 + 100 * ring));
        }
    }
    test_support::add_guest_function(0x8002DA98, [](std::uint8_t*, guest_context*) {});
    activate(c.mask);
    open(c.f);
    for (std::uint32_t ring = 0; ring < 2; ++ring) {
        for (std::uint32_t i = 0; i < 6; ++i) {
            const std::uint32_t object = kRingRecords[ring] + 204 * i;
            std::uint32_t x = std::bit_cast<std::uint32_t>(ring_x(ring, i));
            std::uint32_t z = std::bit_cast<std::uint32_t>(ring_z(ring, i));
            if (!c.moved.empty() && !ring_record_stays(ring, i)) {
                std::tie(x, z) = c.moved[6 * ring + i];
            }
            EXPECT_EQ(m.u32(object), x) << "ring " << ring << " record " << i;
            EXPECT_EQ(m.f32(object + 4), 77.0f);
            EXPECT_EQ(m.u32(object + 8), z) << "ring " << ring << " record " << i;
        }
    }
    close();
    for (std::uint32_t ring = 0; ring < 2; ++ring) {
        for (std::uint32_t i = 0; i < 6; ++i) {
            const std::uint32_t object = kRingRecords[ring] + 204 * i;
            EXPECT_EQ(m.f32(object), ring_x(ring, i)) << "ring " << ring << " record " << i;
            EXPECT_EQ(m.f32(object + 8), ring_z(ring, i)) << "ring " << ring << " record " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ScreenCRings, ::testing::ValuesIn(kRingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The stage map scrolling from view 0 to view 1 at counter 2: x from 0 to 100 and y from 0 to 10,
// so at f = 0.5 the view stands at (37.5, 3.5) with the live words (37, 3), half a pixel behind:
// the texture coordinates move by 16 in 10.5 fixed point.
class StageMap : public UiScene {
protected:
    void SetUp() override {
        UiScene::SetUp();
        run_scene(0x801BB52C, 0x801BB648);
        const GuestMemory m = mem();
        m.set_u32(0x801B369C, 1);          // current point
        m.set_u32(0x801C6390, 0);          // the point the walker came from
        m.set_u32(0x801C638C, 2);          // move counter
        m.set_u32(0x801C29C4 + 152, 1);    // point 1's view
        m.set_u32(0x801C29C4, 0);          // point 0's view
        m.set_s16(0x801C3B24 + 4, 100);    // view 1 x
        m.set_s16(0x801C3B24 + 6, 10);     // view 1 y
        m.set_f32(0x801C3B30 + 4, 0.25f);  // P[1]
        m.set_f32(0x801C3B30 + 8, 0.5f);   // P[2]
        m.set_u32(0x801C636C, 1);          // no arrow pulse
        activate(0x80);
        open(0.5);
    }
    void plant_list(std::uint32_t start) const {
        mem().set_u32(kDisplayListHead, start);
        mem().set_u32(start + 8, 0xE1000000);
        mem().set_u32(start + 12, 0x01000200);
        mem().set_u32(start + 16, 0xE1000001);  // another command
        mem().set_u32(start + 20, 0x01000200);
    }
};

TEST_F(StageMap, TheBitmapsTextureCoordinatesMoveByTheViewsFractionWhenItsRangeIsSane) {
    EXPECT_EQ(mem().s32(0x801C6370), 37);
    EXPECT_EQ(mem().s32(0x801C6380), 3);
    struct Case {
        const char* name;
        std::uint32_t start;
        std::uint32_t end;
        std::uint32_t moved;
    };
    const Case cases[] = {
        {"a sane bracket", kDisplayList, kDisplayList + 24, 0x01100210},
        {"the head went backwards", kDisplayList, kDisplayList - 8, 0x01000200},
        {"more than 64 KiB", kDisplayList, kDisplayList + 0x10008, 0x01000200},
        {"outside guest RAM", 0x807FFFF0, 0x80800010, 0x01000200},
        {"misaligned", kDisplayList + 2, kDisplayList + 26, 0x01000200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint32_t list = c.start & ~3u;
        plant_list(list);
        mem().set_u32(kDisplayListHead, c.start);
        ::velm_native_ui_draw_boundary(rdram(), &ctx_, 0x801BA0CC, 0);
        mem().set_u32(kDisplayListHead, c.end);
        ::velm_native_ui_draw_boundary(rdram(), &ctx_, 0x801BA0CC, 1);
        EXPECT_EQ(mem().u32(list + 12), c.moved);
        EXPECT_EQ(mem().u32(list + 20), 0x01000200u);
        EXPECT_FALSE(velm::native_session::native_ui_frame().stage_map.draw_open);
    }
}

TEST_F(StageMap, TheWalkerMarkerAndTheBitmapBracketAnswerOnlyInsideTheFrame) {
    guest_set_fpr_s(&ctx_, 12, 10.0f);
    guest_set_fpr_s(&ctx_, 14, 20.0f);
    // The image follows the view: 10 + 37 - 37.5 = 9.5, floored to 9 with two quarter pixels left.
    EXPECT_EQ(::velm_native_stage_map_bitmap_begin(rdram(), &ctx_, 1), 1);
    EXPECT_EQ(guest_fpr_s(&ctx_, 12), 9.0f);
    EXPECT_EQ(guest_fpr_s(&ctx_, 14), 19.0f);
    EXPECT_EQ(velm::native_session::native_ui_frame().stage_map.remainder_x, 2);
    EXPECT_THROW_MESSAGE(velm::native_session::velm_native_stage_map_bitmap_begin(rdram(), &ctx_, 1), std::logic_error,
                         "Nested stage-map bitmap");
    close();
    EXPECT_EQ(::velm_native_stage_map_marker_offset(rdram(), &ctx_), 0);
    // The bracket left open does not outlive its frame.
    open(0.5);
    EXPECT_EQ(::velm_native_stage_map_bitmap_begin(rdram(), &ctx_, 0), 1);
}

TEST_F(StageMap, TheBitmapsRectanglesTakeTheQuarterPixelsAndAWholeTileIsClampedToItsRows) {
    struct Case {
        const char* name;
        std::uint32_t tile_size;  // lower-right s and t, 10.2 fixed point
        std::uint32_t set_tile;
        std::uint32_t new_tile_size;
        std::uint32_t st;
    };
    const Case cases[] = {
        // 31 x 15 whole pixels: clamped, a pixel smaller, and t back by one texel for the fractional top.
        {"whole pixels", (124u << 12) | 60u, 0x00080200, (120u << 12) | 56u, 0x0000FFE0},
        {"not whole pixels", (125u << 12) | 60u, 0x00000000, (125u << 12) | 60u, 0x00000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GuestMemory m = mem();
        const std::uint32_t list = kDisplayList;
        m.set_u32(list, 0xF5100000);
        m.set_u32(list + 4, 0x00000000);  // tile 0
        m.set_u32(list + 8, 0xF2000000);
        m.set_u32(list + 12, c.tile_size);
        m.set_u32(list + 16, 0xE4000000 | (168u << 12) | 141u);  // lower right (42, 35.25)
        m.set_u32(list + 20, (40u << 12) | 81u);                 // upper left (10, 20.25)
        m.set_u32(list + 24, 0xE1000000);
        m.set_u32(list + 28, 0x00000000);
        m.set_u32(list + 32, 0xF1000000);
        m.set_u32(list + 36, 0x04000400);
        m.set_u32(kDisplayListHead, list);
        guest_set_fpr_s(&ctx_, 12, 10.25f);
        guest_set_fpr_s(&ctx_, 14, 20.5f);
        ASSERT_EQ(::velm_native_stage_map_bitmap_begin(rdram(), &ctx_, 0), 1);
        m.set_u32(kDisplayListHead, list + 40);
        ::velm_native_stage_map_bitmap_end(rdram(), &ctx_);
        // A quarter pixel right and two down on both corners.
        EXPECT_EQ(m.u32(list + 16), 0xE4000000 | (169u << 12) | 143u);
        EXPECT_EQ(m.u32(list + 20), (41u << 12) | 83u);
        EXPECT_EQ(m.u32(list + 4), c.set_tile);
        EXPECT_EQ(m.u32(list + 12), c.new_tile_size);
        EXPECT_EQ(m.u32(list + 28), c.st);
    }
}

TEST_F(UiScene, TheScreenWipesWindowStandsAtTheFractionAndOnlyItsEdgesReachLiveRam) {
    constexpr std::uint32_t kRunning = 0x8021811A;
    constexpr std::uint32_t kLength = 0x80217186;
    constexpr std::uint32_t kCounter = 0x802171A4;
    constexpr std::uint32_t kKind = 0x8021719E;
    constexpr std::uint32_t kEdges[] = {0x8021811C, 0x80217194, 0x802171E4, 0x80217198};
    velm::native_session::install_slice_effect_steps();
    load_world();
    run_scene(0x801BB730, 0x801BB848);
    struct Case {
        const char* name;
        std::uint32_t mask;
        std::int16_t running;
        std::int16_t kind;
        double f;
        std::array<float, 4> edges;  // 160 -+ h, 120 -+ h with h = 300 x (4.5 / 10), or 300 x (1 - that)
    };
    constexpr std::array<float, 4> kUntouched = {1.5f, 2.5f, 3.5f, 4.5f};
    const Case cases[] = {
        {"an opening wipe halfway into the tick", 0x2, 1, 0, 0.5, {25.0f, -15.0f, 295.0f, 255.0f}},
        {"a closing wipe", 0x2, 1, 1, 0.5, {-5.0f, -45.0f, 325.0f, 285.0f}},
        {"at the tick's start", 0x2, 1, 0, 0.0, kUntouched},
        {"the wipe function did not run last tick", 0x1, 1, 0, 0.5, kUntouched},
        {"no wipe running", 0x2, 0, 0, 0.5, kUntouched},
    };
    const GuestMemory m = mem();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m.set_s16(kRunning, c.running);
        m.set_s16(kLength, 10);
        m.set_u16(kCounter, 4);
        m.set_s16(kKind, c.kind);
        for (std::size_t i = 0; i < 4; ++i) {
            m.set_f32(kEdges[i], kUntouched[i]);
        }
        activate(c.mask);
        open(c.f);
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(std::bit_cast<std::uint32_t>(m.f32(kEdges[i])), std::bit_cast<std::uint32_t>(c.edges[i])) << i;
        }
        EXPECT_EQ(m.u16(kCounter), 4u);
        close();
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(std::bit_cast<std::uint32_t>(m.f32(kEdges[i])), std::bit_cast<std::uint32_t>(kUntouched[i])) << i;
        }
    }
}

// The charge gauge's fill-rectangle word: bits 12-23 are the bar's right edge in quarter pixels.
constexpr std::uint32_t kGaugeWord = 0xF6ABCDEF;
constexpr std::uint32_t kCharge = 0x8021D698;
constexpr std::uint32_t kHeldButtons = 0x8021D644;
constexpr std::uint32_t kCurrentItem = 0x801B36E0;
constexpr std::uint32_t kItemTriggers = 0x801FA5D9;  // a byte per 12-byte item entry

class HudGauge : public UiScene {
protected:
    void SetUp() override {
        UiScene::SetUp();
        charge(25, 0x4000, 7);
        mem().set_u8(kItemTriggers + 12 * 7, 2);
    }
    void TearDown() override {
        velm::native_preview::native_gameplay_preview_flush_shadows(nullptr);
        velm::native_input::native_input_end_capture();
        UiScene::TearDown();
    }
    void charge(std::int32_t amount, std::uint16_t held, std::uint32_t item) const {
        mem().set_s32(kCharge, amount);
        mem().set_u16(kHeldButtons, held);
        mem().set_u32(kCurrentItem, item);
    }
    static std::uint32_t with_edge(std::uint32_t quarter_pixels) { return 0xF6000DEF | (quarter_pixels << 12); }
    std::uint32_t hook() {
        ctx_.r[reg::a0] = guest_sext32(kGaugeWord);
        ::velm_native_hud_gauge_edge(rdram(), &ctx_);
        return static_cast<std::uint32_t>(ctx_.r[reg::a0]);
    }
};

TEST_F(HudGauge, TheRightEdgeStandsAtTheChargePlusTheTicksFraction) {
    struct Case {
        const char* name;
        std::int32_t charge;
        double p;
        std::uint32_t edge;  // (min(a + p, 50) x 66 / 50 + 187) x 4, truncated, by hand
    };
    const Case cases[] = {
        {"halfway into the tick", 25, 0.5, 882},    // 220.66 x 4 = 882.64
        {"a quarter before full", 49, 0.75, 1010},  // 252.67 x 4 = 1010.68
        {"a fraction past one counts as one", 49, 2.0, 1012},
        {"a fraction below zero counts as zero", 1, -0.5, 753},  // 188.32 x 4 = 753.28
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        charge(c.charge, 0x4000, 7);
        EXPECT_EQ(native_ui_hud_gauge_word(mem(), kGaugeWord, c.p), with_edge(c.edge));
    }
}

TEST_F(HudGauge, OnlyAChargingItemWithBHeldAndAChargeUnderFullMovesTheEdge) {
    mem().set_u8(kItemTriggers + 12 * 8, 1);
    mem().set_u8(kItemTriggers + 12 * 32, 2);  // past the table: never read as an item's entry
    struct Case {
        const char* name;
        std::int32_t charge;
        std::uint16_t held;
        std::uint32_t item;
    };
    const Case cases[] = {
        {"no charge", 0, 0x4000, 7},
        {"a full charge", 50, 0x4000, 7},
        {"B released", 25, 0x8000, 7},
        {"an item that does not charge", 25, 0x4000, 8},
        {"an item past the table", 25, 0x4000, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        charge(c.charge, c.held, c.item);
        EXPECT_EQ(native_ui_hud_gauge_word(mem(), kGaugeWord, 0.5), std::nullopt);
    }
}

TEST_F(HudGauge, TheHookMovesTheEdgeOnlyInAWorldFrameWhileThePreviewTellsTheFraction) {
    load_world();
    run_scene(0x801BB730, 0x801BB848);
    activate(0x1);
    open(0.5);
    EXPECT_EQ(hook(), kGaugeWord) << "without a preview timeline";
    velm::native_preview::native_gameplay_preview_begin(rdram(), kSourceTime, 3);
    // A timeline that has not moved: p = 0, 25 x 66 / 50 + 187 = 220.
    EXPECT_EQ(hook(), with_edge(880));
    mem().set_s32(0x8021D484, 1);  // an in-world screen is up
    EXPECT_EQ(hook(), kGaugeWord);
    mem().set_s32(0x8021D484, 0);
    close();
    EXPECT_EQ(hook(), kGaugeWord) << "outside a frame";
}

}  // namespace ui_scene_test
