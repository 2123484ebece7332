// Replacement images and the low-mip cache decoded into upload bytes, with sizes worked by hand
// from the DDS layout (blocks of 4 x 4 texels, rows pitched to 256 bytes, levels aligned to 512).
#include "pack_fixtures.h"

#include "prism/packs/low_mip_cache.h"
#include "prism/packs/replacement_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

namespace {

using namespace packs_test;
using namespace Prism;

void put32(Bytes& out, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// A DDS header after the published layout: magic, then the 124-byte header at offset 4.
Bytes ddsHeader(std::uint32_t width, std::uint32_t height, std::uint32_t mips, const char* fourCC,
                std::uint32_t caps2 = 0) {
    Bytes out(128, 0);
    out[0] = 'D', out[1] = 'D', out[2] = 'S', out[3] = ' ';
    put32(out, 4, 124);
    put32(out, 12, height);
    put32(out, 16, width);
    put32(out, 28, mips);
    put32(out, 80, 0x4);  // pixel format flags: FourCC
    out[84] = fourCC[0], out[85] = fourCC[1], out[86] = fourCC[2], out[87] = fourCC[3];
    put32(out, 112, caps2);
    return out;
}

Bytes withDX10(Bytes header, std::uint32_t dxgi, std::uint32_t dimension, std::uint32_t misc, std::uint32_t array) {
    header.resize(148, 0);
    put32(header, 128, dxgi);
    put32(header, 132, dimension);
    put32(header, 136, misc);
    put32(header, 140, array);
    return header;
}

// Each texel byte distinct by position so a misplaced row shows.
void appendPattern(Bytes& out, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        out.push_back(static_cast<std::uint8_t>(i * 7 + 1));
    }
}

TEST(ReplacementImage, BC1LevelIsPitchedTo256Bytes) {
    Bytes file = ddsHeader(100, 60, 1, "DXT1");
    appendPattern(file, 25 * 8 * 15);  // 25 blocks of 8 bytes per row, 15 rows
    const auto image = decodeReplacementImage(file.data(), file.size());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->format, 54u + 71 - 70);
    EXPECT_EQ(image->width, 100u);
    EXPECT_EQ(image->height, 60u);
    EXPECT_EQ(image->upload.size(), 3840u);
    ASSERT_EQ(image->levels.size(), 1u);
    EXPECT_EQ(image->levels[0].rowPitch, 256u);
    EXPECT_EQ(image->levels[0].rowWidth, 4u * (256 / 8));
    EXPECT_EQ(image->upload[256], file[128 + 200]) << "row 1 starts at the pitch";
    EXPECT_EQ(image->upload[200], 0) << "padding stays zero";
}

TEST(ReplacementImage, BC3IsPaddedToWholeBlocks) {
    Bytes file = ddsHeader(30, 30, 1, "DXT5");
    appendPattern(file, 8 * 16 * 8);
    const auto image = decodeReplacementImage(file.data(), file.size());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 32u);
    EXPECT_EQ(image->height, 32u);
}

TEST(ReplacementImage, RGBA8MipChainOffsets) {
    Bytes file = withDX10(ddsHeader(64, 64, 7, "DX10"), 28, 3, 0, 1);
    std::size_t texels = 0;
    for (int i = 0; i < 7; ++i) {
        texels += std::size_t(64 >> i) * (64 >> i);
    }
    appendPattern(file, texels * 4);
    const auto image = decodeReplacementImage(file.data(), file.size());
    ASSERT_TRUE(image);
    std::vector<std::uint64_t> offsets;
    for (const auto& level : image->levels) {
        offsets.push_back(level.offset);
    }
    EXPECT_EQ(offsets, (std::vector<std::uint64_t>{0, 16384, 24576, 28672, 30720, 31744, 32256}));
    EXPECT_EQ(image->upload.size(), 32512u);
    // Level 1 (32 x 32 texels, 128 packed bytes a row) comes from the file right after level 0.
    EXPECT_EQ(image->upload[16384 + 256], file[148 + 64 * 64 * 4 + 128]);
}

