// Texture packs on the texture cache on the test device: replacement images found by hash, loaded
// in the background or at once, shown on the GPU and kept within the replacement memory budget.

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <set>
#include <sstream>

#include "gpu_fixture.h"
#include "pack_fixtures.h"
#include "prism/textures/texture_cache.h"
#include "prism/textures/texture_hash.h"

namespace prism_test {
namespace {

using namespace rhi;
using packs_test::Bytes;
using packs_test::HandEntry;
using packs_test::put32;
using packs_test::TempFolder;
using packs_test::ZipWriter;

// Tightly packed RGBA8 texels, every byte distinct within an image and between seeds.
Bytes texels(std::uint32_t width, std::uint32_t height, std::uint8_t seed) {
    Bytes out(std::size_t{width} * height * 4);
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = static_cast<std::uint8_t>(seed + i * 3);
    }
    return out;
}

// A two-dimensional RGBA8 DDS (DXGI format 28) after the published layout: magic, the 124-byte
// header with the "DX10" FourCC, the extended header, then the texels.
Bytes ddsRGBA8(std::uint32_t width, std::uint32_t height, const Bytes& pixels) {
    Bytes out{'D', 'D', 'S', ' '};
    put32(out, 124);
    put32(out, 0x1007);  // caps, height, width, pixel format
    put32(out, height);
    put32(out, width);
    put32(out, width * 4);
    put32(out, 0);  // depth
    put32(out, 1);  // mip levels
    out.resize(76, 0);
    put32(out, 32);   // pixel format size
    put32(out, 0x4);  // FourCC
    out.insert(out.end(), {'D', 'X', '1', '0'});
    out.resize(128, 0);
    for (std::uint32_t word : {28u, 3u, 0u, 1u, 0u}) {  // format, 2-D, no flags, one element
        put32(out, word);
    }
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

// One low-mip entry: header, level size and row pitch, path, then the level at a multiple of 512
// bytes from the start of the file, its rows 256 bytes apart.
void appendLowMip(Bytes& out, const std::string& path, std::uint32_t width, std::uint32_t height, const Bytes& pixels) {
    out.insert(out.end(), {'L', 'O', 'M', 'C'});
    for (std::uint32_t word :
         {3u, width, height, 28u, 1u, static_cast<std::uint32_t>(path.size()), height * 256, 256u}) {
        put32(out, word);
    }
    out.insert(out.end(), path.begin(), path.end());
    out.resize((out.size() + 511) / 512 * 512, 0);
    const std::size_t level = out.size();
    out.resize(level + height * 256, 0);
    for (std::uint32_t row = 0; row < height; ++row) {
        std::memcpy(&out[level + row * 256], &pixels[row * width * 4], width * 4);
    }
}

// A 4 x 3 RGBA PNG, written with python3's zlib: texel i, channel c holds 0x10 + 28 i + 3 c.
Bytes pngRGBA4x3() {
    return {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
            0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x03, 0x08, 0x06, 0x00, 0x00, 0x00, 0xb4, 0xf4, 0xae, 0xc6, 0x00,
            0x00, 0x00, 0x3e, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x01, 0x33, 0x00, 0xcc, 0xff, 0x00, 0x10, 0x13,
            0x16, 0x19, 0x2c, 0x2f, 0x32, 0x35, 0x48, 0x4b, 0x4e, 0x51, 0x64, 0x67, 0x6a, 0x6d, 0x00, 0x80, 0x83,
            0x86, 0x89, 0x9c, 0x9f, 0xa2, 0xa5, 0xb8, 0xbb, 0xbe, 0xc1, 0xd4, 0xd7, 0xda, 0xdd, 0x00, 0xf0, 0xf3,
            0xf6, 0xf9, 0x0c, 0x0f, 0x12, 0x15, 0x28, 0x2b, 0x2e, 0x31, 0x44, 0x47, 0x4a, 0x4d, 0xeb, 0xa2, 0x14,
            0xb9, 0x1e, 0x70, 0xcb, 0x48, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
}

// A stored archive entry with its CRC-32 worked out by zlib.
HandEntry storedEntry(const std::string& name, const Bytes& data) {
    HandEntry entry;
    entry.name = name;
    entry.data = data;
    entry.uncompressedSize = data.size();
    entry.crc = static_cast<std::uint32_t>(::crc32(0, data.data(), static_cast<uInt>(data.size())));
    return entry;
}

// An archive entry stating `statedSize` bytes whose deflate data starts with `start` and goes on as
// bytes no inflater accepts, as many as a stream of that size needs at the least.
HandEntry deflatedStart(const std::string& name, const std::string& start, std::uint64_t statedSize) {
    z_stream stream{};
    deflateInit2(&stream, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    Bytes data(deflateBound(&stream, start.size()) + 16);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(start.data()));
    stream.avail_in = static_cast<uInt>(start.size());
    stream.next_out = data.data();
    stream.avail_out = static_cast<uInt>(data.size());
    deflate(&stream, Z_SYNC_FLUSH);
    data.resize(stream.total_out);
    deflateEnd(&stream);
    data.resize(statedSize / 1000, 0xFF);
    HandEntry entry;
    entry.name = name;
    entry.method = 8;
    entry.data = std::move(data);
    entry.uncompressedSize = statedSize;
    return entry;
}

std::string database(const std::string& textures) {
    return R"({"configuration": {"hashVersion": 5}, "textures": [)" + textures + "]}";
}

std::string entry(const char* hash, const char* path, const char* operation) {
    return std::string(R"({"path": ")") + path + R"(", "hashes": {"prism": ")" + hash + R"("}, "operation": ")" +
           operation + R"("})";
}

class ReplacementStreamingTest : public GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        setupLibrary();
        direct = std::make_unique<Prism::CommandWorker>(device.get(), "Texture Direct", RenderCommandListType::DIRECT);
        copy = std::make_unique<Prism::CommandWorker>(device.get(), "Texture Copy", RenderCommandListType::COPY);
        cache = std::make_unique<Prism::TextureCache>(direct.get(), copy.get(), library.get());
        cache->setReplacementMemoryBudget(1ull << 30);
    }
    void TearDown() override {
        cache.reset();
        copy.reset();
        direct.reset();
        GpuTest::TearDown();
    }

    // A game texture known by its hash alone, as one without texture-memory bytes is.
    void upload(std::uint64_t hash, std::uint64_t frame, std::uint32_t width, std::uint32_t height) {
        cache->queueGPUUpload(hash, frame, nullptr, 0, width, height, 0, {}, false);
        cache->waitForUploads();
    }
    // The stream workers' textures are in the texture map once this returns.
    void settle() {
        cache->waitForUploads();
        cache->waitForStreamWorkers(false);
        cache->waitForUploads();
    }
    struct Shown {
        const Prism::CachedTexture* replacement = nullptr;
        Prism::TextureUse use;
        std::uint32_t version = 0;
    };
    Shown shown(std::uint64_t hash, std::uint64_t frame) {
        Shown result;
        result.use = cache->useTextureFull(hash, frame);
        Prism::TextureMapSnapshot snapshot;
        cache->copyMapState(snapshot);
        if (result.use.found) {
            result.replacement = snapshot.textureReplacements[result.use.slot];
            result.version = snapshot.versions[result.use.slot];
        }
        return result;
    }
    Bytes readBack(const Prism::CachedTexture& texture) {
        return readTexture(*texture.texture, texture.width, texture.height, RenderFormat::R8G8B8A8_UNORM, 4);
    }

    std::unique_ptr<Prism::CommandWorker> direct;
    std::unique_ptr<Prism::CommandWorker> copy;
    std::unique_ptr<Prism::TextureCache> cache;
};

