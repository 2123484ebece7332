#include "localization/localized_textures.h"

#include "localization/localization_loader.h"
#include "localization_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace localized_textures_test {

using localization_test::bmp_image;
using localization_test::Rgb;
using testing::ElementsAre;
using testing::ElementsAreArray;
using velm::localization::localization_tables;
using velm::localization::localized_picture;
using velm::localization::localized_texture_tables;
using velm::localization::LocalizedTextureRecord;
using velm::localization::texture_key;

// A stored image resource: format 5 or 6, its colours (RGBA5551) and its pixel bytes as stored.
std::vector<std::uint8_t> image_resource(std::uint8_t format, std::uint32_t width, std::uint32_t height,
                                         const std::vector<std::uint16_t>& colours,
                                         const std::vector<std::uint8_t>& pixel_bytes) {
    std::vector<std::uint8_t> body{'B',
                                   'M',
                                   'P',
                                   format,
                                   0,
                                   0,
                                   static_cast<std::uint8_t>(colours.size() >> 8),
                                   static_cast<std::uint8_t>(colours.size())};
    for (const std::uint32_t v : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8)
            body.push_back(static_cast<std::uint8_t>(v >> shift));
    }
    for (const std::uint16_t c : colours) {
        body.push_back(static_cast<std::uint8_t>(c >> 8));
        body.push_back(static_cast<std::uint8_t>(c));
    }
    while ((body.size() - 16) % 8 != 0)
        body.push_back(0);
    body.insert(body.end(), pixel_bytes.begin(), pixel_bytes.end());
    std::vector<std::uint8_t> out{0, 0, 0, 0, 0, 0, 0, 0};
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(body.size() >> shift));
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(body.size() >> shift));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

constexpr std::uint16_t kRed = 0xF801;
constexpr std::uint16_t kGreen = 0x07C1;
constexpr std::uint16_t kBlue = 0x003F;
constexpr std::uint16_t kWhite = 0xFFFF;

class LocalizedTexturesTest : public localization_test::LocalizationFolder {
protected:
    // Places a resource in the cartridge and returns its offset.
    std::uint32_t place(const std::vector<std::uint8_t>& bytes) {
        const auto offset = next_;
        std::copy(bytes.begin(), bytes.end(), cartridge.begin() + offset);
        next_ += static_cast<std::uint32_t>((bytes.size() + 15) & ~std::size_t{15});
        return offset;
    }
    std::string index_entry(const std::string& file, std::uint32_t record, const std::string& extra = "") const {
        return "{\"file\": \"" + file + "\", \"record\": " + std::to_string(record) + extra + "}";
    }
    void write_index(const std::vector<std::string>& entries) const {
        std::string joined;
        for (const auto& e : entries)
            joined += (joined.empty() ? "" : ", ") + e;
        write("texture_index.json", "{\"entries\": [" + joined + "]}");
    }
    std::vector<std::string> record_files() const {
        std::vector<std::string> files;
        for (const auto& r : localized_texture_tables().records)
            files.push_back(r.file);
        return files;
    }

    // 4 x 2, 8-bit: indices 0..3 then 3..0.
    const std::vector<std::uint8_t> eight_bit_ =
        image_resource(6, 4, 2, {0x0000, kRed, kGreen, kBlue}, {0, 1, 2, 3, 3, 2, 1, 0});

private:
    std::uint32_t next_ = 0x800;
};

