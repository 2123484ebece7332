// The renderer's user configuration: its defaults, ranges and JSON form.

#include <gtest/gtest.h>

#include "prism/configuration.h"

#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <sstream>
#include <string>

namespace prism_test {
namespace {

using Config = Prism::UserConfiguration;

// The document the defaults make, written out by hand: keys in byte order, enumerations by name,
// 16/9 as the single-precision value 0x1.c71c72p+0 widened.
constexpr const char* kDefaultDocument = R"({
    "configuration": {
        "antialiasing": "None",
        "aspectRatio": "Original",
        "aspectTarget": 1.7777777910232544,
        "developerMode": false,
        "displayBuffering": 0,
        "downsampleMultiplier": 1,
        "extAspectRatio": "Original",
        "extAspectTarget": 1.7777777910232544,
        "filtering": "AntiAliasedPixelScaling",
        "graphicsAPI": "Automatic",
        "hardwareResolve": "Automatic",
        "idleWorkActive": true,
        "internalColorFormat": "Automatic",
        "refreshRate": "Original",
        "refreshRateTarget": 60,
        "resolution": "WindowIntegerScale",
        "resolutionMultiplier": 2.0,
        "threePointFiltering": true,
        "upscale2D": "ScaledOnly"
    }
}
)";

std::string written(const Config& config) {
    std::ostringstream out;
    EXPECT_TRUE(config.write(out));
    return out.str();
}

// Reads a document whose "configuration" member is `members`.
bool readMembers(Config& config, const std::string& members) {
    std::istringstream in("{\"configuration\": {" + members + "}}");
    return config.read(in);
}

// Every field differs from its default and from the other fields of its type.
Config distinctConfiguration() {
    Config config;
    config.graphicsAPI = Config::GraphicsAPI::D3D12;
    config.resolution = Config::Resolution::Manual;
    config.displayBuffering = Config::DisplayBuffering::Triple;
    config.antialiasing = Config::Antialiasing::MSAA8X;
    config.resolutionMultiplier = 0.1 + 0.2;  // 0.30000000000000004, a double with no short form
    config.downsampleMultiplier = 3;
    config.filtering = Config::Filtering::Linear;
    config.aspectRatio = Config::AspectRatio::Manual;
    config.aspectTarget = 7.0 / 3.0;
    config.extAspectRatio = Config::AspectRatio::Expand;
    config.extAspectTarget = 1.0 / 3.0 + 2.0;
    config.upscale2D = Config::Upscale2D::All;
    config.threePointFiltering = false;
    config.refreshRate = Config::RefreshRate::Display;
    config.refreshRateTarget = 144;
    config.internalColorFormat = Config::InternalColorFormat::High;
    config.hardwareResolve = Config::HardwareResolve::Disabled;
    config.idleWorkActive = false;
    config.developerMode = true;
    config.texturePacks = {"packs/first", "/games/second.zip"};
    config.textureDumpFolder = "dumps";
    return config;
}

void expectSameBits(double actual, double expected) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(actual), std::bit_cast<std::uint64_t>(expected)) << actual;
}

TEST(UserConfigurationTest, DefaultsWriteTheDocumentOfTheTable) {
    const Config defaults;
    expectSameBits(defaults.aspectTarget, 0x1.c71c72p+0);
    EXPECT_EQ(written(defaults), kDefaultDocument);

    Config changed = distinctConfiguration();
    changed.setDefaults();
    EXPECT_EQ(changed, defaults);
}

TEST(UserConfigurationTest, EveryValueReadsBackUnchanged) {
    const Config original = distinctConfiguration();
    Config reread;
    std::istringstream in(written(original));
    ASSERT_TRUE(reread.read(in));
    EXPECT_EQ(reread, original);
    expectSameBits(reread.resolutionMultiplier, original.resolutionMultiplier);
    expectSameBits(reread.aspectTarget, original.aspectTarget);
    expectSameBits(reread.extAspectTarget, original.extAspectTarget);
}