TEST_F(ReplacementStreamingTest, LowMipIsShownUntilTheFullImageArrives) {
    TempFolder pack;
    const Bytes full = texels(8, 4, 0x11);
    const Bytes low = texels(2, 1, 0x80);
    pack.write("prism.json", database(entry("00000000000000a1", "a", "stream") + "," +
                                      entry("00000000000000b2", "broken", "stream")));
    pack.write("a.dds", ddsRGBA8(8, 4, full));
    pack.write("broken.dds", Bytes{'D', 'D', 'S', ' ', 1, 2, 3});
    Bytes lowMips;
    appendLowMip(lowMips, "a.dds", 2, 1, low);
    appendLowMip(lowMips, "broken.dds", 2, 1, texels(2, 1, 0x40));
    pack.write("prism-low-mip-cache.bin", lowMips);
    ASSERT_TRUE(cache->loadReplacementDirectory({pack.path(), ""}));

    upload(0xa1, 1, 16, 8);
    upload(0xb2, 1, 16, 8);
    settle();

    // Added, given its low mip, given the full image: three changes of the slot.
    const Shown a = shown(0xa1, 2);
    ASSERT_NE(a.replacement, nullptr);
    EXPECT_EQ(a.version, 3u);
    EXPECT_EQ(a.use.dimensions, (std::array<float, 3>{8.0f, 4.0f, 1.0f}));
    EXPECT_EQ(a.use.scale, (std::array<float, 2>{0.5f, 0.5f}));
    EXPECT_EQ(readBack(*a.replacement), full);

    // An image that cannot be decoded never arrives: its low mip stays.
    const Shown broken = shown(0xb2, 2);
    ASSERT_NE(broken.replacement, nullptr);
    EXPECT_EQ(broken.version, 2u);
    EXPECT_EQ(broken.use.dimensions, (std::array<float, 3>{2.0f, 1.0f, 1.0f}));
    EXPECT_EQ(broken.use.scale, (std::array<float, 2>{0.125f, 0.125f}));
}