TEST_F(LocalizedTexturesTest, IndexKeepsUsableEntriesInGuestByteOrder) {
    const std::uint32_t good = place(eight_bit_);
    const std::uint32_t odd_four_bit = place(image_resource(5, 3, 1, {kRed, kGreen}, {0x01, 0x10}));
    const std::uint32_t four_bit = place(image_resource(5, 4, 2, {kRed, kGreen}, {0x01, 0x10, 0x11, 0x00}));
    const std::uint32_t other_format = place(image_resource(7, 4, 2, {kRed}, std::vector<std::uint8_t>(8)));
    const std::uint32_t wide = place(image_resource(6, 513, 1, {kRed}, std::vector<std::uint8_t>(513)));
    const std::uint32_t no_palette = place(image_resource(6, 4, 2, {}, std::vector<std::uint8_t>(8)));
    const std::uint32_t short_pixels = place(image_resource(6, 4, 2, {kRed}, std::vector<std::uint8_t>(7)));
    write_index({
        index_entry("good.bmp", good, R"(, "material": true, "regions": [[1, 0, 3, 2]])"),
        index_entry("../x", good),
        index_entry("a/b", good),
        index_entry("c:d", good),
        index_entry("", good),
        index_entry("odd.bmp", odd_four_bit),
        index_entry("four.bmp", four_bit),
        index_entry("format.bmp", other_format),
        index_entry("wide.bmp", wide),
        index_entry("nopalette.bmp", no_palette),
        index_entry("short.bmp", short_pixels),
        index_entry("zero_region.bmp", good, R"(, "regions": [[0, 0, 0, 1]])"),
        index_entry("outside_region.bmp", good, R"(, "regions": [[2, 0, 3, 1]])"),
        index_entry("again.bmp", good),
    });
    velm::localization::native_texture_index_load(folder(), cartridge);
    EXPECT_THAT(record_files(), ElementsAre("good.bmp", "four.bmp", "again.bmp"));
    const auto& record = localized_texture_tables().records[0];
    EXPECT_EQ(record.format, 1u);
    EXPECT_EQ(record.palette_bytes, 8u);
    EXPECT_TRUE(record.material);
    ASSERT_EQ(record.regions.size(), 1u);
    EXPECT_EQ(record.regions[0].width, 3u);
    EXPECT_THAT(record.palette, ElementsAre(0x00, 0x00, 0xF8, 0x01, 0x07, 0xC1, 0x00, 0x3F));
    EXPECT_THAT(record.data, ElementsAre(0x01, 0xF8, 0x00, 0x00, 0x3F, 0x00, 0xC1, 0x07, 3, 2, 1, 0, 0, 1, 2, 3));
    EXPECT_THAT(localized_texture_tables().keys.at(texture_key(4, 2, 1)), ElementsAre(0u, 2u));
    EXPECT_THAT(localized_texture_tables().keys.at(texture_key(4, 2, 0)), ElementsAre(1u));
}

TEST_F(LocalizedTexturesTest, DamagedIndexDropsEveryRecordButNotTheTexts) {
    const std::uint32_t good = place(eight_bit_);
    const char* damaged[] = {R"({"file": "x.bmp"})", R"({"file": "x.bmp", "record": -1})",
                             R"({"file": "x.bmp", "record": 65536})", R"({"file": 3, "record": 0})"};
    for (const char* entry : damaged) {
        SCOPED_TRACE(entry);
        write_index({index_entry("good.bmp", good), entry});
        write_languages({R"({"code": "en", "name": "English"})"});
        load();
        EXPECT_TRUE(localized_texture_tables().records.empty());
        EXPECT_THAT(language_codes(), ElementsAre("ja", "en"));
        EXPECT_TRUE(localization_tables().texture_tables[1].empty());
    }
}

TEST_F(LocalizedTexturesTest, PicturesOfEachLanguageAreReindexed) {
    const std::uint32_t good = place(eight_bit_);
    write_index({index_entry("sign.bmp", good), index_entry("narrow.bmp", good), index_entry("missing.bmp", good)});
    write_languages({R"({"code": "en", "name": "English"})"});
    write_bytes("en/textures/sign.bmp", bmp_image(4, 2, [](int x, int y) {
                    return y == 0 ? Rgb{255, 255, 255} : Rgb{static_cast<std::uint8_t>(x * 80), 0, 0};
                }));
    write_bytes("en/textures/narrow.bmp", bmp_image(3, 2, [](int, int) { return Rgb{255, 255, 255}; }));
    load();
    const auto& images = localization_tables().texture_tables[1];
    ASSERT_EQ(images.size(), 3u);
    // White first, then the reds of the second row in order: 0, 80, 160, 240 >> 3 in the top bits.
    EXPECT_THAT(std::vector<std::uint8_t>(images[0].pixels.begin(), images[0].pixels.begin() + 8),
                ElementsAre(1, 1, 1, 1, 2, 3, 4, 5));
    EXPECT_EQ(images[0].pixels.size(), 4u * 3 + 32);
    EXPECT_THAT(std::vector<std::uint8_t>(images[0].palette.begin(), images[0].palette.begin() + 14),
                ElementsAre(0x00, 0x00, 0xFF, 0xFF, 0x00, 0x01, 0x50, 0x01, 0xA0, 0x01, 0xF0, 0x01, 0x00, 0x00));
    EXPECT_EQ(images[0].palette.size(), velm::localization::kLocalizedPaletteBytes);
    EXPECT_TRUE(images[1].pixels.empty()) << "a picture one pixel narrower than its record";
    EXPECT_TRUE(images[2].pixels.empty());
}

