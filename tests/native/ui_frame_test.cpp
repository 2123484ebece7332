// The native UI frame on the boot screen's scene: the fraction of the tick, the undo log, the draw
// states that make every native frame of one tick draw with the first frame's data, and the value
// hooks of the game's menu maths.
#include "native/ui_frame.h"
#include "native_session_fixture.h"
#include "throws_message.h"

#include <bit>
#include <functional>
#include <string>

namespace ui_frame_test {

using namespace native_session_test;

constexpr std::uint32_t kBootUpdate = 0x801C0088;
constexpr std::uint32_t kBootDraw = 0x801C012C;
// The message window's drawing function and the three pieces of data it advances.
constexpr std::uint32_t kMessageDraw = 0x801B7DCC;
constexpr std::uint32_t kMessageData = 0x801B8D38;  // 12 bytes
constexpr std::uint32_t kMessageWordA = 0x801B8D08;
constexpr std::uint32_t kMessageWordB = 0x801B8D88;
// Screen A's drawing advances two single bytes.
constexpr std::uint32_t kScreenADraw = 0x801F0CB8;
constexpr std::uint32_t kScreenAByte = 0x8021BFCB;
constexpr std::int64_t kSourceTime = 2'000'000'000;
constexpr std::int64_t kTick = 50'000'000;  // three video fields

class UiFrame : public NativeSessionFixture {
protected:
    void SetUp() override {
        NativeSessionFixture::SetUp();
        install_ui_source_hooks();
        install_ui_frame_hooks();
        ram_.clear(0x801A44F0, 20 * 8);
        run_slot(0, 0, kBootUpdate);
        run_slot(1, 1, kBootDraw);
        native_ui_activate(rdram(), kSourceTime, 3);
    }
    void TearDown() override {
        velm::native_session::native_ui_frame_end(rdram(), &ctx_);
        velm::native_session::native_ui_frame_reset();
        NativeSessionFixture::TearDown();
    }
    void run_slot(std::uint32_t slot, std::uint32_t group, std::uint32_t entry) const {
        mem().set_u32(0x801A44F0 + 20 * slot, 2);
        mem().set_u32(0x801A44FC + 20 * slot, group);
        mem().set_u32(0x801A4500 + 20 * slot, entry);
    }
    void open(std::int64_t time) { ::native_ui_frame_begin(rdram(), &ctx_, time, 0); }
    void close() { ::native_ui_frame_end(rdram(), &ctx_); }
    const NativeUiFrame& frame() const { return velm::native_session::native_ui_frame(); }
    // One call of the message drawing as the game makes it: it draws with its data's word and
    // advances it.
    std::uint32_t draw_message() {
        ::velm_native_ui_draw_boundary(rdram(), &ctx_, kMessageDraw, 0);
        const std::uint32_t drawn = mem().u32(kMessageData + 4);
        mem().set_u32(kMessageData + 4, drawn + 1);
        mem().set_u32(kMessageWordA, mem().u32(kMessageWordA) + 0x100);
        ::velm_native_ui_draw_boundary(rdram(), &ctx_, kMessageDraw, 1);
        return drawn;
    }
};

TEST_F(UiFrame, TheFractionIsTheElapsedPartOfTheTick) {
    struct Case {
        const char* name;
        std::uint32_t divider;
        std::int64_t time;
        double fraction;
    };
    const Case cases[] = {
        {"before the source time", 3, kSourceTime - 1'000'000, 0.0},
        {"half a 20 Hz tick", 3, kSourceTime + kTick / 2, 0.5},
        {"25 ms of a 30 Hz tick", 2, kSourceTime + kTick / 2, 0.75},
        {"beyond the tick", 3, kSourceTime + kTick + 1, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        native_ui_activate(rdram(), kSourceTime, c.divider);
        open(c.time);
        EXPECT_TRUE(frame().in_frame);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(frame().fraction), std::bit_cast<std::uint64_t>(c.fraction));
        close();
    }
}

TEST_F(UiFrame, LoggedWordsAreRestoredNewestFirstEvenWhenWrittenTwice) {
    mem().set_u32(0x801C6370, 0x11111111);
    mem().set_u32(0x801C6380, 0x22222222);
    open(kSourceTime + kTick / 2);
    velm::native_session::native_ui_write_word(rdram(), 0x801C6370, 0xAAAA0001);
    velm::native_session::native_ui_write_word(rdram(), 0x801C6380, 0xBBBB0002);
    velm::native_session::native_ui_write_word(rdram(), 0x801C6370, 0xAAAA0003);
    EXPECT_EQ(mem().u32(0x801C6370), 0xAAAA0003u);
    close();
    EXPECT_EQ(mem().u32(0x801C6370), 0x11111111u);
    EXPECT_EQ(mem().u32(0x801C6380), 0x22222222u);
    EXPECT_TRUE(frame().undo.empty());
    EXPECT_FALSE(frame().in_frame);
}

TEST_F(UiFrame, LaterFramesOfATickDrawWithTheFirstFramesDataAndLeaveTheLiveDataAsItWas) {
    mem().set_u32(kMessageData + 4, 40);
    mem().set_u32(kMessageWordA, 0x7000);
    mem().set_u32(kMessageWordB, 0x5151);
    // The first frame of the tick draws with the live data and lets the drawing advance it.
    open(kSourceTime + kTick / 4);
    EXPECT_EQ(draw_message(), 40u);
    EXPECT_EQ(draw_message(), 41u);
    close();
    EXPECT_EQ(mem().u32(kMessageData + 4), 42u);
    EXPECT_EQ(mem().u32(kMessageWordA), 0x7200u);
    // Later frames of the same tick see each call's data as the first frame had it.
    for (const std::int64_t time : {kSourceTime + kTick / 2, kSourceTime + kTick * 3 / 4}) {
        open(time);
        EXPECT_EQ(draw_message(), 40u);
        EXPECT_EQ(mem().u32(kMessageWordA), 0x7200u);  // put back as each draw ends
        EXPECT_EQ(draw_message(), 41u);
        close();
        EXPECT_EQ(mem().u32(kMessageData + 4), 42u);
        EXPECT_EQ(mem().u32(kMessageWordA), 0x7200u);
        EXPECT_EQ(mem().u32(kMessageWordB), 0x5151u);
    }
    // A Source update starts a new tick: its first frame records again from the live data.
    native_ui_source_publish(rdram(), kSourceTime + kTick);
    open(kSourceTime + kTick + kTick / 4);
    EXPECT_EQ(draw_message(), 42u);
    close();
    open(kSourceTime + kTick + kTick / 2);
    EXPECT_EQ(draw_message(), 42u);
    close();
    EXPECT_EQ(mem().u32(kMessageData + 4), 43u);
}

TEST_F(UiFrame, ASingleByteOfDrawDataIsReplayedWithoutTouchingItsNeighbours) {
    const std::uint32_t word = kScreenAByte & ~3u;
    mem().set_u32(word, 0x10203040);
    mem().set_u8(kScreenAByte, 7);
    const auto draw = [&] {
        ::velm_native_ui_draw_boundary(rdram(), &ctx_, kScreenADraw, 0);
        const std::uint8_t drawn = mem().u8(kScreenAByte);
        mem().set_u8(kScreenAByte, static_cast<std::uint8_t>(drawn + 1));
        ::velm_native_ui_draw_boundary(rdram(), &ctx_, kScreenADraw, 1);
        return drawn;
    };
    open(kSourceTime);
    EXPECT_EQ(draw(), 7);
    close();
    mem().set_u8(word, 0x55);  // a neighbour the game changes meanwhile
    open(kSourceTime + kTick / 2);
    EXPECT_EQ(draw(), 7);
    close();
    EXPECT_EQ(mem().u8(kScreenAByte), 8);
    EXPECT_EQ(mem().u8(word), 0x55);
    EXPECT_EQ(mem().u8(word + 1), 0x20);
    EXPECT_EQ(mem().u8(word + 2), 0x30);
}

TEST_F(UiFrame, MisusedFramesAndDrawingAreRefused) {
    struct Case {
        const char* name;
        std::function<void()> misuse;
        const char* message;
    };
    const Case cases[] = {
        {"end without begin", [&] { velm::native_session::native_ui_frame_end(rdram(), &ctx_); }, nullptr},
        {"begin twice",
         [&] {
             open(kSourceTime);
             velm::native_session::native_ui_frame_begin(rdram(), &ctx_, kSourceTime, 0);
         },
         "Nested UI frame"},
        {"reset inside a frame",
         [&] {
             open(kSourceTime);
             velm::native_session::native_ui_frame_reset();
         },
         "UI reset during frame"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.message == nullptr) {
            EXPECT_NO_THROW(c.misuse());
        } else {
            EXPECT_THROW_MESSAGE(c.misuse(), std::logic_error, c.message);
        }
        close();
    }
}

TEST_F(UiFrame, DrawBoundariesMustPair) {
    using velm::native_session::velm_native_ui_draw_boundary;
    open(kSourceTime);
    EXPECT_THROW_MESSAGE(velm_native_ui_draw_boundary(rdram(), &ctx_, kMessageDraw, 1), std::logic_error,
                         "Unbalanced UI drawing");
    velm_native_ui_draw_boundary(rdram(), &ctx_, kMessageDraw, 0);
    EXPECT_THROW_MESSAGE(velm_native_ui_draw_boundary(rdram(), &ctx_, kMessageDraw, 0), std::logic_error,
                         "Nested UI drawing");
}

TEST_F(UiFrame, TheMessageIndicatorsSoundPlaysOnlyOnATicksFirstFrame) {
    EXPECT_TRUE(velm_native_ui_sound_gate(0x801B63B8));
    open(kSourceTime);
    EXPECT_TRUE(velm_native_ui_sound_gate(0x801B63B8));
    close();
    open(kSourceTime + kTick / 2);
    EXPECT_FALSE(velm_native_ui_sound_gate(0x801B63B8));
    EXPECT_TRUE(velm_native_ui_sound_gate(0x801B7DCC));
    close();
    EXPECT_TRUE(velm_native_ui_sound_gate(0x801B63B8));
}

TEST_F(UiFrame, ASceneThatChangedKindSinceActivationGetsNoFrame) {
    run_slot(0, 0, 0x801C0BBC);  // the title screen's update
    run_slot(1, 1, 0x801C0C88);
    open(kSourceTime);
    EXPECT_FALSE(frame().in_frame);
    native_ui_activate(rdram(), kSourceTime, 3);
    open(kSourceTime);
    EXPECT_TRUE(frame().in_frame);
}

TEST_F(UiFrame, PublishedIncrementsFollowTheFractionInsideTheMenuMaths) {
    // Outside the maths every hook gives the game's own value.
    EXPECT_EQ(velm_native_ui_publish_increment(10.0f, 4.0f, 0x801C6488), 14.0f);
    EXPECT_EQ(velm_native_ui_frame_increment(3.0f, 0x801C6488), 3.0f);
    EXPECT_FALSE(velm_native_ui_frame_active());

    open(kSourceTime + kTick / 2);  // f = 0.5
    {
        velm::native_session::NativeUiEquations equations;
        EXPECT_TRUE(velm_native_ui_frame_active());
        // s = 14, d = 4: new = 0.5 x 4 + 10 = 12, out = 4 x 0.5 x 0.5 x 1.5 + 10 x 0.5 = 6.5.
        EXPECT_EQ(velm_native_ui_publish_increment(10.0f, 4.0f, 0x801C6490), 12.0f);
        EXPECT_EQ(velm_native_ui_frame_increment(12.0f, 0x801C6490), 6.5f);
        // Another key or another value is scaled by f.
        EXPECT_EQ(velm_native_ui_frame_increment(12.0f, 0x801C6494), 6.0f);
        EXPECT_EQ(velm_native_ui_frame_increment(13.0f, 0x801C6490), 6.5f);
        EXPECT_EQ(velm_native_ui_scale_float(3.0f), 1.5f);
        EXPECT_EQ(velm_native_ui_scale_double(5.0), 2.5);
        EXPECT_EQ(velm_native_ui_lagged_double(5.0, 3.0), 3.5);
    }
    EXPECT_FALSE(velm_native_ui_frame_active());
    EXPECT_TRUE(frame().published.empty());
    close();

    open(kSourceTime + kTick * 2);  // f = 1
    velm::native_session::NativeUiEquations equations;
    struct Case {
        std::uint32_t key;
        float value;
        float increment;
        float expected;
    };
    const Case cases[] = {
        {0x801C6488 + 28, 28.0f, 5.0f, 30.0f},       // an item's +28 word is capped at 30
        {0x801C6488 + 52 + 28, 29.5f, 1.0f, 30.0f},  // so is the next item's
        {0x801C6488 + 24, 28.0f, 5.0f, 33.0f},       // another word is not
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(velm_native_ui_publish_increment(c.value, c.increment, c.key), c.expected);
        EXPECT_EQ(velm_native_ui_frame_increment(c.expected, c.key), c.expected);
    }
}

}  // namespace ui_frame_test