// A zip pack of a PNG, loaded in the background or at once, reaches the GPU as a texture holding
// the PNG's texels; copying it as the two-dimensional image it is draws no validation message.
TEST_F(ReplacementStreamingTest, PNGInAZipPackIsUploadedAsItsTexels) {
    Bytes expected;
    for (int texel = 0; texel < 12; ++texel) {
        for (int channel = 0; channel < 4; ++channel) {
            expected.push_back(static_cast<std::uint8_t>(0x10 + 28 * texel + 3 * channel));
        }
    }
    for (const char* operation : {"stall", "stream"}) {
        SCOPED_TRACE(operation);
        TempFolder folder;
        const auto zip = folder.write(
            "pack.zip",
            ZipWriter{}.build(
                {storedEntry("prism.json", packs_test::bytesOf(database(entry("00000000000000a7", "ui/p", operation)))),
                 storedEntry("ui/p.png", pngRGBA4x3())}));
        ASSERT_TRUE(cache->loadReplacementDirectory({zip, ""}));
        upload(0xa7, 0, 8, 6);
        settle();
        const Shown replaced = shown(0xa7, 0);
        ASSERT_NE(replaced.replacement, nullptr);
        EXPECT_EQ(replaced.use.dimensions, (std::array<float, 3>{4.0f, 3.0f, 1.0f}));
        EXPECT_EQ(readBack(*replaced.replacement), expected);
        ASSERT_TRUE(cache->loadReplacementDirectories({}));
    }
}