// A 3 x 2 RGBA PNG whose texel bytes are 1..24, written with python3's zlib.
Bytes smallPNG() {
    return {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
            0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x9d, 0x74, 0x66,
            0x1a, 0x00, 0x00, 0x00, 0x22, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x60, 0x64, 0x62, 0x66,
            0x61, 0x65, 0x63, 0xe7, 0xe0, 0xe4, 0xe2, 0xe6, 0x61, 0xe0, 0xe5, 0xe3, 0x17, 0x10, 0x14, 0x12,
            0x16, 0x11, 0x15, 0x13, 0x97, 0x00, 0x00, 0x0a, 0x90, 0x01, 0x2d, 0x9d, 0xab, 0x08, 0xad, 0x00,
            0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
}

TEST(ReplacementImage, PNGBecomesOneRGBA8Level) {
    const Bytes png = smallPNG();
    const auto image = decodeReplacementImage(png.data(), png.size());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->format, 20u);
    EXPECT_EQ(image->dimension, 2u) << "a picture is a two-dimensional texture";
    EXPECT_EQ(image->width, 3u);
    EXPECT_EQ(image->height, 2u);
    EXPECT_EQ(image->levels[0].rowPitch, 256u);
    EXPECT_EQ(image->upload.size(), 512u);
    EXPECT_EQ(image->upload[11], 12);
    EXPECT_EQ(image->upload[256], 13);
}

// The upload an image's header states is held to the limit before anything is decoded: a 3 x 2 PNG
// takes two 256-byte rows, the BC1 image 15 of them.
TEST(ReplacementImage, StatedSizeIsHeldToTheLimit) {
    const Bytes png = smallPNG();
    Bytes bc1 = ddsHeader(100, 60, 1, "DXT1");
    appendPattern(bc1, 25 * 8 * 15);
    const std::tuple<const char*, const Bytes*, std::uint64_t> files[] = {{"PNG", &png, 512}, {"DDS", &bc1, 3840}};
    for (const auto& [what, file, upload] : files) {
        EXPECT_TRUE(decodeReplacementImage(file->data(), file->size(), {kMaxReplacementEdge, upload})) << what;
        EXPECT_FALSE(decodeReplacementImage(file->data(), file->size(), {kMaxReplacementEdge, upload - 1})) << what;
    }
}

// Every chunk must fit the file before the decoder sizes a buffer by it. The first case is what the
// image fuzzer found: 101 bytes whose IDAT chunk states 0x7FFFFFFF bytes of data.
TEST(ReplacementImage, PNGChunksMustFitTheFile) {
    const Bytes png = smallPNG();
    const auto withLength = [&](std::size_t at, std::uint32_t length) {
        Bytes file = png;
        for (int i = 0; i < 4; ++i) {
            file[at + i] = static_cast<std::uint8_t>(length >> (24 - 8 * i));
        }
        return file;
    };
    // The chunks of smallPNG: IHDR at 8 (13 bytes of data), IDAT at 33 (34 bytes), IEND at 79.
    Bytes found(png.begin(), png.begin() + 33);
    for (const std::uint8_t b : {0x7f, 0xff, 0xff, 0xff, 0x49, 0x44, 0x41, 0x54}) {
        found.push_back(b);
    }
    for (std::uint8_t i = 0; found.size() < 101; ++i) {
        found.push_back(static_cast<std::uint8_t>(0x78 + 37 * i));
    }
    const Bytes withoutEnd(png.begin(), png.begin() + 79);
    Bytes trailing = png;
    trailing.insert(trailing.end(), {0xde, 0xad});
    Bytes endWithData = withLength(79, 1);
    endWithData.push_back(0x5c);
    struct Case {
        const char* what;
        Bytes file;
        bool fits;
    };
    const Case cases[] = {
        {"the fuzzer's 101-byte file", found, false},
        {"the whole image", png, true},
        {"bytes after IEND", trailing, true},
        {"IDAT one byte longer than the file holds", withLength(33, 35 + 12), false},
        {"IDAT swallowing IEND", withLength(33, 91 - 33 - 12), false},
        {"IEND with one byte of data, in the file", endWithData, true},
        {"IEND with one byte of data, past the file", withLength(79, 1), false},
        {"IHDR stating 4 GiB", withLength(8, 0xFFFFFFFF), false},
        {"no IEND", withoutEnd, false},
        {"IEND cut short", Bytes(png.begin(), png.end() - 1), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pngChunksFitFile(c.file.data(), c.file.size()), c.fits) << c.what;
        if (!c.fits) {
            EXPECT_FALSE(decodeReplacementImage(c.file.data(), c.file.size())) << c.what;
        }
    }
}

// A PNG signature, a header chunk stating the size and an end chunk: enough for the size to be
// judged. Checksums are not read. Colour type 6 is RGBA, 2 RGB.
Bytes pngHeader(std::uint32_t width, std::uint32_t height, std::uint8_t bitDepth = 8, std::uint8_t colourType = 6) {
    Bytes out{0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (const std::uint32_t value : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            out.push_back(static_cast<std::uint8_t>(value >> shift));
        }
    }
    out.insert(out.end(), {bitDepth, colourType, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'I', 'E', 'N', 'D', 0, 0, 0, 0});
    return out;
}

