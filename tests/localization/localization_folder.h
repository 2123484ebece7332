#pragma once
// A localization folder written for one test: a sound set of files by default (a font of a few
// glyphs, one index entry, one script, no languages), which a test alters file by file. The
// process-wide tables are cleared before and after, so no test sees another's load.

#include "localization/localization_tables.h"
#include "test_support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace localization_test {

struct Rgb {
    std::uint8_t r, g, b;
};

// A 24-bit bottom-up BMP of the given size, each pixel from colour(x, y).
std::vector<std::uint8_t> bmp_image(int width, int height, const std::function<Rgb(int, int)>& colour);

// The glyphs of the default font: " " is cell 0x20, letters A-Z and a-z their ASCII codes, "é" 0xE9.
inline constexpr std::uint8_t kSpaceCell = 0x20;

class LocalizationFolder : public testing::Test {
protected:
    LocalizationFolder();
    ~LocalizationFolder() override;

    // The sound set of files, over whatever a test wrote before.
    void write_defaults() const;
    void write(const std::string& relative, const std::string& text) const;
    void write_bytes(const std::string& relative, const std::vector<std::uint8_t>& bytes) const;
    void remove(const std::string& relative) const;

    // languages.json with these {code, name} elements as raw JSON objects.
    void write_languages(const std::vector<std::string>& elements) const;
    // dialogue_index.json with these raw entry objects.
    void write_dialogue_index(const std::vector<std::string>& entries) const;

    void load() const;
    std::vector<std::string> language_codes() const;

    const std::filesystem::path& folder() const { return temp_.path(); }

    // Byte i is (i * 7 + 3) & 0xFF, so any misplaced copy shows; the last two bytes of the text at
    // kTerminatedText are zero.
    std::vector<std::uint8_t> cartridge;
    static constexpr std::uint32_t kCartridgeSize = 0x1000;
    static constexpr std::uint32_t kTerminatedText = 0x200;

private:
    test_support::TempFolder temp_;
};

// The default font's glyph map as the compiler tests put it in place without a load.
void install_test_glyphs();

}  // namespace localization_test