// Hostile packs, each small on disk, end at once with a message naming the bound they meet: filters
// asking more matching work than a pack may take are dropped (the image still loads at the pack's
// default operation); entries of junk stating 300 MiB are judged by their first bytes; a PNG stating
// 16384 x 16384 pixels is refused by the size its header states; a database stating more bytes than
// a database may hold is refused unread (its entry is junk past its start), and one nested deeper
// than a database is refused before its parse.
TEST_F(ReplacementStreamingTest, HostilePacksEndWithAMessageNamingTheirBound) {
    const std::string longName(4000, 'n');
    std::string filters;
    for (int i = 0; i < 300; ++i) {
        filters += std::string(i == 0 ? "" : ",") + R"({"wildcard": "*)" + std::string(510, 'x') +
                   R"(", "operation": "stream"})";
    }
    std::string manyFilters = R"({"configuration": {"hashVersion": 5, "defaultOperation": "stall"}, "textures": [)";
    for (int i = 0; i < 20; ++i) {
        manyFilters += std::string(i == 0 ? "" : ",") + R"({"path": ")" + longName + R"(", "hashes": {"prism": ")" +
                       Prism::hashToString(0xb0 + i) + R"("}})";
    }
    manyFilters += R"(], "operationFilters": [)" + filters + "]}";
    std::string junkTextures;
    std::vector<HandEntry> junkEntries;
    for (int i = 0; i < 3; ++i) {
        const std::string name = "junk" + std::to_string(i);
        junkTextures += (i == 0 ? "" : ",") + entry(Prism::hashToString(0xb0 + i).c_str(), name.c_str(), "stall");
        junkEntries.push_back(deflatedStart(name + ".png", std::string(200, 'J'), 300ull << 20));
    }
    junkEntries.push_back(storedEntry("prism.json", packs_test::bytesOf(database(junkTextures))));
    Bytes hugePNG = pngRGBA4x3();
    hugePNG[18] = 0x40;  // width and height 16384
    hugePNG[19] = 0x00;
    hugePNG[22] = 0x40;
    hugePNG[23] = 0x00;
    const std::string deep = R"({"textures": [)" + entry("00000000000000b0", "p", "stall") + R"(], "notes": )" +
                             std::string(16, '[') + std::string(16, ']') + "}";
    const struct {
        const char* what;
        std::vector<HandEntry> entries;
        std::string said;
        bool replaced;
    } cases[] = {
        {"filters",
         {storedEntry("prism.json", packs_test::bytesOf(manyFilters)), storedEntry(longName + ".png", pngRGBA4x3())},
         "Texture pack filters ignored: matching them would take more than 67108864 steps; textures without an "
         "operation or shift of their own take the pack's defaults.\n",
         true},
        {"junk", junkEntries, "Replacement image junk0.png refused: it is neither a DDS nor a PNG file.\n", false},
        {"huge PNG",
         {storedEntry("prism.json", packs_test::bytesOf(database(entry("00000000000000b0", "huge", "stall")))),
          storedEntry("huge.png", hugePNG)},
         "Replacement image huge.png refused: it would take 1073741824 upload bytes, beyond the limit of 536870912.\n",
         false},
        {"huge database",
         {deflatedStart("prism.json", database(entry("00000000000000b0", "p", "stall")), Prism::kMaxDatabaseBytes + 1),
          storedEntry("p.png", pngRGBA4x3())},
         "JSON parsing error: the pack's database is larger than 33554432 bytes\n",
         false},
        {"deep database",
         {storedEntry("prism.json", packs_test::bytesOf(deep)), storedEntry("p.png", pngRGBA4x3())},
         "JSON parsing error: the pack's database nested deeper than 16 levels\n",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const auto zip = folder.write("pack.zip", ZipWriter{}.build(c.entries));
        testing::internal::CaptureStderr();
        const bool loaded = cache->loadReplacementDirectory({zip, ""});
        upload(0xb0, 0, 8, 6);
        settle();
        // Said once per attempt: a stalled image is tried again by every batch that checks it.
        const std::string said = testing::internal::GetCapturedStderr();
        ASSERT_FALSE(said.empty());
        for (std::size_t at = 0; at < said.size(); at += c.said.size()) {
            EXPECT_EQ(said.substr(at, c.said.size()), c.said);
        }
        ASSERT_TRUE(loaded);
        EXPECT_EQ(shown(0xb0, 0).replacement != nullptr, c.replaced);
        ASSERT_TRUE(cache->loadReplacementDirectories({}));
    }
}