// Every refused file says why, and whatever the first bytes and the file's size show is said before
// the file is read whole: the reason then comes from the head alone.
TEST(ReplacementImage, RefusedFilesSayWhy) {
    Bytes truncated = ddsHeader(100, 60, 1, "DXT1");
    appendPattern(truncated, 25 * 8 * 15 - 1);
    Bytes legacyCube = ddsHeader(4, 4, 1, "DXT1", 0x200 | 0xFC00);
    appendPattern(legacyCube, 6 * 8);
    Bytes legacyVolume = ddsHeader(4, 4, 1, "DXT1", 0x200000);
    appendPattern(legacyVolume, 64);
    Bytes dx10Cube = withDX10(ddsHeader(4, 4, 1, "DX10"), 71, 3, 0x4, 1);
    appendPattern(dx10Cube, 6 * 8);
    Bytes dx10Volume = withDX10(ddsHeader(4, 4, 1, "DX10"), 71, 4, 0, 1);
    appendPattern(dx10Volume, 64);
    Bytes dx10Array = withDX10(ddsHeader(4, 4, 1, "DX10"), 71, 3, 0, 2);
    appendPattern(dx10Array, 16);
    Bytes srgb = withDX10(ddsHeader(4, 4, 1, "DX10"), 29, 3, 0, 1);  // RGBA8 sRGB: no GPU format
    appendPattern(srgb, 64);
    Bytes wide = ddsHeader(1u << 20, 4, 1, "DXT1");
    Bytes bigBC1 = ddsHeader(16384, 16384, 1, "DXT1");
    Bytes chunkPastEnd = smallPNG();
    chunkPastEnd[36] = 0x7F;  // the IDAT chunk's length
    Bytes badData = smallPNG();
    badData[41] = 0xFF;  // the zlib header's first byte inside IDAT
    const std::string flat = "it is a three-dimensional, cube-map or array texture, not a flat image";
    const struct {
        const char* what;
        Bytes file;
        const char* why;
        bool fromHead;
    } cases[] = {
        {"truncated", truncated, "its levels need 3128 bytes but the file holds 3127", true},
        {"legacy cube", legacyCube, flat.c_str(), true},
        {"legacy volume", legacyVolume, flat.c_str(), true},
        {"DX10 cube", dx10Cube, flat.c_str(), true},
        {"DX10 volume", dx10Volume, flat.c_str(), true},
        {"DX10 array", dx10Array, flat.c_str(), true},
        {"sRGB", srgb, "its DXGI format 29 has no texture format here", true},
        {"wide", wide, "it states 1048576 x 4 texels, beyond the largest edge of 16384", true},
        // 4096 x 4096 blocks of 8 bytes: rows of 32 KiB, 128 MiB: within the upload limit, but the
        // header is all there is.
        {"stated levels", bigBC1, "its levels need 134217856 bytes but the file holds 128", true},
        {"GIF", bytesOf("GIF89a and the rest"), "it is neither a DDS nor a PNG file", true},
        {"short DDS header", bytesOf("DDS too short"), "its DDS header is incomplete or damaged", true},
        {"16384 x 16384 PNG", pngHeader(16384, 16384),
         "it would take 1073741824 upload bytes, beyond the limit of 536870912", true},
        // 11584 x 11584 RGBA8 is 536756224 upload bytes, within the limit; at 16 bits a sample the
        // decoder holds 8 bytes a pixel.
        {"16-bit RGBA PNG", pngHeader(11584, 11584, 16, 6),
         "decoding it holds 1073512448 bytes, beyond the limit of 536870912", true},
        // 9472 x 9472: 358875136 upload bytes, 6 bytes a pixel while decoded.
        {"16-bit RGB PNG", pngHeader(9472, 9472, 16, 2),
         "decoding it holds 538312704 bytes, beyond the limit of 536870912", true},
        {"PNG beyond the edge", pngHeader(16385, 1),
         "it states 16385 x 1 pixels, outside 1 to the largest edge of 16384", true},
        {"empty PNG", pngHeader(0, 3), "it states 0 x 3 pixels, outside 1 to the largest edge of 16384", true},
        {"PNG header cut short", Bytes(badData.begin(), badData.begin() + 30),
         "its PNG header is incomplete or damaged", true},
        {"PNG chunk past the end", chunkPastEnd, "its PNG chunks reach past the end of the file", false},
        {"PNG data", badData, "its PNG data cannot be decoded (bad zlib header)", false},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(decodeReplacementImage(c.file.data(), c.file.size(), {}, &why)) << c.what;
        EXPECT_EQ(why, c.why) << c.what;
        const std::size_t head = std::min(c.file.size(), kReplacementHeadSize);
        EXPECT_EQ(replacementHeadRefusal(c.file.data(), head, c.file.size()), c.fromHead ? c.why : "") << c.what;
    }
}

