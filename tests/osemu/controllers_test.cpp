// The controller layer: stick mapping into the octagon, port status, reads and the pak probe,
// answered from the application's input callbacks.
#include "osemu/controllers.h"
#include "osemu/callbacks.h"
#include "test_support/guest_ram.h"

#include <gtest/gtest.h>

#include <map>

namespace {

constexpr std::uint32_t kStatusArray = 0x80300000;
constexpr std::uint32_t kPak = 0x80300100;

struct FakePort {
    std::uint64_t device_info = 0;
    bool answers = false;
    std::uint16_t buttons = 0;
    float x = 0.0f;
    float y = 0.0f;
};

constexpr std::uint64_t kController = 1;
constexpr std::uint64_t kControllerWithRumble = 1 | (1ull << 32);
constexpr std::uint64_t kControllerWithOtherPak = 1 | (2ull << 32);

class ControllerLayer : public ::testing::Test {
protected:
    void install() {
        osemu::InputCallbacks input;
        input.poll = [this] { ++polls_; };
        input.get_input = [this](int port, std::uint16_t* buttons, float* x, float* y) {
            const FakePort& p = ports_[port];
            if (!p.answers)
                return false;
            *buttons = p.buttons;
            *x = p.x;
            *y = p.y;
            return true;
        };
        input.device_info = [this](int port) { return ports_[port].device_info; };
        osemu::install_callback_groups({}, {}, {}, input, {}, {}, {}, {});
    }
    // The callbacks read this fixture's ports: they go with it.
    void TearDown() override { osemu::install_callback_groups({}, {}, {}, {}, {}, {}, {}, {}); }
    std::uint16_t status_type(int port) const { return ram_.mem().u16(kStatusArray + 4 * port); }
    std::uint8_t status_status(int port) const { return ram_.mem().u8(kStatusArray + 4 * port + 2); }
    std::uint8_t status_error(int port) const { return ram_.mem().u8(kStatusArray + 4 * port + 3); }

    test_support::GuestRam ram_;
    std::map<int, FakePort> ports_;
    int polls_ = 0;
};

TEST(MapStick, StaysInsideTheConsolesOctagon) {
    struct Case {
        float x, y;
        int sx, sy;
    };
    const Case cases[] = {
        {0.0f, 1.0f, 0, 82},   {1.0f, 1.0f, 69, 69},   {0.5f, 0.0f, 41, 0},      {2.0f, 0.0f, 82, 0},
        {-1.0f, 0.0f, -82, 0}, {0.0f, -1.0f, 0, -82},  {-1.0f, -1.0f, -69, -69}, {0.0f, 0.0f, 0, 0},
        {5.0f, 5.0f, 69, 69},  {1.0f, -1.0f, 69, -69},
    };
    for (const Case& c : cases) {
        const auto stick = osemu::map_stick(c.x, c.y);
        EXPECT_EQ(stick.x, c.sx) << c.x << "," << c.y;
        EXPECT_EQ(stick.y, c.sy) << c.x << "," << c.y;
    }
}

TEST_F(ControllerLayer, InitAndQueryReportPortsDevicesAndPaks) {
    ports_[0].device_info = kController;
    ports_[1].device_info = kControllerWithRumble;
    ports_[3].device_info = 2;  // some other device kind
    install();
    std::uint8_t mask = 0xFF;
    EXPECT_EQ(osemu::controller_init(ram_.rdram(), 0, &mask, kStatusArray), 0);
    EXPECT_EQ(mask, 0b1011);
    EXPECT_EQ(status_type(0), 5);
    EXPECT_EQ(status_status(0), 0);
    EXPECT_EQ(status_status(1), 1);
    EXPECT_EQ(status_error(2), osemu::kControllerErrorNoResponse);
    EXPECT_EQ(status_type(3), 0);
    EXPECT_EQ(status_error(3), 0);

    struct Count {
        std::uint32_t requested;
        std::uint8_t used;
    };
    for (const Count c : {Count{7, 4}, Count{0x102, 2}, Count{2, 2}}) {
        osemu::controller_set_channels(c.requested);
        EXPECT_EQ(osemu::controller_channels(), c.used) << c.requested;
    }
    // Ports above the count read as zeros, not as absent.
    ram_.write_words(kStatusArray, {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF});
    osemu::controller_query(ram_.rdram(), kStatusArray);
    EXPECT_EQ(status_type(1), 5);
    EXPECT_EQ(ram_.mem().u32(kStatusArray + 8), 0u);
    EXPECT_EQ(ram_.mem().u32(kStatusArray + 12), 0u);
}

TEST_F(ControllerLayer, ReadMapsSticksAndMarksSilentPorts) {
    ports_[0] = {kController, true, 0x8001, 1.0f, 1.0f};
    ports_[1] = {kController, false};
    install();
    std::array<osemu::PadData, 4> pads{};
    pads[3].buttons = 0x1234;
    osemu::controller_set_channels(3);
    osemu::controller_read(pads);
    EXPECT_EQ(pads[0].buttons, 0x8001);
    EXPECT_EQ(pads[0].stick_x, 69);
    EXPECT_EQ(pads[0].stick_y, 69);
    EXPECT_EQ(pads[0].error, 0);
    EXPECT_EQ(pads[1].error, osemu::kControllerErrorNoResponse);
    EXPECT_EQ(pads[2].error, osemu::kControllerErrorNoResponse);
    EXPECT_EQ(pads[3].buttons, 0x1234);  // above the channel count: untouched
}

TEST_F(ControllerLayer, StartReadPollsAndStampsTheInputTime) {
    install();
    const auto before = osemu::Clock::now();
    EXPECT_EQ(osemu::controller_start_read(ram_.rdram(), 0), 0);
    EXPECT_EQ(polls_, 1);
    EXPECT_GE(osemu::last_input_time(), before);
}

TEST_F(ControllerLayer, PakProbeTellsRumbleFromOtherPaksAndMissingPorts) {
    ports_[0].device_info = kControllerWithRumble;
    ports_[1].device_info = kController;
    ports_[2].device_info = kControllerWithOtherPak;
    install();
    struct Case {
        int port;
        std::int32_t result;
        std::uint32_t status_word;
    };
    for (const Case c : {Case{0, osemu::kPakOk, 8}, Case{1, osemu::kPakNoPak, 0}, Case{2, osemu::kPakDeviceError, 0},
                         Case{3, osemu::kPakNoController, 0}}) {
        ram_.write_words(kPak, {0xFFFFFFFF});
        EXPECT_EQ(osemu::controller_pak_probe(ram_.rdram(), 0x80301000, kPak, c.port), c.result) << c.port;
        EXPECT_EQ(ram_.mem().u32(kPak), c.status_word);
        EXPECT_EQ(ram_.mem().u32(kPak + 4), 0x80301000u);
        EXPECT_EQ(ram_.mem().s32(kPak + 8), c.port);
        EXPECT_EQ(ram_.mem().u8(kPak + 101), 0xFF);
    }
}

TEST(ControllerLayerWithoutCallbacks, EveryPortIsAbsent) {
    test_support::GuestRam ram;
    std::uint8_t mask = 0xFF;
    osemu::controller_init(ram.rdram(), 0, &mask, kStatusArray);
    EXPECT_EQ(mask, 0);
    EXPECT_EQ(ram.mem().u8(kStatusArray + 3), osemu::kControllerErrorNoResponse);
    EXPECT_EQ(osemu::controller_pak_probe(ram.rdram(), 0, kPak, 0), osemu::kPakNoController);
}

}  // namespace