// On a device whose largest texture is smaller than a pack's images, those images are refused at
// their first bytes with a message naming the device's edge, whether stalled or streamed, and so are
// low-mip images beyond it; an image at the edge is shown.
TEST_F(ReplacementStreamingTest, ImagesBeyondTheDevicesLargestTextureAreRefused) {
    vulkanDevice->capabilities.maxTextureSize = 4;
    TempFolder pack;
    const Bytes atEdge = texels(4, 4, 0x29);
    pack.write("prism.json",
               database(entry("00000000000000c5", "edge", "stall") + "," + entry("00000000000000c6", "wide", "stall") +
                        "," + entry("00000000000000c7", "tall", "stream")));
    pack.write("edge.dds", ddsRGBA8(4, 4, atEdge));
    pack.write("wide.dds", ddsRGBA8(8, 2, texels(8, 2, 0x5c)));
    Bytes tall = pngRGBA4x3();
    tall[23] = 5;  // 4 x 5 pixels
    pack.write("tall.png", tall);
    Bytes lowMips;
    appendLowMip(lowMips, "wide.dds", 8, 1, texels(8, 1, 0x71));
    appendLowMip(lowMips, "tall.png", 2, 2, texels(2, 2, 0x93));
    pack.write("prism-low-mip-cache.bin", lowMips);

    testing::internal::CaptureStderr();
    ASSERT_TRUE(cache->loadReplacementDirectory({pack.path(), ""}));
    upload(0xc5, 0, 8, 8);
    upload(0xc6, 0, 16, 4);
    upload(0xc7, 0, 8, 10);
    settle();
    const std::string said = testing::internal::GetCapturedStderr();

    // A stalled image is tried again by every batch that checks it, so a line may come again.
    const std::set<std::string> refusals = {
        "Replacement image wide.dds (low mip) refused: it states 8 x 1 texels, beyond the device's largest texture "
        "edge of 4.",
        "Replacement image wide.dds refused: it states 8 x 2 texels, beyond the device's largest texture edge of 4.",
        "Replacement image tall.png refused: it states 4 x 5 pixels, outside 1 to the device's largest texture edge "
        "of 4.",
    };
    std::set<std::string> lines;
    std::istringstream stream{said};
    for (std::string line; std::getline(stream, line);) {
        lines.insert(line);
    }
    EXPECT_EQ(lines, refusals) << said;
    const Shown edge = shown(0xc5, 0);
    ASSERT_NE(edge.replacement, nullptr);
    EXPECT_EQ(readBack(*edge.replacement), atEdge);
    EXPECT_EQ(shown(0xc6, 0).replacement, nullptr);
    // Its low mip is within the edge and shown; the full image never arrives.
    const Shown tallShown = shown(0xc7, 0);
    ASSERT_NE(tallShown.replacement, nullptr);
    EXPECT_EQ(tallShown.use.dimensions, (std::array<float, 3>{2.0f, 2.0f, 1.0f}));
}

TEST_F(ReplacementStreamingTest, BudgetBelowOneImageEvictsAndStreamsAgain) {
    TempFolder pack;
    const Bytes first = texels(4, 4, 0x21);
    const Bytes second = texels(4, 2, 0x62);
    pack.write("prism.json", database(entry("00000000000000c1", "first", "stream") + "," +
                                      entry("00000000000000c2", "second", "stream")));
    pack.write("first.dds", ddsRGBA8(4, 4, first));
    pack.write("second.dds", ddsRGBA8(4, 2, second));
    ASSERT_TRUE(cache->loadReplacementDirectory({pack.path(), ""}));
    cache->setReplacementMemoryBudget(1);

    upload(0xc1, 0, 8, 8);
    settle();
    ASSERT_NE(shown(0xc1, 0).replacement, nullptr);
    std::uint64_t inUse = 0, total = 0, budget = 0;
    cache->getReplacementMemory(inUse, total, budget);
    // Four rows pitched to 256 bytes; referenced, so the budget cannot take it.
    EXPECT_EQ(inUse, 1024u);
    EXPECT_EQ(total, 1024u);
    EXPECT_EQ(budget, 1u);

    // The game texture goes unused long enough to leave the map, which releases its replacement;
    // the next batch evicts it.
    std::vector<std::uint64_t> evictedHashes;
    ASSERT_TRUE(cache->evict(200, evictedHashes));
    upload(0xc2, 200, 8, 4);
    settle();
    cache->getReplacementMemory(inUse, total, budget);
    EXPECT_EQ(inUse, 512u);
    EXPECT_EQ(total, 512u);
    ASSERT_NE(shown(0xc2, 200).replacement, nullptr);

    // Needed again while the second is shown, the evicted image would take the memory in use past
    // the budget: the game's own texture stays.
    // Captured from before the upload: a stream worker may refuse it before settle() begins.
    testing::internal::CaptureStderr();
    upload(0xc1, 201, 8, 8);
    settle();
    const std::string refused = testing::internal::GetCapturedStderr();
    EXPECT_EQ(shown(0xc1, 201).replacement, nullptr);
    EXPECT_NE(refused.find("Replacement image first.dds refused: its 1024 bytes would take replacement memory past "
                           "its budget of 1 bytes, with 512 in use or loading; the game's own texture is shown.\n"),
              std::string::npos)
        << refused;
    cache->getReplacementMemory(inUse, total, budget);
    EXPECT_EQ(inUse, 512u);

    // Once nothing else is shown, it is requested and arrives again.
    ASSERT_TRUE(cache->evict(400, evictedHashes));
    upload(0xc1, 401, 8, 8);
    settle();
    const Shown again = shown(0xc1, 401);
    ASSERT_NE(again.replacement, nullptr);
    EXPECT_EQ(readBack(*again.replacement), first);
    cache->getReplacementMemory(inUse, total, budget);
    EXPECT_EQ(inUse, 1024u);
    EXPECT_EQ(total, 1024u);
}

