#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include <unistd.h>

#include "fill_comp.h"
#include "rhi/vulkan/vulkan_pipeline_cache.h"
#include "vulkan_fixture.h"

namespace rhi::test {
namespace {

class VulkanPipelineCacheTest : public VulkanTestWithoutDevice {
protected:
    void SetUp() override {
        VulkanTestWithoutDevice::SetUp();
        directory =
            std::filesystem::temp_directory_path() / ("rhi-cache-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(directory);
        path = (directory / "pipelines.bin").string();
    }

    void TearDown() override {
        pipelines.clear();
        shader.reset();
        layout.reset();
        VulkanTestWithoutDevice::TearDown();
        std::filesystem::remove_all(directory);
    }

    void open() {
        VulkanDeviceOptions options;
        options.pipelineCachePath = path;
        testing::internal::CaptureStderr();
        openDevice(options);
        printedAtOpen = testing::internal::GetCapturedStderr();
        layout = makeFillPipelineLayout();
        shader = makeShader(fill_comp_spv, sizeof(fill_comp_spv));
    }

    // A pipeline the cache has not seen yet: each specialisation value compiles anew.
    std::string createPipeline(uint32_t multiplier) {
        const RenderSpecConstant constant{0, multiplier};
        RenderComputePipelineDesc desc;
        desc.pipelineLayout = layout.get();
        desc.computeShader = shader.get();
        desc.specConstants = &constant;
        desc.specConstantsCount = 1;
        testing::internal::CaptureStderr();
        pipelines.push_back(device->createComputePipeline(desc));
        EXPECT_TRUE(pipelines.back()->isValid());
        return testing::internal::GetCapturedStderr();
    }

    void closeDevice() {
        pipelines.clear();
        shader.reset();
        layout.reset();
        fence.reset();
        list.reset();
        queue.reset();
        testing::internal::CaptureStderr();
        device.reset();
        testing::internal::GetCapturedStderr();
    }

    std::vector<uint8_t> fileBytes() {
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    void writeFile(const std::vector<uint8_t>& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    std::filesystem::path directory;
    std::string path;
    std::string printedAtOpen;
    std::unique_ptr<RenderPipelineLayout> layout;
    std::unique_ptr<RenderShader> shader;
    std::vector<std::unique_ptr<RenderPipeline>> pipelines;
};

TEST_F(VulkanPipelineCacheTest, FirstPipelineWritesTheFileAndLaterOnesWaitThirtySeconds) {
    open();
    EXPECT_FALSE(std::filesystem::exists(path));
    const std::string printed = createPipeline(1);
    EXPECT_NE(printed.find("Velmarch: saved Vulkan pipeline cache ("), std::string::npos);
    const auto file = fileBytes();
    EXPECT_TRUE(decodePipelineCacheFile(file, vulkanDevice->physicalDeviceProperties).has_value());
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        EXPECT_NE(entry.path().extension(), ".tmp") << "a temporary is left: " << entry.path();
    }

    std::filesystem::remove(path);
    EXPECT_EQ(createPipeline(2).find("saved"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(path)) << "an unforced save within 30 s writes nothing";

    testing::internal::CaptureStderr();
    device->savePipelineCache();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("saved Vulkan pipeline cache"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(path)) << "a forced save writes the pending change";

    std::filesystem::remove(path);
    testing::internal::CaptureStderr();
    device->savePipelineCache();
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("saved"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(path)) << "nothing changed since the last save";
}

TEST_F(VulkanPipelineCacheTest, SavedFileSeedsTheNextDevice) {
    open();
    createPipeline(1);
    closeDevice();
    ASSERT_TRUE(std::filesystem::exists(path));
    open();
    EXPECT_EQ(printedAtOpen.find("pipeline cache"), std::string::npos)
        << "a file of this very device is taken silently";
    createPipeline(1);
}

TEST_F(VulkanPipelineCacheTest, DamagedOrForeignFilesAreIgnoredWithoutHarm) {
    open();
    createPipeline(1);
    closeDevice();
    const auto good = fileBytes();
    ASSERT_GE(good.size(), 48u);

    auto foreign = std::vector<uint8_t>(good.begin() + 16, good.end());
    foreign[16] ^= 0xFF;  // another device's cache UUID
    const std::vector<std::function<void()>> damages = {
        [&] { writeFile(std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2)); },  // truncated
        [&] { writeFile(encodePipelineCacheFile(foreign)); },
        [&] { writeFile(std::vector<uint8_t>(100, 0xAB)); },
        // A byte over the 16-byte header and the largest cache of 128 MiB: refused by its size.
        // Sparse, so no test writes it.
        [&] {
            writeFile({});
            std::filesystem::resize_file(path, 16 + 0x8000000 + 1);
        },
    };
    for (const auto& damage : damages) {
        damage();
        open();
        EXPECT_NE(printedAtOpen.find("Velmarch: ignored unusable Vulkan pipeline cache\n"), std::string::npos);
        EXPECT_TRUE(vulkanDevice->pipelineCache != VK_NULL_HANDLE);
        createPipeline(3);
        const VkPhysicalDeviceProperties properties = vulkanDevice->physicalDeviceProperties;
        closeDevice();
        EXPECT_TRUE(decodePipelineCacheFile(fileBytes(), properties).has_value()) << "replaced by a good file";
    }
}

}  // namespace
}  // namespace rhi::test
