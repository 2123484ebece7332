// Loading the renderer's libraries from its own folder (here the test program's), and set-up
// going on with the ubershader when the shader compiler's libraries are missing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_render_interface.h"
#include "off_disk_application.h"
#include "prism/application/application.h"
#include "prism/application/dynamic_libraries.h"
#include "setup_errors.h"

namespace prism_test {
namespace dynamic_libraries_test {

// Built beside the test program (tests/prism/CMakeLists.txt).
constexpr const char* kLoadable = "prism_loadable_test_library.so";

TEST(DynamicLibrariesTest, RequiredLibrariesStopTheLoadingAndOptionalOnesAreSkipped) {
    const struct {
        const char* name;
        std::vector<Prism::DynamicLibrary> libraries;
        bool loaded;
        // Names the error stream holds, and names it must not hold.
        std::vector<std::string> named;
        std::vector<std::string> unnamed;
    } cases[] = {
        {"none", {}, true, {}, {}},
        {"optional missing, required present", {{"absent_optional.so", false}, {kLoadable, true}}, true, {}, {}},
        {"first required missing",
         {{"absent_validator.so", true}, {"absent_compiler.so", true}},
         false,
         {"dlopen with path ", "/absent_validator.so failed: "},
         {"absent_compiler"}},
        {"present, then required missing",
         {{kLoadable, true}, {"absent_compiler.so", true}},
         false,
         {"/absent_compiler.so failed: "},
         {kLoadable}},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        const bool loaded = Prism::loadDynamicLibraries(c.libraries);
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(loaded, c.loaded) << c.name;
        if (c.named.empty()) {
            EXPECT_EQ(errors, "") << c.name;
        }
        for (const std::string& text : c.named) {
            EXPECT_NE(errors.find(text), std::string::npos) << c.name << ": " << errors;
        }
        for (const std::string& text : c.unnamed) {
            EXPECT_EQ(errors.find(text), std::string::npos) << c.name << ": " << errors;
        }
    }
}

// Set-up names the missing library, reports the failure and goes on to the device (which here
// cannot blend, so set-up then stops for that, not for the libraries).
TEST(DynamicLibrariesTest, SetupWithoutTheShaderCompilerGoesOnToTheDevice) {
    int asked = 0;
    Prism::ApplicationBackends backends;
    backends.dynamicLibraries = {{"absent_compiler.so", true}};
    backends.createD3D12Interface = [] { return nullptr; };
    backends.createVulkanInterface = [&asked] {
        FakeDeviceTraits traits;
        traits.capabilities.dualSourceBlending = false;
        traits.capabilities.independentBlending = false;
        return std::make_unique<FakeRenderInterface>(std::make_unique<FakeDeviceTraits>(traits),
                                                     rhi::RenderShaderFormat::SPIRV, &asked);
    };
    OffDiskApplication offDisk(std::move(backends), Prism::UserConfiguration::GraphicsAPI::Vulkan);
    Prism::Application& application = offDisk.application;
    std::string errors;
    const uint32_t result = offDisk.setup(errors);
    EXPECT_EQ(result, Prism::SetupError::kBlending);
    EXPECT_FALSE(application.shaderCompilerLoaded);
    // The loader's line names the library; then set-up's own two failures, and nothing else.
    const std::string failures = setupFailures(errors);
    const std::size_t loaderLine = failures.find('\n') + 1;
    const std::string loader = failures.substr(0, loaderLine);
    EXPECT_EQ(loader.rfind("dlopen with path ", 0), 0u) << errors;
    EXPECT_NE(loader.find("/absent_compiler.so failed: "), std::string::npos) << errors;
    EXPECT_EQ(failures.substr(loaderLine),
              "Failed to load dynamic libraries. Make sure the dependencies are next to the Plugin's DLL.\n"
              "Prism: neither dual-source blending nor independent MRT blending is supported.\n")
        << errors;
    EXPECT_NE(errors.find("Device Name: "), std::string::npos) << "set-up went on to the device: " << errors;
    application.end();
}

TEST(DynamicLibrariesTest, OnlyDxilNeedsTheShaderCompilerToSpecialise) {
    using rhi::RenderShaderFormat;
    const struct {
        RenderShaderFormat format;
        bool compilerLoaded;
        bool specialises;
    } cases[] = {{RenderShaderFormat::SPIRV, false, true},
                 {RenderShaderFormat::SPIRV, true, true},
                 {RenderShaderFormat::DXIL, false, false},
                 {RenderShaderFormat::DXIL, true, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(Prism::specialisesRasterShaders(c.format, c.compilerLoaded), c.specialises)
            << uint32_t(c.format) << " " << c.compilerLoaded;
    }
}

}  // namespace dynamic_libraries_test
}  // namespace prism_test