// Four images asked for in one frame, stalled or streamed, take no more replacement memory than the
// budget: two of them fit, the others are refused with a message and leave the game's textures.
TEST_F(ReplacementStreamingTest, ImagesAskedTogetherStayWithinTheBudget) {
    // Game textures of their own for each operation.
    const std::pair<const char*, std::uint64_t> operations[] = {{"stall", 0xd0}, {"stream", 0xe0}};
    for (const auto& [operation, firstHash] : operations) {
        SCOPED_TRACE(operation);
        TempFolder pack;
        std::string textures;
        std::uint64_t hashes[4];
        for (int i = 0; i < 4; ++i) {
            hashes[i] = firstHash + i;
            const std::string name = "image" + std::to_string(i);
            const std::string hash = Prism::hashToString(hashes[i]);
            textures += (i == 0 ? "" : ",") + entry(hash.c_str(), name.c_str(), operation);
            pack.write(name + ".dds", ddsRGBA8(4, 4, texels(4, 4, static_cast<std::uint8_t>(0x11 * (i + 1)))));
        }
        pack.write("prism.json", database(textures));
        ASSERT_TRUE(cache->loadReplacementDirectory({pack.path(), ""}));
        // Two 4 x 4 images of four rows pitched to 256 bytes.
        cache->setReplacementMemoryBudget(2048);

        testing::internal::CaptureStderr();
        for (const std::uint64_t hash : hashes) {
            cache->queueGPUUpload(hash, 0, nullptr, 0, 8, 8, 0, {}, false);
        }
        settle();
        const std::string printed = testing::internal::GetCapturedStderr();
        int replaced = 0;
        for (const std::uint64_t hash : hashes) {
            replaced += shown(hash, 0).replacement != nullptr ? 1 : 0;
        }
        EXPECT_EQ(replaced, 2);
        std::uint64_t inUse = 0, total = 0, budget = 0;
        cache->getReplacementMemory(inUse, total, budget);
        EXPECT_EQ(inUse, 2048u);
        EXPECT_EQ(total, 2048u);
        const std::string message =
            "bytes would take replacement memory past its budget of 2048 bytes, with 2048 in use or loading";
        std::size_t messages = 0;
        for (std::size_t at = printed.find(message); at != std::string::npos; at = printed.find(message, at + 1)) {
            ++messages;
        }
        EXPECT_EQ(messages, 2u) << printed;
        cache->clearReplacements();
    }
}

TEST_F(ReplacementStreamingTest, LaterPackWins) {
    TempFolder earlier;
    TempFolder later;
    const Bytes earlierImage = texels(2, 2, 0x31);
    const Bytes laterImage = texels(4, 2, 0x91);
    earlier.write("prism.json",
                  database(entry("00000000000000d1", "t", "stall") + "," + entry("00000000000000d2", "only", "stall")));
    earlier.write("t.dds", ddsRGBA8(2, 2, earlierImage));
    earlier.write("only.dds", ddsRGBA8(2, 2, earlierImage));
    later.write("prism.json", database(entry("00000000000000d1", "t", "stall")));
    later.write("t.dds", ddsRGBA8(4, 2, laterImage));
    ASSERT_TRUE(cache->loadReplacementDirectories({{earlier.path(), ""}, {later.path(), ""}}));
    EXPECT_TRUE(cache->hasReplacement(0xd1));
    EXPECT_FALSE(cache->hasReplacement(0xd3));

    upload(0xd1, 0, 8, 8);
    upload(0xd2, 0, 8, 8);
    // Stalled replacements are there in the batch that needs them.
    const Shown replaced = shown(0xd1, 0);
    ASSERT_NE(replaced.replacement, nullptr);
    EXPECT_EQ(readBack(*replaced.replacement), laterImage);
    // A hash only the earlier pack lists still comes from it.
    const Shown onlyEarlier = shown(0xd2, 0);
    ASSERT_NE(onlyEarlier.replacement, nullptr);
    EXPECT_EQ(readBack(*onlyEarlier.replacement), earlierImage);
}