class LocalizedPictureTest : public testing::Test {
protected:
    static LocalizedTextureRecord record(std::uint32_t width, std::uint32_t height) {
        LocalizedTextureRecord r;
        r.width = width;
        r.height = height;
        r.format = 1;
        r.palette = {0x00, 0x00, 0xF8, 0x01, 0x07, 0xC1, 0x00, 0x3F};
        r.palette_bytes = 8;
        r.data = r.palette;
        for (std::size_t i = 0; i < std::size_t{width} * height; ++i)
            r.data.push_back(static_cast<std::uint8_t>(i % 4));
        for (std::size_t i = 0; i < r.data.size(); i += 4)
            std::reverse(r.data.begin() + i, r.data.begin() + i + 4);
        return r;
    }
    static std::vector<std::uint8_t> rgba(std::size_t count,
                                          const std::function<std::array<std::uint8_t, 4>(std::size_t)>& at) {
        std::vector<std::uint8_t> out;
        for (std::size_t i = 0; i < count; ++i) {
            const auto c = at(i);
            out.insert(out.end(), c.begin(), c.end());
        }
        return out;
    }
};

// The palette holds 256 entries with the transparent one: 255 opaque colours fit, 256 do not.
TEST_F(LocalizedPictureTest, AtMost256ColoursWithTheTransparentOne) {
    const auto distinct = [](std::size_t i) {
        return std::array<std::uint8_t, 4>{static_cast<std::uint8_t>((i % 32) << 3),
                                           static_cast<std::uint8_t>((i / 32) << 3), 0x80, 0xFF};
    };
    const auto fits = localized_picture(record(255, 1), rgba(255, distinct));
    ASSERT_FALSE(fits.pixels.empty());
    EXPECT_EQ(fits.pixels[254], 255);
    const auto over = localized_picture(record(256, 1), rgba(256, distinct));
    EXPECT_TRUE(over.pixels.empty());
    EXPECT_TRUE(over.palette.empty());
}

TEST_F(LocalizedPictureTest, TransparentPixelsShareEntryZero) {
    const auto image =
        localized_picture(record(4, 2), rgba(8, [](std::size_t i) {
                              return std::array<std::uint8_t, 4>{static_cast<std::uint8_t>(i * 30), 9, 9, 0x7F};
                          }));
    EXPECT_THAT(std::vector<std::uint8_t>(image.pixels.begin(), image.pixels.begin() + 8), testing::Each(0));
    EXPECT_THAT(image.palette, testing::Each(0));
}

// Outside its regions the picture keeps the Japanese pixels; a material record also gets the
// picture in its own palette, nearest colour first.
TEST_F(LocalizedPictureTest, RegionsKeepTheJapanesePixelsAndMaterialsTakeTheNearestEntry) {
    auto r = record(4, 1);  // Japanese indices 0, 1, 2, 3: clear, red, green, blue
    r.regions = {{2, 0, 2, 1}};
    r.material = true;
    const auto image = localized_picture(r, rgba(4, [](std::size_t) {
                                             return std::array<std::uint8_t, 4>{250, 10, 10, 255};
                                         }));
    // Pixels 0 and 1 are the Japanese clear and red; 2 and 3 the picture's near-red 0xF8 0x43.
    EXPECT_THAT(std::vector<std::uint8_t>(image.pixels.begin(), image.pixels.begin() + 4), ElementsAre(0, 1, 2, 2));
    EXPECT_THAT(std::vector<std::uint8_t>(image.palette.begin(), image.palette.begin() + 6),
                ElementsAre(0x00, 0x00, 0xF8, 0x01, 0xF8, 0x43));
    EXPECT_THAT(std::vector<std::uint8_t>(image.material_pixels.begin(), image.material_pixels.begin() + 4),
                ElementsAre(0, 1, 1, 1));
    EXPECT_EQ(image.material_pixels.size(), 4u + 32);
}

}  // namespace localized_textures_test