TEST(UserConfigurationTest, EveryEnumerationNameReadsAsItsValue) {
    struct Case {
        const char* member;
        std::function<bool(const Config&)> holds;
    };
    const Case cases[] = {
        {R"("graphicsAPI": "D3D12")", [](const Config& c) { return c.graphicsAPI == Config::GraphicsAPI::D3D12; }},
        {R"("graphicsAPI": "Vulkan")", [](const Config& c) { return c.graphicsAPI == Config::GraphicsAPI::Vulkan; }},
        {R"("graphicsAPI": "Metal")", [](const Config& c) { return c.graphicsAPI == Config::GraphicsAPI::Metal; }},
        {R"("resolution": "Original")", [](const Config& c) { return c.resolution == Config::Resolution::Original; }},
        {R"("resolution": "Manual")", [](const Config& c) { return c.resolution == Config::Resolution::Manual; }},
        {R"("antialiasing": "MSAA2X")", [](const Config& c) { return c.antialiasing == Config::Antialiasing::MSAA2X; }},
        {R"("antialiasing": "MSAA4X")", [](const Config& c) { return c.antialiasing == Config::Antialiasing::MSAA4X; }},
        {R"("filtering": "Nearest")", [](const Config& c) { return c.filtering == Config::Filtering::Nearest; }},
        {R"("filtering": "Linear")", [](const Config& c) { return c.filtering == Config::Filtering::Linear; }},
        {R"("aspectRatio": "Expand")", [](const Config& c) { return c.aspectRatio == Config::AspectRatio::Expand; }},
        {R"("extAspectRatio": "Manual")",
         [](const Config& c) { return c.extAspectRatio == Config::AspectRatio::Manual; }},
        {R"("upscale2D": "Original")", [](const Config& c) { return c.upscale2D == Config::Upscale2D::Original; }},
        {R"("upscale2D": "All")", [](const Config& c) { return c.upscale2D == Config::Upscale2D::All; }},
        {R"("refreshRate": "Display")", [](const Config& c) { return c.refreshRate == Config::RefreshRate::Display; }},
        {R"("refreshRate": "Manual")", [](const Config& c) { return c.refreshRate == Config::RefreshRate::Manual; }},
        {R"("internalColorFormat": "Standard")",
         [](const Config& c) { return c.internalColorFormat == Config::InternalColorFormat::Standard; }},
        {R"("internalColorFormat": "High")",
         [](const Config& c) { return c.internalColorFormat == Config::InternalColorFormat::High; }},
        {R"("hardwareResolve": "Disabled")",
         [](const Config& c) { return c.hardwareResolve == Config::HardwareResolve::Disabled; }},
        {R"("hardwareResolve": "Enabled")",
         [](const Config& c) { return c.hardwareResolve == Config::HardwareResolve::Enabled; }},
    };
    for (const Case& c : cases) {
        Config config;
        ASSERT_TRUE(readMembers(config, c.member)) << c.member;
        EXPECT_TRUE(c.holds(config)) << c.member;
    }
}

// Names are matched exactly; anything else is the first value of the list, not the default.
TEST(UserConfigurationTest, UnmatchedEnumerationValuesReadAsTheFirstOfTheList) {
    struct Case {
        const char* member;
        std::function<void(Config&)> expect;
    };
    const Case cases[] = {
        {R"("antialiasing": "msaa4x")", [](Config& c) { c.antialiasing = Config::Antialiasing::None; }},
        {R"("antialiasing": 2)", [](Config& c) { c.antialiasing = Config::Antialiasing::None; }},
        {R"("graphicsAPI": "vulkan")", [](Config& c) { c.graphicsAPI = Config::GraphicsAPI::D3D12; }},
        {R"("filtering": true)", [](Config& c) { c.filtering = Config::Filtering::Nearest; }},
        {R"("upscale2D": ["All"])", [](Config& c) { c.upscale2D = Config::Upscale2D::Original; }},
        {R"("resolution": null)", [](Config& c) { c.resolution = Config::Resolution::Original; }},
        {R"("internalColorFormat": {"High": 1})",
         [](Config& c) { c.internalColorFormat = Config::InternalColorFormat::Standard; }},
    };
    for (const Case& c : cases) {
        Config config;
        ASSERT_TRUE(readMembers(config, c.member)) << c.member;
        Config expected;
        c.expect(expected);
        EXPECT_EQ(config, expected) << c.member;
    }
}

