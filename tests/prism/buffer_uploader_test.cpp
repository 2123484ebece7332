// The buffer uploader's growth, copies and thread handshake on the test device.

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>

#include "gpu_fixture.h"
#include "prism/queues/buffer_uploader.h"

namespace prism_test {
namespace {

using namespace rhi;
using Prism::BufferPair;
using Prism::BufferUpload;
using Prism::BufferUploader;

TEST(BufferUploaderCapacityTest, GrowsByHalfAgainInMultiplesOf256) {
    EXPECT_EQ(BufferUploader::capacityFor(0), 256u);
    EXPECT_EQ(BufferUploader::capacityFor(100), 256u);
    EXPECT_EQ(BufferUploader::capacityFor(171), 256u);
    EXPECT_EQ(BufferUploader::capacityFor(172), 512u);
    EXPECT_EQ(BufferUploader::capacityFor(1000), 1536u);
}

class BufferUploaderTest : public GpuTest {
protected:
    // One batch in the caller's protocol: submit, record, wait for the copies on the host, execute.
    void upload(BufferUploader& uploader, const std::vector<BufferUpload>& uploads) {
        uploader.submit(uploads);
        list->begin();
        uploader.recordBarriersBefore(list.get());
        uploader.recordCopies(list.get());
        uploader.recordBarriersAfter(list.get());
        uploader.waitForIdle();
        submitAndWait(*list);
    }

    std::vector<uint32_t> gpuWords(BufferPair& pair, size_t count) {
        const auto bytes = readBuffer(*pair.gpuBuffer, count * 4);
        std::vector<uint32_t> words(count);
        std::memcpy(words.data(), bytes.data(), count * 4);
        return words;
    }
};

TEST_F(BufferUploaderTest, WaitForIdleReturnsAtOnceWithoutASubmission) {
    BufferUploader uploader(device.get());
    uploader.waitForIdle();
}

TEST_F(BufferUploaderTest, CopiesTheElementsAndTopsUpOnlyTheNewRange) {
    BufferUploader uploader(device.get());
    std::vector<uint32_t> values(64);
    std::iota(values.begin(), values.end(), 1000u);
    BufferPair pair;
    const BufferUpload first{values.data(), 0, 40, 4, RenderBufferFlag::STORAGE, {}, &pair};
    upload(uploader, {first});
    EXPECT_EQ(pair.capacity, 256u);
    EXPECT_EQ(gpuWords(pair, 40), std::vector<uint32_t>(values.begin(), values.begin() + 40));

    // Elements before begin are not copied again: their change stays on the CPU.
    values[0] = 7;
    for (uint32_t i = 40; i < 64; i++) {
        values[i] = 5000 + i;
    }
    upload(uploader, {{values.data(), 40, 64, 4, RenderBufferFlag::STORAGE, {}, &pair}});
    const auto words = gpuWords(pair, 64);
    EXPECT_EQ(words[0], 1000u);
    EXPECT_EQ(words[39], 1039u);
    EXPECT_EQ(words[40], 5040u);
    EXPECT_EQ(words[63], 5063u);
}

TEST_F(BufferUploaderTest, AGrownDestinationReceivesTheWholeArray) {
    BufferUploader uploader(device.get());
    std::vector<uint32_t> values(300);
    std::iota(values.begin(), values.end(), 1u);
    BufferPair pair;
    upload(uploader, {{values.data(),
                       0,
                       10,
                       4,
                       RenderBufferFlag::STORAGE | RenderBufferFlag::FORMATTED,
                       {RenderFormat::R32_UINT},
                       &pair}});
    const RenderBuffer* small = pair.gpuBuffer.get();
    ASSERT_EQ(pair.views.size(), 1u);
    values[0] = 99;
    upload(uploader, {{values.data(),
                       10,
                       300,
                       4,
                       RenderBufferFlag::STORAGE | RenderBufferFlag::FORMATTED,
                       {RenderFormat::R32_UINT},
                       &pair}});
    EXPECT_NE(pair.gpuBuffer.get(), small);
    EXPECT_EQ(pair.capacity, 2048u);
    EXPECT_EQ(pair.views.size(), 1u);
    EXPECT_TRUE(pair.views[0]->isValid());
    EXPECT_EQ(gpuWords(pair, 300), values);
}

TEST_F(BufferUploaderTest, AnEmptyRangeCreatesTheBuffersButCopiesNothing) {
    BufferUploader uploader(device.get());
    BufferPair empty;
    BufferPair none;
    const uint32_t value = 1;
    upload(uploader, {{&value, 0, 0, 4, RenderBufferFlag::STORAGE, {}, &empty},
                      {nullptr, 0, 100, 4, RenderBufferFlag::STORAGE, {}, &none}});
    ASSERT_NE(empty.gpuBuffer, nullptr);
    EXPECT_EQ(empty.capacity, 256u);
    ASSERT_NE(none.gpuBuffer, nullptr);
    EXPECT_EQ(none.capacity, 768u);
}

TEST_F(BufferUploaderTest, ManyBatchesInARowOnTheSameUploader) {
    BufferUploader uploader(device.get());
    std::vector<uint32_t> values(16);
    BufferPair pair;
    for (uint32_t batch = 0; batch < 20; batch++) {
        std::iota(values.begin(), values.end(), batch * 100);
        upload(uploader, {{values.data(), 0, 16, 4, RenderBufferFlag::STORAGE, {}, &pair}});
        ASSERT_EQ(gpuWords(pair, 16), values) << batch;
    }
}

}  // namespace
}  // namespace prism_test
