// A command worker's scope records into its list and has finished the GPU work when it closes.

#include <gtest/gtest.h>

#include <cstring>

#include "gpu_fixture.h"

namespace prism_test {
namespace {

using namespace rhi;

class CommandWorkerTest : public GpuTest {};

TEST_F(CommandWorkerTest, ScopeSubmitsAndWaitsWhenItCloses) {
    Prism::CommandWorker worker(device.get(), "Framebuffer Graphics", RenderCommandListType::DIRECT);
    EXPECT_EQ(worker.name, "Framebuffer Graphics");
    ASSERT_TRUE(worker.commandQueue->isValid());
    auto source = makeBuffer(256, RenderHeapType::UPLOAD);
    auto destination = makeBuffer(256, RenderHeapType::READBACK);
    for (uint32_t round = 0; round < 2; round++) {
        uint8_t bytes[256];
        for (uint32_t i = 0; i < 256; i++) {
            bytes[i] = uint8_t(i * 3 + round);
        }
        write(*source, bytes, sizeof bytes);
        {
            Prism::CommandWorkerScope scope(&worker);
            scope.list()->copyBufferRegion({destination.get(), 0}, {source.get(), 0}, 256);
        }
        const auto copied = read(*destination, 256);
        EXPECT_EQ(std::memcmp(copied.data(), bytes, 256), 0) << "round " << round;
    }
}

TEST_F(CommandWorkerTest, CopyQueueWorkerRecordsCopies) {
    Prism::CommandWorker worker(device.get(), "Texture Copy", RenderCommandListType::COPY);
    auto source = makeBuffer(256, RenderHeapType::UPLOAD);
    auto destination = makeBuffer(256, RenderHeapType::READBACK);
    const uint32_t word = 0xA1B2C3D4u;
    write(*source, &word, 4);
    {
        Prism::CommandWorkerScope scope(&worker);
        scope.list()->copyBufferRegion({destination.get(), 0}, {source.get(), 0}, 4);
    }
    uint32_t copied;
    std::memcpy(&copied, read(*destination, 4).data(), 4);
    EXPECT_EQ(copied, word);
}

}  // namespace
}  // namespace prism_test