TEST_F(ReplacementStreamingTest, PreloadedImagesAreLoadedWithThePackAndNeverEvicted) {
    TempFolder pack;
    const Bytes image = texels(4, 3, 0x17);
    pack.write("prism.json", database(entry("00000000000000f1", "ui/p", "preload")));
    pack.write("ui/p.dds", ddsRGBA8(4, 3, image));
    ASSERT_TRUE(cache->loadReplacementDirectory({pack.path(), ""}));
    cache->setReplacementMemoryBudget(1);
    cache->waitForUploads();
    std::uint64_t inUse = 0, total = 0, budget = 0;
    cache->getReplacementMemory(inUse, total, budget);
    EXPECT_EQ(inUse, 768u);
    EXPECT_EQ(total, 768u);

    // There in the first batch that sees the game texture, and still there after many batches.
    upload(0xf1, 0, 8, 6);
    const Shown first = shown(0xf1, 0);
    ASSERT_NE(first.replacement, nullptr);
    EXPECT_EQ(readBack(*first.replacement), image);
    std::vector<std::uint64_t> evictedHashes;
    ASSERT_TRUE(cache->evict(300, evictedHashes));
    upload(0xf2, 300, 8, 6);
    upload(0xf1, 301, 8, 6);
    EXPECT_EQ(shown(0xf1, 301).replacement, first.replacement);
    cache->getReplacementMemory(inUse, total, budget);
    EXPECT_EQ(total, 768u);
}

// The budget holds for a pack's preloads as a whole: those beyond it load when first used.
TEST_F(ReplacementStreamingTest, PreloadsStopAtTheBudget) {
    TempFolder pack;
    const Bytes first = texels(4, 4, 0x43);
    const Bytes second = texels(4, 4, 0x85);
    pack.write("prism.json", database(entry("00000000000000e1", "first", "preload") + "," +
                                      entry("00000000000000e2", "second", "preload")));
    pack.write("first.dds", ddsRGBA8(4, 4, first));
    pack.write("second.dds", ddsRGBA8(4, 4, second));
    // Room for one image of four 256-byte rows, not for two.
    cache->setReplacementMemoryBudget(1500);
    ASSERT_TRUE(cache->loadReplacementDirectory({pack.path(), ""}));
    cache->waitForUploads();
    std::uint64_t inUse = 0, total = 0, budget = 0;
    cache->getReplacementMemory(inUse, total, budget);
    EXPECT_EQ(inUse, 1024u);

    // The other loads when first used, once the budget has room for it.
    cache->setReplacementMemoryBudget(2048);
    upload(0xe1, 0, 8, 8);
    upload(0xe2, 0, 8, 8);
    const Shown shownFirst = shown(0xe1, 0);
    const Shown shownSecond = shown(0xe2, 0);
    ASSERT_NE(shownFirst.replacement, nullptr);
    ASSERT_NE(shownSecond.replacement, nullptr);
    EXPECT_EQ(readBack(*shownFirst.replacement), first);
    EXPECT_EQ(readBack(*shownSecond.replacement), second);
}

