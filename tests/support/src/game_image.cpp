#include "test_support/game_image.h"

#include "formats/display_list.h"
#include "game/section00/addresses.h"
#include "game/section00/audio_manager.h"
#include "game/section00/boot.h"
#include "game/section00/frame_build.h"
#include "runtime/runtime.h"

#include <xxhash.h>

#include <algorithm>
#include <bit>
#include <fstream>
#include <stdexcept>
#include <string>

namespace test_support {

namespace {
// Named after the file: the library compiles in batches, and each file gives its own names.
namespace game_image {

constexpr std::uint32_t kEntry = game::section00::fn::velm_entry;
constexpr std::uint32_t kInternalNameOffset = 0x20;

// The kernel's 80-byte video mode records; the scheduler takes record 2 on an NTSC console, and
// every screen's set-up then the game's own low-resolution record of a 320-pixel screen. Both hold
// the same mode, as on the cartridge: a record of zeros would give the VI no width or scale, and
// every picture would be black.
constexpr std::uint32_t kNtscModeIndex = 2;
// The console's documented NTSC low-resolution non-interlaced mode (type 2): control, width, burst,
// vertical sync, horizontal sync, leap, horizontal start, x scale, vertical current; then each
// field's origin, y scale, vertical start, vertical burst and vertical interrupt.
constexpr std::uint32_t kNtscLan1[] = {
    0x02000000, 0x0000311E, 320,        0x03E52239, 0x0000020D, 0x00000C15, 0x0C150C15,
    0x006C02EC, 0x00000200, 0x00000000, 0x00000280, 0x00000400, 0x002501FF, 0x000E0204,
    0x00000002, 0x00000280, 0x00000400, 0x002501FF, 0x000E0204, 0x00000002,
};

// Where the image keeps the audio thread's routine table in section 0's data, in a range no
// function of section 0 occupies.
constexpr std::uint32_t kAudioRoutineTable = 0x8007E100;

// The synthesizer's sample conversions: microseconds x rate / divisor + rounding, for whole samples
// and for the 16-sample grid.
constexpr std::uint32_t kSampleConversions[] = {0x8007E6A0, 0x8007E6B0};
constexpr double kMicrosecondsPerSecond = 1000000.0;
constexpr double kRounding = 0.5;

// The fixed display lists the frame's opening calls by their physical addresses, and the one the
// split-screen minigames call to draw on the whole screen again after their quarters: each a no-op
// that carries the list's own address (so that a trace shows which list ran), then the end; the
// first, which opens every frame, and the minigames' load the 320 x 240 viewport between them.
constexpr std::uint32_t kFrameLists[] = {0x8006FDD0, 0x8006FDA0, 0x8006FC60, 0x8006FB98, 0x8006FE38};
constexpr std::uint32_t kWholeScreenLists[] = {kFrameLists[0], kFrameLists[4]};
// The viewport's scale and translation, x, y and depth, in quarter pixels and depth units: the
// whole screen, half of it either side of its centre.
constexpr std::int16_t kViewport[] = {640, 480, 511, 0, 640, 480, 511, 0};

// Every item is an image block: a 16-byte header (kind 3, 8-bit texels without a palette; no
// palette entries; width; height), then its texels, each item's different from every other's.
constexpr std::uint32_t kItemHeaderSize = 16;
constexpr std::uint32_t kImageKind = 3;
constexpr std::uint32_t kImageWidth = 8;
constexpr std::uint32_t kImageHeight = 4;

// The kernel's graphics microcode table: {text, data} per entry; the game uses entry 0.
constexpr std::uint32_t kMicrocodeTable = 0x8006FAA8;

}  // namespace game_image
}  // namespace

std::uint32_t GameImage::boot_rom(std::uint32_t address) {
    using namespace game_image;
    if (address - kEntry >= runtime::kBootCopySize) {
        throw std::out_of_range("not in the boot copy");
    }
    return runtime::kBootRomOffset + (address - kEntry);
}

GameImage::GameImage(const std::vector<std::uint16_t>& audio_microcode_data, SectionRowOrder order) {
    put_header();
    put_video_mode();
    put_microcodes();
    put_audio(audio_microcode_data);
    put_sample_conversions();
    put_frame_lists();
    put_world();
    put_opening();
    // After the world, which lays out the stages' spawn lists from the sections' stage rows: each
    // section then writes its overlay's range entry, its kinds' descriptors and their data.
    std::vector<SectionImageRows> sections(section_image_rows().begin(), section_image_rows().end());
    if (order == SectionRowOrder::reversed) {
        std::reverse(sections.begin(), sections.end());
    }
    for (const SectionImageRows& section : sections) {
        section.put(rows_);
    }
    put_rom_items();
}

void GameImage::put_boot_double(std::uint32_t address, double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    put_boot_word(address, static_cast<std::uint32_t>(bits >> 32));
    put_boot_word(address + 4, static_cast<std::uint32_t>(bits));
}

void GameImage::put_header() {
    using namespace game_image;
    // PI timing word, clock rate, entry point, as every cartridge begins.
    cartridge_.put_u32(0x0, 0x80371240);
    cartridge_.put_u32(0x4, 0x0000000F);
    cartridge_.put_u32(0x8, kEntry);
    const std::string name = kInternalName;
    cartridge_.put(kInternalNameOffset, std::vector<std::uint8_t>(name.begin(), name.end()));
}

void GameImage::put_video_mode() {
    using namespace game_image;
    namespace s0 = game::section00;
    for (const std::uint32_t record :
         {s0::kVideoModes + s0::kVideoModeSize * kNtscModeIndex, s0::kViModeLowResolution}) {
        for (std::uint32_t i = 0; i < std::size(kNtscLan1); ++i) {
            put_boot_word(record + 4 * i, kNtscLan1[i]);
        }
    }
    // The screen stays blank until the first frame is swapped in, which the cartridge's data marks
    // as still to come.
    put_boot_word(s0::kFirstFrameFlag, 1);
}

void GameImage::put_microcodes() {
    using namespace game_image;
    put_boot_word(kMicrocodeTable, kMicrocodeText);
    put_boot_word(kMicrocodeTable + 4, kMicrocodeData);
    // Words no other place of the image repeats, so that a hash of the wrong range differs; their
    // top byte is a no-op command, should a display list run into them.
    for (std::uint32_t i = 0; i < kMicrocodeTextSize; i += 4) {
        put_boot_word(kMicrocodeText + i, 0x007E0000u + i);
    }
    for (std::uint32_t i = 0; i < kMicrocodeDataSize; i += 4) {
        put_boot_word(kMicrocodeData + i, 0x00DA0000u + i);
    }
}

void GameImage::put_frame_lists() {
    using namespace game_image;
    for (const std::uint32_t list : kFrameLists) {
        std::uint32_t at = list;
        const auto command = [&](std::uint32_t w0, std::uint32_t w1) {
            put_boot_word(at, w0);
            put_boot_word(at + 4, w1);
            at += 8;
        };
        command(0, list);
        if (std::find(std::begin(kWholeScreenLists), std::end(kWholeScreenLists), list) !=
            std::end(kWholeScreenLists)) {
            command(formats::gbi::kMoveMemViewport, game::section00::kSwitchViewport);
        }
        command(formats::gbi::kEndDisplayList, 0);
    }
    for (std::uint32_t i = 0; i < std::size(kViewport); i += 2) {
        put_boot_word(game::section00::kSwitchViewport + 2 * i,
                      static_cast<std::uint32_t>(static_cast<std::uint16_t>(kViewport[i])) << 16 |
                          static_cast<std::uint16_t>(kViewport[i + 1]));
    }
}

std::vector<std::uint8_t> GameImage::default_item(std::uint32_t table, std::uint32_t item) {
    using namespace game_image;
    std::vector<std::uint8_t> block;
    for (const std::uint32_t word : {kImageKind, 0u, kImageWidth, kImageHeight}) {
        append_u32(block, word);
    }
    for (std::uint32_t texel = 0; texel < kImageWidth * kImageHeight; ++texel) {
        block.push_back(static_cast<std::uint8_t>(table * 61 + item * 7 + texel * 13 + 1));
    }
    return block;
}

std::vector<std::uint8_t> GameImage::item_bytes(std::uint32_t table, std::uint32_t number) const {
    const auto special = items_.find({table, number});
    return special != items_.end() ? special->second : default_item(table, number);
}

void GameImage::put_rom_items() {
    using namespace game_image;
    for (const RomItemTable& table : kRomItemTables) {
        std::uint32_t offset = 0;
        for (std::uint32_t item = 0; item < table.items; ++item) {
            put_boot_word(table.offsets + 4 * item, offset);
            const std::vector<std::uint8_t> stored = item_bytes(table.number, item);
            cartridge_.put_item(table.base + offset, 0, stored, static_cast<std::uint32_t>(stored.size()));
            offset += kItemHeaderSize + static_cast<std::uint32_t>(stored.size());
        }
        put_boot_word(table.offsets + 4 * table.items, offset);
    }
}

void GameImage::put_sample_conversions() {
    using namespace game_image;
    for (const std::uint32_t conversion : kSampleConversions) {
        put_boot_double(conversion, kMicrosecondsPerSecond);
        put_boot_double(conversion + 8, kRounding);
    }
}

// The audio microcode's data image runs 0x40 bytes into the graphics microcode's data, which its
// task copies along; there the audio data stands, and the graphics data's hash covers it.
void GameImage::put_audio(const std::vector<std::uint16_t>& audio_microcode_data) {
    using namespace game_image;
    namespace s0 = game::section00;
    for (std::uint32_t i = 0; i < audio_microcode_data.size(); ++i) {
        const std::uint16_t half = audio_microcode_data[i];
        cartridge_.put(boot_rom(s0::kAudioUcodeData) + 2 * i,
                       {static_cast<std::uint8_t>(half >> 8), static_cast<std::uint8_t>(half)});
    }
    put_boot_word(s0::kAudioThreadRoutines, kAudioRoutineTable);
    put_boot_word(kAudioRoutineTable, s0::fn::velm_audio_client_setup);
    put_boot_word(kAudioRoutineTable + 4, s0::fn::velm_audio_wait_retrace);
    put_boot_word(kAudioRoutineTable + 8, s0::fn::velm_audio_run_task);
}

std::uint64_t GameImage::guest_ram_hash(std::uint32_t address, std::uint32_t size) {
    const std::uint32_t offset = boot_rom(address);
    std::vector<std::uint8_t> host(size);
    for (std::uint32_t i = 0; i < size; ++i) {
        host[i] = bytes()[offset + (i ^ 3)];
    }
    return XXH3_64bits(host.data(), host.size());
}

void GameImage::write(const std::filesystem::path& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes().data()), static_cast<std::streamsize>(bytes().size()));
}

}  // namespace test_support