TEST(ReplacementImage, ImagesWithinTheLimitsPassTheirHeads) {
    Bytes bc1 = ddsHeader(100, 60, 1, "DXT1");
    appendPattern(bc1, 25 * 8 * 15);
    const Bytes png = smallPNG();
    // The largest square RGBA8 PNG within the limit, and 16-bit ones whose decoded image is too.
    const Bytes largest = pngHeader(11584, 11584);
    const Bytes deepGrey = pngHeader(11584, 11584, 16, 0);
    const Bytes deepRGBA = pngHeader(8192, 8192, 16, 6);
    // The replacement memory each will take: rows pitched to 256 bytes, RGBA8 for every PNG.
    const std::pair<const Bytes*, std::uint64_t> files[] = {{&bc1, 15 * 256},
                                                            {&png, 2 * 256},
                                                            {&largest, 11584ull * 46336},
                                                            {&deepGrey, 11584ull * 46336},
                                                            {&deepRGBA, 8192ull * 32768}};
    for (const auto& [file, uploadSize] : files) {
        const std::size_t head = std::min(file->size(), kReplacementHeadSize);
        EXPECT_EQ(replacementHeadRefusal(file->data(), head, file->size()), "");
        EXPECT_EQ(replacementHeadUploadSize(file->data(), head, file->size()), uploadSize);
    }
}

// One low-mip entry after the file layout: header, sizes, pitches, path, then each level aligned
// to 512 bytes from the start of the file.
void appendLowMip(Bytes& out, std::uint32_t version, const std::string& path, std::uint8_t fill) {
    const std::uint32_t header[] = {0x434d4f4c, version, 8,   4,  28, 2, static_cast<std::uint32_t>(path.size()),
                                    1024,       512,     256, 256};  // 8 x 4 RGBA8: 4 rows then 2 rows of 256 bytes
    for (std::uint32_t word : header) {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<std::uint8_t>(word >> (8 * i)));
        }
    }
    out.insert(out.end(), path.begin(), path.end());
    for (std::uint32_t levelSize : {1024u, 512u}) {
        out.resize((out.size() + 511) / 512 * 512, 0);
        out.insert(out.end(), levelSize, fill);
    }
}

TEST(LowMipCache, EntriesAndTheirLevels) {
    Bytes file;
    appendLowMip(file, 3, "a\\b.dds", 0xA1);
    appendLowMip(file, 2, "known.png", 0xB2);
    appendLowMip(file, 3, "a/b.dds", 0xC3);
    std::unordered_map<std::string, LowMipEntry> entries;
    ASSERT_TRUE(readLowMipCache(file.data(), file.size(), {"known.png"}, entries));
    ASSERT_EQ(entries.size(), 1u);
    const auto& entry = entries.at("a/b.dds");
    EXPECT_EQ(entry.memorySize, 1536u);
    ASSERT_EQ(entry.levels.size(), 2u);
    EXPECT_EQ(entry.levels[1].width, 4u);
    EXPECT_EQ(entry.levels[1].height, 2u);
    EXPECT_EQ(entry.levels[0].rowWidth, 64u);
    EXPECT_EQ(file[entry.levels[0].offset], 0xC3) << "the later entry of a path wins";
}

TEST(LowMipCache, DamagedFilesLoadNothing) {
    Bytes good;
    appendLowMip(good, 3, "first.dds", 1);
    Bytes version4 = good;
    appendLowMip(version4, 4, "second.dds", 2);
    Bytes truncated = good;
    appendLowMip(truncated, 3, "second.dds", 2);
    truncated.pop_back();
    Bytes badMagic = good;
    appendLowMip(badMagic, 3, "second.dds", 2);
    badMagic[good.size()] = 'X';
    for (const Bytes* file : {&version4, &truncated, &badMagic}) {
        std::unordered_map<std::string, LowMipEntry> entries;
        EXPECT_FALSE(readLowMipCache(file->data(), file->size(), {}, entries));
        EXPECT_TRUE(entries.empty());
    }
}

}  // namespace
