// The renderer application's set-up on render interfaces without a GPU: which API it tries, when
// it falls back to the other one, and the result and message of every failure before the first
// GPU object; and the device workarounds and budgets set-up decides from a device's description.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fake_render_interface.h"
#include "off_disk_application.h"
#include "prism/application/application.h"
#include "setup_errors.h"

namespace prism_test {
namespace {

using Prism::UserConfiguration;
using GraphicsAPI = UserConfiguration::GraphicsAPI;

// A driver version as its four 16-bit parts a.b.c.d.
constexpr uint64_t driverVersion(uint64_t a, uint64_t b, uint64_t c, uint64_t d) {
    return (a << 48) | (b << 32) | (c << 16) | d;
}

constexpr uint32_t kNvidia = 0x10DE;
constexpr uint32_t kAmd = 0x1002;
constexpr uint32_t kIntel = 0x8086;

// A device set-up cannot draw with: set-up stops with 5 right after choosing it.
FakeDeviceTraits unblendable(uint32_t vendor = 0, uint64_t driver = 0) {
    FakeDeviceTraits traits;
    traits.description.vendorId = vendor;
    traits.description.driverVersion = driver;
    traits.capabilities.dualSourceBlending = false;
    traits.capabilities.independentBlending = false;
    return traits;
}

struct Backend {
    enum Kind { kNoInterface, kNoDevice, kDevice } kind = kNoInterface;
    FakeDeviceTraits device = unblendable();
    rhi::RenderShaderFormat format = rhi::RenderShaderFormat::SPIRV;
};
const Backend kAbsent{};
const Backend kNoAdapter{Backend::kNoDevice};
Backend withDevice(FakeDeviceTraits traits, rhi::RenderShaderFormat format = rhi::RenderShaderFormat::SPIRV) {
    return {Backend::kDevice, std::move(traits), format};
}

Prism::ApplicationBackends::InterfaceFactory factory(const Backend& backend, int* asked, int* made) {
    return [backend, asked, made]() -> std::unique_ptr<rhi::RenderInterface> {
        ++*made;
        if (backend.kind == Backend::kNoInterface) {
            return nullptr;
        }
        auto traits = backend.kind == Backend::kDevice ? std::make_unique<FakeDeviceTraits>(backend.device) : nullptr;
        return std::make_unique<FakeRenderInterface>(std::move(traits), backend.format, asked);
    };
}

struct SetupCase {
    const char* name;
    uint32_t configured;
    Backend d3d12;
    Backend vulkan;
    uint32_t result;
    uint32_t chosen;
    std::string errors;
    int d3d12Made;
    int vulkanMade;
    // The build's shader set is SPIR-V alone unless a case says it holds DXIL too.
    bool dxilEmbedded = false;
};

TEST(ApplicationSetupTest, ChoosesTheAPIAndReportsEachFailure) {
    FakeDeviceTraits separateCoverageOneTarget = unblendable();
    separateCoverageOneTarget.capabilities.independentBlending = true;
    separateCoverageOneTarget.capabilities.maxColorAttachments = 1;
    FakeDeviceTraits separateCoverage = unblendable();
    separateCoverage.capabilities.independentBlending = true;
    separateCoverage.capabilities.maxColorAttachments = 2;
    const std::string neither = "Prism: neither dual-source blending nor independent MRT blending is supported.\n";
    const std::string workaround = "Falling back to Vulkan due to device workaround.\n";
    const Backend withDXIL = withDevice(unblendable(), rhi::RenderShaderFormat::DXIL);
    const std::string noDirect3D12Shaders =
        "Prism: Direct3D 12 cannot draw the game: this build has no shaders for it. Set the graphics API to Automatic "
        "to draw with one that has them.\n";
    const SetupCase cases[] = {
        {"metal", uint32_t(GraphicsAPI::Metal), kAbsent, kAbsent, 2, 2,
         "Metal is not supported on this platform. Please select a different Graphics API.\n", 0, 0},
        {"unknown API", 7, kAbsent, kAbsent, 2, 7, "Unknown Graphics API specified in configuration.\n", 0, 0},
        {"no Vulkan", uint32_t(GraphicsAPI::Vulkan), kAbsent, kAbsent, 3, 1, "Unable to initialize graphics API.\n", 0,
         1},
        {"no Vulkan adapter", uint32_t(GraphicsAPI::Vulkan), kAbsent, kNoAdapter, 4, 1,
         "Unable to find compatible graphics device.\n", 0, 1},
        // A chosen API gets no second try.
        {"no Direct3D 12", uint32_t(GraphicsAPI::D3D12), kAbsent, withDevice(unblendable()), 3, 0,
         "Unable to initialize graphics API.\n", 1, 0},
        {"no Direct3D 12 adapter", uint32_t(GraphicsAPI::D3D12), kNoAdapter, withDevice(unblendable()), 4, 0,
         "Unable to find compatible graphics device.\n", 1, 0},
        // Automatic is Vulkan here, Direct3D 12 its fall-back.
        {"automatic falls back", uint32_t(GraphicsAPI::Automatic), withDevice(unblendable()), kNoAdapter, 5, 0,
         "Unable to initialize a Vulkan device. Falling back to D3D12.\n" + neither, 1, 1},
        {"automatic finds nothing", uint32_t(GraphicsAPI::Automatic), kNoAdapter, kNoAdapter, 4, 0,
         "Unable to initialize a Vulkan device. Falling back to D3D12.\n"
         "Unable to find compatible graphics device.\n",
         1, 1},
        {"no blending", uint32_t(GraphicsAPI::Vulkan), kAbsent, withDevice(unblendable()), 5, 1, neither, 0, 1},
        {"one colour target", uint32_t(GraphicsAPI::Vulkan), kAbsent, withDevice(separateCoverageOneTarget), 5, 1,
         neither, 0, 1},
        {"coverage target without SPIR-V", uint32_t(GraphicsAPI::Vulkan), kAbsent,
         withDevice(separateCoverage, rhi::RenderShaderFormat::DXIL), 5, 1, neither, 0, 1, true},
        // The Intel workaround holds whatever API was chosen; the Vulkan device is the one used.
        {"old Intel driver", uint32_t(GraphicsAPI::D3D12),
         withDevice(unblendable(kIntel, driverVersion(31, 0, 101, 2115))), withDevice(unblendable()), 5, 1,
         workaround + neither, 1, 1},
        {"newer Intel driver", uint32_t(GraphicsAPI::D3D12),
         withDevice(unblendable(kIntel, driverVersion(31, 0, 101, 2116))), withDevice(unblendable()), 5, 0, neither, 1,
         0},
        {"old Intel driver without Vulkan", uint32_t(GraphicsAPI::D3D12),
         withDevice(unblendable(kIntel, driverVersion(31, 0, 101, 2115))), kAbsent, 3, 0,
         workaround + "Unable to initialize graphics API.\n", 1, 1},
        {"old Intel driver without a Vulkan adapter", uint32_t(GraphicsAPI::D3D12),
         withDevice(unblendable(kIntel, driverVersion(31, 0, 101, 2115))), kNoAdapter, 4, 1,
         workaround + "Unable to find compatible graphics device.\n", 1, 1},
        // This build holds SPIR-V alone: a back end of another format is never asked for a device.
        {"Direct3D 12 without its shaders", uint32_t(GraphicsAPI::D3D12), withDXIL, withDevice(unblendable()), 6, 0,
         noDirect3D12Shaders, 1, 0},
        {"automatic falls back to Direct3D 12 without its shaders", uint32_t(GraphicsAPI::Automatic), withDXIL,
         kNoAdapter, 6, 0, "Unable to initialize a Vulkan device. Falling back to D3D12.\n" + noDirect3D12Shaders, 1,
         1},
        // Automatic passes over an API it has no shaders for without calling it a missing device.
        {"automatic passes over Vulkan without its shaders", uint32_t(GraphicsAPI::Automatic),
         withDevice(unblendable()), withDevice(unblendable(), rhi::RenderShaderFormat::DXIL), 5, 0, neither, 1, 1},
    };
    for (const SetupCase& c : cases) {
        int asked = 0;
        int d3d12Made = 0;
        int vulkanMade = 0;
        Prism::ApplicationBackends backends;
        backends.createD3D12Interface = factory(c.d3d12, &asked, &d3d12Made);
        backends.createVulkanInterface = factory(c.vulkan, &asked, &vulkanMade);
        backends.shadersEmbedded = [&c](rhi::RenderShaderFormat format) {
            return format == rhi::RenderShaderFormat::SPIRV || c.dxilEmbedded;
        };
        OffDiskApplication offDisk(std::move(backends), GraphicsAPI(c.configured));
        Prism::Application& application = offDisk.application;
        std::string errors;
        const uint32_t result = offDisk.setup(errors);
        EXPECT_EQ(result, c.result) << c.name;
        if (c.result != Prism::SetupError::kGraphicsAPI) {
            EXPECT_EQ(application.chosenGraphicsAPI, c.chosen) << c.name;
        }
        EXPECT_EQ(setupFailures(errors), c.errors) << c.name << ": " << errors;
        EXPECT_EQ(d3d12Made, c.d3d12Made) << c.name;
        EXPECT_EQ(vulkanMade, c.vulkanMade) << c.name;
        if (c.result == Prism::SetupError::kNoShaders) {
            EXPECT_EQ(asked, c.vulkanMade) << c.name << ": a device was made for an API without shaders";
        }
        application.end();
    }
}

// The announcement and the device report are diagnostics: standard output stays a tool's.
TEST(ApplicationSetupTest, TheWorkaroundFallBackIsAnnouncedOnTheStandardError) {
    int asked = 0;
    int made = 0;
    Prism::ApplicationBackends backends;
    backends.createD3D12Interface =
        factory(withDevice(unblendable(kIntel, driverVersion(31, 0, 101, 2115))), &asked, &made);
    backends.createVulkanInterface = factory(withDevice(unblendable()), &asked, &made);
    OffDiskApplication offDisk(std::move(backends), GraphicsAPI::D3D12);
    testing::internal::CaptureStdout();
    std::string errors;
    offDisk.setup(errors);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_NE(errors.find("Device Name: Unknown\nDevice Vendor: 0x8086\nDriver Version: 0x1f000000650843\n"
                          "Falling back to Vulkan due to device workaround.\n"),
              std::string::npos)
        << errors;
}

// One line says which API set-up draws with and why, whatever decided it.
TEST(ApplicationSetupTest, OneLineSaysWhichAPIWasChosenAndWhy) {
    const struct {
        const char* name;
        GraphicsAPI configured;
        Backend d3d12;
        Backend vulkan;
        std::string line;
    } cases[] = {
        {"configured", GraphicsAPI::D3D12, withDevice(unblendable()), kAbsent,
         "Graphics API: Direct3D 12 (as configured).\n"},
        {"automatic", GraphicsAPI::Automatic, kAbsent, withDevice(unblendable()),
         "Graphics API: Vulkan (Automatic: Vulkan is the one API here).\n"},
        {"no Vulkan device", GraphicsAPI::Automatic, withDevice(unblendable()), kNoAdapter,
         "Graphics API: Direct3D 12 (Automatic: no Vulkan device).\n"},
        {"no Vulkan shaders", GraphicsAPI::Automatic, withDevice(unblendable()),
         withDevice(unblendable(), rhi::RenderShaderFormat::DXIL),
         "Graphics API: Direct3D 12 (Automatic: this build has no Vulkan shaders).\n"},
        {"driver fault", GraphicsAPI::D3D12, withDevice(unblendable(kIntel, driverVersion(31, 0, 101, 2115))),
         withDevice(unblendable()), "Graphics API: Vulkan (a known fault of this driver on Direct3D 12).\n"},
    };
    for (const auto& c : cases) {
        int asked = 0;
        int made = 0;
        Prism::ApplicationBackends backends;
        backends.createD3D12Interface = factory(c.d3d12, &asked, &made);
        backends.createVulkanInterface = factory(c.vulkan, &asked, &made);
        OffDiskApplication offDisk(std::move(backends), c.configured);
        std::string errors;
        offDisk.setup(errors);
        std::string lines;
        for (size_t at = errors.find("Graphics API: "); at != std::string::npos;
             at = errors.find("Graphics API: ", at + 1)) {
            lines += errors.substr(at, errors.find('\n', at) + 1 - at);
        }
        EXPECT_EQ(lines, c.line) << c.name << ": " << errors;
    }
}

struct WorkaroundCase {
    const char* name;
    uint32_t vendor;
    uint64_t driver;
    const char* deviceName;
    GraphicsAPI api;
    UserConfiguration::InternalColorFormat colorFormat;
    UserConfiguration::HardwareResolve resolve;
    bool preferHDR;
    bool fallBack;
    bool hardwareResolve;
};

TEST(DeviceWorkaroundTest, DriversKnownToMisrenderFallBackOrLoseHardwareResolve) {
    using Format = UserConfiguration::InternalColorFormat;
    using Resolve = UserConfiguration::HardwareResolve;
    const uint64_t unknownDriver = 0xFFFFFFFFFFFFFFFFull;
    const WorkaroundCase cases[] = {
        {"NVIDIA 30.0.14.7514", kNvidia, driverVersion(30, 0, 14, 7514), "", GraphicsAPI::Automatic, Format::Automatic,
         Resolve::Disabled, false, true, true},
        {"NVIDIA 30.0.14.7515", kNvidia, driverVersion(30, 0, 14, 7515), "", GraphicsAPI::Automatic, Format::Automatic,
         Resolve::Disabled, false, false, true},
        {"NVIDIA 30.0.14.7514 chosen", kNvidia, driverVersion(30, 0, 14, 7514), "", GraphicsAPI::D3D12,
         Format::Automatic, Resolve::Disabled, false, false, true},
        {"NVIDIA 32.0.15.6590 resolve", kNvidia, driverVersion(32, 0, 15, 6590), "", GraphicsAPI::D3D12,
         Format::Automatic, Resolve::Automatic, false, false, false},
        {"NVIDIA 32.0.15.6589 resolve", kNvidia, driverVersion(32, 0, 15, 6589), "", GraphicsAPI::D3D12,
         Format::Automatic, Resolve::Automatic, false, false, true},
        {"NVIDIA 32.0.15.6590 resolve enabled", kNvidia, driverVersion(32, 0, 15, 6590), "", GraphicsAPI::D3D12,
         Format::Automatic, Resolve::Enabled, false, false, true},
        {"NVIDIA unknown driver", kNvidia, unknownDriver, "", GraphicsAPI::D3D12, Format::Automatic, Resolve::Automatic,
         false, false, true},
        {"Intel 31.0.101.2115", kIntel, driverVersion(31, 0, 101, 2115), "", GraphicsAPI::D3D12, Format::Automatic,
         Resolve::Automatic, false, true, true},
        {"Intel 31.0.101.2116", kIntel, driverVersion(31, 0, 101, 2116), "", GraphicsAPI::Automatic, Format::Automatic,
         Resolve::Automatic, false, false, true},
        {"AMD 24.20.11016.4", kAmd, driverVersion(24, 20, 11016, 4), "", GraphicsAPI::D3D12, Format::Standard,
         Resolve::Automatic, false, true, true},
        {"AMD RX 7 trademark", kAmd, driverVersion(31, 0, 1, 1), "AMD Radeon(TM) RX 7900 XTX", GraphicsAPI::Automatic,
         Format::Automatic, Resolve::Automatic, true, true, true},
        {"AMD RX 7", kAmd, driverVersion(31, 0, 1, 1), "AMD Radeon RX 7600", GraphicsAPI::Automatic, Format::Automatic,
         Resolve::Automatic, true, true, true},
        {"AMD RX 7 standard colour", kAmd, driverVersion(31, 0, 1, 1), "AMD Radeon(TM) RX 7900 XTX",
         GraphicsAPI::Automatic, Format::Standard, Resolve::Automatic, true, false, true},
        {"AMD RX 7 without HDR", kAmd, driverVersion(31, 0, 1, 1), "AMD Radeon RX 7600", GraphicsAPI::Automatic,
         Format::Automatic, Resolve::Automatic, false, false, true},
        {"AMD RX 7 chosen", kAmd, driverVersion(31, 0, 1, 1), "AMD Radeon RX 7600", GraphicsAPI::D3D12,
         Format::Automatic, Resolve::Automatic, true, false, true},
        {"AMD RX 6", kAmd, driverVersion(31, 0, 1, 1), "AMD Radeon RX 6800", GraphicsAPI::Automatic, Format::Automatic,
         Resolve::Automatic, true, false, true},
        {"other vendor", 0x5143, 0, "", GraphicsAPI::Automatic, Format::Automatic, Resolve::Automatic, true, false,
         true},
    };
    for (const WorkaroundCase& c : cases) {
        rhi::RenderDeviceDescription description;
        description.vendorId = c.vendor;
        description.driverVersion = c.driver;
        description.name = c.deviceName;
        rhi::RenderDeviceCapabilities capabilities;
        capabilities.preferHDR = c.preferHDR;
        UserConfiguration user;
        user.graphicsAPI = c.api;
        user.internalColorFormat = c.colorFormat;
        user.hardwareResolve = c.resolve;
        const Prism::DeviceWorkaround workaround = Prism::deviceWorkaround(description, capabilities, user);
        EXPECT_EQ(workaround.fallBackToVulkan, c.fallBack) << c.name;
        EXPECT_EQ(workaround.hardwareResolve, c.hardwareResolve) << c.name;
    }
}

TEST(ApplicationBudgetTest, ThreadsAreSharedAmongTheShaderWorkers) {
    const struct {
        uint32_t threads, compile, ubershader;
    } cases[] = {{1, 1, 1}, {2, 1, 1}, {3, 1, 1}, {8, 4, 6}, {16, 8, 14}};
    for (const auto& c : cases) {
        const Prism::ThreadBudget budget = Prism::threadBudget(c.threads);
        EXPECT_EQ(budget.shaderCompileThreads, c.compile) << c.threads;
        EXPECT_EQ(budget.ubershaderThreads, c.ubershader) << c.threads;
    }
}

TEST(ApplicationBudgetTest, ReplacementsMayTakeTwoThirdsOfVideoMemoryButAtLeast512MiB) {
    constexpr uint64_t MiB = 1024 * 1024;
    const struct {
        uint64_t dedicated, budget;
    } cases[] = {{0, 512 * MiB}, {600 * MiB, 512 * MiB}, {768 * MiB, 512 * MiB}, {3072 * MiB, 2048 * MiB}};
    for (const auto& c : cases) {
        EXPECT_EQ(Prism::replacementMemoryBudget(c.dedicated), c.budget) << c.dedicated;
    }
}

TEST(ApplicationBudgetTest, AnUnsupportedSampleCountTurnsAntialiasingOff) {
    using AA = UserConfiguration::Antialiasing;
    const rhi::RenderSampleCounts upToFour = 1 | 2 | 4;
    const rhi::RenderSampleCounts all = 1 | 2 | 4 | 8;
    const struct {
        AA requested;
        rhi::RenderSampleCounts color, depth;
        AA kept;
    } cases[] = {
        {AA::MSAA8X, all, upToFour, AA::None}, {AA::MSAA8X, upToFour, all, AA::None},
        {AA::MSAA8X, all, all, AA::MSAA8X},    {AA::MSAA4X, upToFour, upToFour, AA::MSAA4X},
        {AA::MSAA2X, 1 | 4, all, AA::None},    {AA::None, 1, 1, AA::None},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Prism::supportedAntialiasing(c.requested, c.color, c.depth), c.kept)
            << uint32_t(c.requested) << " " << c.color << " " << c.depth;
    }
}

// Off Windows the default Direct3D 12 factory makes nothing, so Automatic resolves to Vulkan.
// The program's shader set: without a shader compiler for Direct3D 12 at build time, SPIR-V alone,
// so Automatic never lands on a back end that would draw nothing.
TEST(ApplicationBackendsTest, TheDefaultShaderSetIsSPIRVAlone) {
    const Prism::ApplicationBackends backends;
    EXPECT_TRUE(backends.shadersEmbedded(rhi::RenderShaderFormat::SPIRV));
    EXPECT_FALSE(backends.shadersEmbedded(rhi::RenderShaderFormat::DXIL));
    EXPECT_FALSE(backends.shadersEmbedded(rhi::RenderShaderFormat::UNKNOWN));
}

TEST(ApplicationBackendsTest, TheDefaultDirect3D12FactoryMakesNothingOffWindows) {
    const Prism::ApplicationBackends backends;
    EXPECT_EQ(backends.createD3D12Interface(), nullptr);
    EXPECT_TRUE(bool(backends.createVulkanInterface));
}

}  // namespace
}  // namespace prism_test