TEST(UserConfigurationTest, NumbersAreBroughtIntoTheirRanges) {
    struct Case {
        const char* member;
        std::function<void(Config&)> expect;
    };
    constexpr double kSmallestAspect = 0x1.99999ap-4;  // 0.1f widened: 0.10000000149011612
    const Case cases[] = {
        {R"("resolutionMultiplier": 64)", [](Config& c) { c.resolutionMultiplier = 32.0; }},
        {R"("resolutionMultiplier": -0.5)", [](Config& c) { c.resolutionMultiplier = 0.0; }},
        {R"("resolutionMultiplier": 5.25)", [](Config& c) { c.resolutionMultiplier = 5.25; }},
        {R"("downsampleMultiplier": 0)", [](Config& c) { c.downsampleMultiplier = 1; }},
        {R"("downsampleMultiplier": 33)", [](Config& c) { c.downsampleMultiplier = 32; }},
        {R"("downsampleMultiplier": 2.7)", [](Config& c) { c.downsampleMultiplier = 2; }},
        {R"("refreshRateTarget": 5000)", [](Config& c) { c.refreshRateTarget = 1000; }},
        {R"("refreshRateTarget": 9.99)", [](Config& c) { c.refreshRateTarget = 10; }},
        {R"("refreshRateTarget": 143.9)", [](Config& c) { c.refreshRateTarget = 143; }},
        {R"("refreshRateTarget": -143.9)", [](Config& c) { c.refreshRateTarget = 10; }},
        // Far beyond 32 bits: saturated before the range check, never wrapped into it.
        {R"("refreshRateTarget": 4294967356)", [](Config& c) { c.refreshRateTarget = 1000; }},
        {R"("refreshRateTarget": 1e300)", [](Config& c) { c.refreshRateTarget = 1000; }},
        {R"("downsampleMultiplier": -4294967295)", [](Config& c) { c.downsampleMultiplier = 1; }},
        {R"("aspectTarget": 0)", [=](Config& c) { c.aspectTarget = kSmallestAspect; }},
        {R"("extAspectTarget": 250)", [](Config& c) { c.extAspectTarget = 100.0; }},
        {R"("displayBuffering": 1.9)", [](Config& c) { c.displayBuffering = Config::DisplayBuffering::Triple; }},
        {R"("displayBuffering": 7)", [](Config& c) { c.displayBuffering = Config::DisplayBuffering::Triple; }},
        {R"("displayBuffering": -3)", [](Config& c) { c.displayBuffering = Config::DisplayBuffering::Double; }},
        {R"("graphicsAPI": "Metal")", [](Config& c) { c.graphicsAPI = Config::GraphicsAPI::Automatic; }},
    };
    for (const Case& c : cases) {
        Config config;
        ASSERT_TRUE(readMembers(config, c.member)) << c.member;
        config.validate();
        Config expected;
        c.expect(expected);
        EXPECT_EQ(config, expected) << c.member;
        expectSameBits(config.aspectTarget, expected.aspectTarget);
    }
}

TEST(UserConfigurationTest, ValuesSetInMemoryAreBroughtIntoTheirRangesToo) {
    Config config = distinctConfiguration();
    config.antialiasing = static_cast<Config::Antialiasing>(9);
    config.hardwareResolve = static_cast<Config::HardwareResolve>(3);
    config.resolutionMultiplier = std::numeric_limits<double>::quiet_NaN();
    config.aspectTarget = -std::numeric_limits<double>::infinity();
    config.validate();

    Config expected = distinctConfiguration();
    expected.antialiasing = Config::Antialiasing::MSAA8X;
    expected.hardwareResolve = Config::HardwareResolve::Automatic;
    expected.resolutionMultiplier = 2.0;
    expected.aspectTarget = 0x1.99999ap-4;
    EXPECT_EQ(config, expected);
}

