// The texture manager: which textures reach the cache, the tile-hash memo, and texture dumps.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "prism/textures/texture_hash.h"
#include "prism/textures/texture_manager.h"

namespace prism_test {
namespace {

struct QueuedUpload {
    std::uint64_t hash;
    std::size_t byteCount;
    std::uint32_t width;
    std::uint32_t tlut;
    bool decode;
};

class RecordingQueue : public Prism::TextureUploadQueue {
public:
    void queueGPUUpload(std::uint64_t hash, std::uint64_t, const std::uint8_t*, std::size_t byteCount,
                        std::uint32_t width, std::uint32_t, std::uint32_t tlut, const Prism::TileDescriptor&,
                        bool decode) override {
        uploads.push_back({hash, byteCount, width, tlut, decode});
    }
    std::vector<QueuedUpload> uploads;
};

// Byte i is (37 i + 11 (i >> 8) + 5) mod 256.
Prism::Tmem patternTmem() {
    Prism::Tmem tmem;
    for (std::uint32_t i = 0; i < tmem.size(); ++i) {
        tmem[i] = static_cast<std::uint8_t>(i * 37 + (i >> 8) * 11 + 5);
    }
    return tmem;
}

class TextureManagerTest : public testing::Test {
protected:
    TextureManagerTest() : tmem(patternTmem()), rdram(0x4000), loadTable(512) {
        for (std::size_t i = 0; i < rdram.size(); ++i) {
            rdram[i] = static_cast<std::uint8_t>(i * 13 + (i >> 8));
        }
    }
    ~TextureManagerTest() override {
        if (!folder.empty()) {
            std::filesystem::remove_all(folder);
        }
    }

    Prism::TextureSource source() const { return {tmem, loadTable.data(), rdram.data(), std::uint32_t(rdram.size())}; }