TEST_F(ReplacementStreamingTest, TexturesSharingAnImageShareOneLoadedTexture) {
    TempFolder pack;
    pack.write("prism.json", database(entry("0000000000000071", "shared", "stream") + "," +
                                      entry("0000000000000072", "shared", "stream") + "," +
                                      entry("0000000000000073", "shared", "stall")));
    pack.write("shared.dds", ddsRGBA8(4, 1, texels(4, 1, 0x29)));
    ASSERT_TRUE(cache->loadReplacementDirectory({pack.path(), ""}));
    cache->queueGPUUpload(0x71, 0, nullptr, 0, 8, 2, 0, {}, false);
    cache->queueGPUUpload(0x72, 0, nullptr, 0, 8, 2, 0, {}, false);
    // In the same batch the stalled check loads the image the other two have requested: the
    // streamed copy arrives later to find the key taken and is dropped.
    cache->queueGPUUpload(0x73, 0, nullptr, 0, 8, 2, 0, {}, false);
    settle();
    const Shown first = shown(0x71, 0);
    ASSERT_NE(first.replacement, nullptr);
    EXPECT_EQ(shown(0x72, 0).replacement, first.replacement);
    EXPECT_EQ(shown(0x73, 0).replacement, first.replacement);
    std::uint64_t inUse = 0, total = 0, budget = 0;
    cache->getReplacementMemory(inUse, total, budget);
    EXPECT_EQ(inUse, 256u);
    EXPECT_EQ(total, 256u);
}

TEST_F(ReplacementStreamingTest, OlderPacksAreMatchedByTheirOwnHashVersionNewerOnesNotAtAll) {
    // A 4 x 4 RGBA16 tile over texture-memory bytes distinct by position.
    Prism::Tmem tmem{};
    for (std::size_t i = 0; i < tmem.size(); ++i) {
        tmem[i] = static_cast<std::uint8_t>(i * 13 + 5);
    }
    Prism::TileDescriptor tile;
    tile.fmt = 0;
    tile.siz = 2;
    tile.line = 1;
    const std::uint64_t version4 = Prism::hashTMEM(tmem, tile, 4, 4, 0, 4);
    const std::uint64_t current = 0x5151;  // the hash the texture map knows the texture by
    ASSERT_NE(version4, current);

    TempFolder older;
    older.write("prism.json", R"({"configuration": {"hashVersion": 4}, "textures": [{"path": "t", "hashes": )"
                              R"({"prism": ")" +
                                  Prism::hashToString(version4) + R"("}, "operation": "stall"}]})");
    older.write("t.dds", ddsRGBA8(2, 2, texels(2, 2, 0x44)));
    TempFolder newer;
    newer.write("prism.json", R"({"configuration": {"hashVersion": 6}, "textures": [{"path": "t", "hashes": )"
                              R"({"prism": "0000000000005151"}, "operation": "stall"}]})");
    newer.write("t.dds", ddsRGBA8(2, 2, texels(2, 2, 0x66)));

    ASSERT_TRUE(cache->loadReplacementDirectories({{older.path(), ""}, {newer.path(), ""}}));
    // Only the exact hash as the pack lists it counts here.
    EXPECT_TRUE(cache->hasReplacement(version4));
    EXPECT_FALSE(cache->hasReplacement(current));
    cache->queueGPUUpload(current, 0, tmem.data(), tmem.size(), 4, 4, 0, tile, true);
    cache->waitForUploads();
    const Shown replaced = shown(current, 0);
    ASSERT_NE(replaced.replacement, nullptr);
    EXPECT_EQ(readBack(*replaced.replacement), texels(2, 2, 0x44));
}

TEST_F(ReplacementStreamingTest, PacksThatCannotBeOpenedLeaveNoneLoaded) {
    TempFolder good;
    good.write("prism.json", database(entry("00000000000000e1", "t", "stall")));
    good.write("t.dds", ddsRGBA8(2, 2, texels(2, 2, 0x51)));
    const auto notAZip = good.write("pack.zip", std::string("not a zip archive"));
    const std::vector<std::vector<Prism::ReplacementDirectory>> failing{
        {{good.path(), ""}, {good.path() / "missing", ""}}, {{good.path(), ""}, {notAZip, ""}}};
    for (const auto& directories : failing) {
        ASSERT_TRUE(cache->loadReplacementDirectory({good.path(), ""}));
        EXPECT_FALSE(cache->loadReplacementDirectories(directories)) << directories.back().path;
        EXPECT_FALSE(cache->hasReplacement(0xe1)) << directories.back().path;
    }
    upload(0xe1, 0, 4, 4);
    EXPECT_EQ(shown(0xe1, 0).replacement, nullptr);
}

}  // namespace
}  // namespace prism_test