TEST(UserConfigurationTest, AValueOfTheWrongTypeFailsTheWholeRead) {
    const char* documents[] = {
        R"({"configuration": {"developerMode": 1, "refreshRateTarget": 120}})",
        R"({"configuration": {"refreshRateTarget": 120, "threePointFiltering": "false"}})",
        R"({"configuration": {"resolutionMultiplier": "4"}})",
        R"({"configuration": {"refreshRateTarget": null}})",
        R"({"configuration": {"displayBuffering": "Triple"}})",
        R"({"configuration": {"aspectTarget": [1.5]}})",
        R"({"configuration": {"texturePacks": "packs/one"}})",
        R"({"configuration": {"texturePacks": ["packs/one", 2]}})",
        R"({"configuration": {"textureDumpFolder": ["dumps"]}})",
        R"({"configuration": 5})",
        R"([{"configuration": {}}])",
        "",
        R"({"configuration": {"refreshRateTarget": 120,})",
        R"({"configuration": {"x": [[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]}})",
    };
    for (const char* document : documents) {
        Config config = distinctConfiguration();
        std::istringstream in(document);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(config.read(in)) << document;
        const std::string message = testing::internal::GetCapturedStderr();
        EXPECT_EQ(message.rfind("JSON parsing error: ", 0), 0u) << document << " printed " << message;
        EXPECT_EQ(config, Config{}) << document;
    }
}

TEST(UserConfigurationTest, AnOversizedStreamIsRefusedUnread) {
    std::string document = R"({"configuration": {"refreshRateTarget": 120}, "padding": ")";
    document.append(64 * 1024, 'x');
    document += "\"}";
    Config config;
    std::istringstream in(document);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(config.read(in));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("larger than"), std::string::npos);
    EXPECT_EQ(config, Config{});
}

TEST(UserConfigurationTest, MissingMembersKeepTheirDefaults) {
    Config config = distinctConfiguration();
    std::istringstream noConfiguration(R"({"other": {"developerMode": true}})");
    EXPECT_TRUE(config.read(noConfiguration));
    EXPECT_EQ(config, Config{});

    config = distinctConfiguration();
    ASSERT_TRUE(readMembers(config, R"("refreshRateTarget": 240, "unknown": "kept out")"));
    Config expected;
    expected.refreshRateTarget = 240;
    EXPECT_EQ(config, expected);
}

TEST(UserConfigurationTest, StreamFailuresAreReported) {
    Config config = distinctConfiguration();
    std::ostringstream broken;
    broken.setstate(std::ios::badbit);
    EXPECT_FALSE(config.write(broken));

    std::istringstream unreadable(R"({"configuration": {"refreshRateTarget": 240}})");
    unreadable.setstate(std::ios::badbit);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(config.read(unreadable));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(config, Config{});
}

TEST(UserConfigurationTest, SampleCountsAndTheGraphicsAPIChoice) {
    EXPECT_EQ(Config::sampleCountOf(Config::Antialiasing::None), 1u);
    EXPECT_EQ(Config::sampleCountOf(Config::Antialiasing::MSAA2X), 2u);
    EXPECT_EQ(Config::sampleCountOf(Config::Antialiasing::MSAA4X), 4u);
    EXPECT_EQ(Config::sampleCountOf(Config::Antialiasing::MSAA8X), 8u);
    EXPECT_EQ(Config::sampleCountOf(static_cast<Config::Antialiasing>(4)), 1u);

    // This platform draws with Vulkan alone.
    EXPECT_EQ(Config::resolveGraphicsAPI(Config::GraphicsAPI::Automatic), Config::GraphicsAPI::Vulkan);
    EXPECT_EQ(Config::resolveGraphicsAPI(Config::GraphicsAPI::D3D12), Config::GraphicsAPI::D3D12);
    EXPECT_FALSE(Config::isGraphicsAPISupported(Config::GraphicsAPI::Metal));
    EXPECT_TRUE(Config::isGraphicsAPISupported(Config::GraphicsAPI::Automatic));
}

}  // namespace
}  // namespace prism_test