    void startDumping() {
        if (folder.empty()) {
            folder = std::filesystem::temp_directory_path() /
                     ("texture-dumps-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
            std::filesystem::create_directories(folder);
        }
        manager.setDumpFolder(folder);
    }

    std::vector<std::string> dumpedFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string fileText(const std::string& name) const {
        std::ifstream file(folder / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    Prism::Tmem tmem;
    std::vector<std::uint8_t> rdram;
    std::vector<Prism::LoadOperation> loadTable;
    Prism::TextureManager manager;
    RecordingQueue queue;
    std::filesystem::path folder;
};

TEST_F(TextureManagerTest, RawRangeHashIncludesItsOffsetAndSize) {
    // [16, 48) then 10 00 20 00, through xxhsum -H3.
    EXPECT_EQ(manager.uploadTMEM(source(), {}, queue, 1, 16, 32, 0, 0, 0), 0xd4f4116946f74c42u);
    std::memcpy(tmem.data() + 64, tmem.data(), 32);
    EXPECT_NE(manager.uploadTMEM(source(), {}, queue, 1, 0, 32, 0, 0, 0),
              manager.uploadTMEM(source(), {}, queue, 1, 64, 32, 0, 0, 0));
    ASSERT_EQ(queue.uploads.size(), 3u);
    EXPECT_EQ(queue.uploads[0].byteCount, 4096u);
    EXPECT_FALSE(queue.uploads[0].decode);
}

TEST_F(TextureManagerTest, EachTextureIsQueuedOnceUntilTheCacheEvictsIt) {
    Prism::TileDescriptor tile;
    tile.siz = 2;
    tile.line = 4;
    const std::uint64_t hash = manager.uploadTile(source(), tile, queue, 1, 16, 4, 0);
    EXPECT_EQ(hash, Prism::hashTMEM(tmem, tile, 16, 4, 0, 5));
    manager.uploadTile(source(), tile, queue, 2, 16, 4, 0);
    ASSERT_EQ(queue.uploads.size(), 1u);
    EXPECT_TRUE(queue.uploads[0].decode);
    manager.removeHashes({hash});
    manager.uploadTile(source(), tile, queue, 3, 16, 4, 0);
    EXPECT_EQ(queue.uploads.size(), 2u);
}

TEST_F(TextureManagerTest, KnownHashIsNotQueuedAgainByAnEqualTile) {
    Prism::TileDescriptor tile;
    tile.siz = 1;
    tile.line = 1;
    const std::uint64_t hash = Prism::hashTMEM(tmem, tile, 8, 8, 0, 5);
    manager.uploadKnownHash(queue, 1, 8, 8, hash);
    ASSERT_EQ(queue.uploads.size(), 1u);
    EXPECT_EQ(queue.uploads[0].byteCount, 0u);
    manager.uploadTile(source(), tile, queue, 2, 8, 8, 0);
    EXPECT_EQ(queue.uploads.size(), 1u);
}

TEST_F(TextureManagerTest, MemoAnswersOnlyForIdenticalTextureMemory) {
    Prism::TileDescriptor tile;
    tile.fmt = 2;
    tile.siz = 0;
    tile.line = 1;
    tile.palette = 2;
    const std::uint64_t first = Prism::hashTMEMTile(tmem, tile, 8, 2, 0x8000, 5);
    EXPECT_EQ(first, Prism::hashTMEM(tmem, tile, 8, 2, 0x8000, 5));
    EXPECT_EQ(Prism::hashTMEMTile(tmem, tile, 8, 2, 0x8000, 5), first);
    tmem[3000] ^= 0x5A;  // outside what the tile reads: a miss, recomputed to the same value
    EXPECT_EQ(Prism::hashTMEMTile(tmem, tile, 8, 2, 0x8000, 5), first);
    tmem[1] ^= 0x5A;  // a texel byte
    EXPECT_EQ(Prism::hashTMEMTile(tmem, tile, 8, 2, 0x8000, 5), Prism::hashTMEM(tmem, tile, 8, 2, 0x8000, 5));
    EXPECT_NE(Prism::hashTMEMTile(tmem, tile, 8, 2, 0x8000, 5), first);
    EXPECT_EQ(Prism::hashTMEMTile(tmem, tile, 8, 2, 0x8000, 4), Prism::hashTMEM(tmem, tile, 8, 2, 0x8000, 4));
}

Prism::TileDescriptor sampledTile() {
    Prism::TileDescriptor tile;
    tile.fmt = 2;
    tile.siz = 0;
    tile.line = 8;
    tile.tmem = 16;
    tile.palette = 3;
    tile.cms = 1;
    tile.cmt = 2;
    tile.masks = 5;
    tile.maskt = 6;
    tile.shifts = 7;
    tile.shiftt = 8;
    tile.uls = 9;
    tile.ult = 10;
    tile.lrs = 124;
    tile.lrt = 252;
    return tile;
}

TEST_F(TextureManagerTest, DumpWritesSixFilesOncePerStart) {
    // A tile load of (0, 0)-(124, 124) from a 32-texel 16-bit image at 0x1000: 64-byte rows, 2048
    // bytes loaded, which covers the 32 x 32 tile of 64-byte rows.
    Prism::LoadOperation& load = loadTable[16];
    load.type = Prism::LoadType::Tile;
    load.tile.siz = 2;
    load.tile.line = 8;
    load.tile.tmem = 16;
    load.tile.lrs = 124;
    load.tile.lrt = 124;
    load.texture = {0x1000, 0, 2, 32};
    // The palette of a 4-bit tile of palette 3 is the load at word 256 + 16 * 3: 16 entries from
    // (8, 0) of a 16-bit image at 0x2000.
    Prism::LoadOperation& palette = loadTable[304];
    palette.type = Prism::LoadType::TLUT;
    palette.tile.tmem = 304;
    palette.tile.uls = 8 << 2;
    palette.tile.lrs = 23 << 2;
    palette.texture = {0x2000, 0, 2, 64};
    // Sampled as a 32 x 32 tile of 4-bit texels, palette 3.
    const Prism::TileDescriptor sampled = sampledTile();
    startDumping();
    const std::uint64_t hash = 0x0123456789abcdefu;
    manager.dumpTexture(hash, source(), sampled, 32, 32, 0x8000);
    manager.dumpTexture(hash, source(), sampled, 32, 32, 0x8000);

    const std::string base = "0123456789abcdef.v5";
    EXPECT_EQ(dumpedFiles(),
              (std::vector<std::string>{base + ".rice.json", base + ".rice.palette.json", base + ".rice.palette.rdram",
                                        base + ".rice.rdram", base + ".tile.json", base + ".tmem"}));
    EXPECT_EQ(fileText(base + ".tmem"), std::string(tmem.begin(), tmem.end()));
    EXPECT_EQ(fileText(base + ".rice.rdram"), std::string(rdram.begin() + 0x1000, rdram.begin() + 0x1800));
    // 16 entries of 8 bytes starting 16 bytes into the image.
    EXPECT_EQ(fileText(base + ".rice.palette.rdram"), std::string(rdram.begin() + 0x2010, rdram.begin() + 0x2090));
    EXPECT_EQ(fileText(base + ".tile.json"), R"({
    "height": 32,
    "tile": {
        "cms": 1,
        "cmt": 2,
        "fmt": 2,
        "line": 8,
        "lrs": 124,
        "lrt": 252,
        "masks": 5,
        "maskt": 6,
        "palette": 3,
        "shifts": 7,
        "shiftt": 8,
        "siz": 0,
        "tmem": 16,
        "uls": 9,
        "ult": 10
    },
    "tlut": "RGBA16",
    "width": 32
}
)");
    EXPECT_EQ(fileText(base + ".rice.palette.json"), R"({
    "texture": {
        "address": 8192,
        "fmt": 0,
        "siz": 2,
        "width": 64
    },
    "tile": {
        "cms": 0,
        "cmt": 0,
        "fmt": 0,
        "line": 0,
        "lrs": 92,
        "lrt": 0,
        "masks": 0,
        "maskt": 0,
        "palette": 0,
        "shifts": 0,
        "shiftt": 0,
        "siz": 0,
        "tmem": 304,
        "uls": 32,
        "ult": 0
    },
    "type": "TLUT"
}
)");
    EXPECT_NE(fileText(base + ".rice.json").find("\"type\": \"Tile\""), std::string::npos);

    // Stopping and starting again dumps the texture afresh.
    std::filesystem::remove(folder / (base + ".tmem"));
    manager.setDumpFolder({});
    startDumping();
    manager.dumpTexture(hash, source(), sampled, 32, 32, 0x8000);
    EXPECT_TRUE(std::filesystem::exists(folder / (base + ".tmem")));
}

TEST_F(TextureManagerTest, DirectColourTileWritesNoPaletteFiles) {
    Prism::TileDescriptor tile;
    tile.siz = 2;
    tile.line = 4;
    startDumping();
    const std::uint64_t hash = manager.uploadTile(source(), tile, queue, 1, 0, 4, 0);  // dumps even at width 0
    char base[32];
    std::snprintf(base, sizeof base, "%016llx.v5", static_cast<unsigned long long>(hash));
    const std::vector<std::string> files = dumpedFiles();
    EXPECT_EQ(std::count_if(files.begin(), files.end(),
                            [](const std::string& name) { return name.find("palette") != std::string::npos; }),
              0);
    EXPECT_NE(fileText(std::string(base) + ".tile.json").find("\"tlut\": \"None\""), std::string::npos);
}

TEST_F(TextureManagerTest, RawRangeWithoutSizeIsNeverDumped) {
    startDumping();
    manager.uploadTMEM(source(), {}, queue, 1, 0, 4096, 0, 32, 0);
    EXPECT_TRUE(dumpedFiles().empty());
}

TEST_F(TextureManagerTest, SourceRangesAreCutAtTheEndOfGuestMemory) {
    Prism::LoadOperation& load = loadTable[0];
    load.type = Prism::LoadType::Tile;
    load.tile.lrt = 124;
    load.texture = {std::uint32_t(rdram.size()) - 100, 0, 2, 32};
    startDumping();
    Prism::TileDescriptor tile;
    tile.siz = 2;
    manager.dumpTexture(7, source(), tile, 32, 32, 0);
    EXPECT_EQ(fileText("0000000000000007.v5.rice.rdram"), std::string(rdram.end() - 100, rdram.end()));
}

}  // namespace
}  // namespace prism_test
