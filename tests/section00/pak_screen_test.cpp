// The boot-time controller-pak screen against a pak behind the serial interface, a controller
// whose buttons follow a script (one entry per pad read), a font packed into the bit stream the
// console's screen reads, and the framebuffer it draws into, looked at once per retrace.
#include "game/section00/pak_screen.h"
#include "accessory_fixture.h"
#include "game/section00/pak_file_system.h"
#include "game/section00/rumble.h"
#include "game/section00/serial_glue.h"
#include "osemu/callbacks.h"
#include "osemu/os_records.h"
#include "pak_images.h"
#include "runtime/os_calls.h"

#include <functional>
#include <map>
#include <stdexcept>
#include <vector>

namespace {

using namespace section00_test;
using namespace game::section00;

constexpr std::uint16_t kStart = osemu::kContButtonStart;
constexpr std::uint16_t kUp = osemu::kContButtonUp;
constexpr std::uint16_t kDown = osemu::kContButtonDown;
constexpr std::uint16_t kLR = 0x0030;

constexpr std::uint32_t kGlyphs = 134;
constexpr std::uint32_t kFontGroups = 0x80076FB8;
constexpr std::uint32_t kFontRamBits = 0x80076A80;
constexpr std::uint32_t kFontCartridgeOffset = 0xB70;
constexpr std::uint32_t kMarkOr = 0x80076FC0;
constexpr std::uint32_t kMarkAnd = 0x80076FC4;
constexpr std::uint32_t kPulseColours = 0x80076A6C;
constexpr std::uint32_t kSerialAccessQueue = 0x800FEC70;
constexpr std::uint32_t kRetraceQueue = 0x80410000;

// The glyph rows 2-15 of a font, 13 bits each, packed most significant bit first with two bits
// between glyphs, as the cartridge and the data image carry them.
class FontStream {
public:
    void glyph(const std::array<std::uint16_t, 14>& rows) {
        for (const std::uint16_t row : rows) {
            put(row, 13);
        }
        put(0, 2);
    }
    std::vector<std::uint32_t> words() const {
        std::vector<std::uint32_t> words((bits_.size() + 31) / 32 + 1, 0);
        for (std::size_t i = 0; i < bits_.size(); ++i) {
            if (bits_[i]) {
                words[i / 32] |= 0x80000000u >> (i % 32);
            }
        }
        return words;
    }

private:
    void put(std::uint32_t value, int count) {
        for (int bit = count - 1; bit >= 0; --bit) {
            bits_.push_back(((value >> bit) & 1u) != 0);
        }
    }
    std::vector<bool> bits_;
};

// Four groups as the game's table lists them; the last one comes from guest RAM.
struct FontGroup {
    std::uint8_t first;
    std::uint8_t count;
};

class PakScreenTest : public AccessoryTest {
protected:
    PakScreenTest() {
        // The serial queue's message slot away from the framebuffer the screen clears.
        osemu::create_message_queue(rdram, kQueue, 0x80400000, 1);
        osemu::create_message_queue(rdram, kRetraceQueue, kRetraceQueue + 32, 1);
        emulator.plug(0, Kind::kControllerPak);
        osemu::InputCallbacks input;
        input.get_input = [this](int port, std::uint16_t* buttons, float* x, float* y) {
            *x = 0.0f;
            *y = 0.0f;
            *buttons = port == 0 ? next_buttons() : 0;
            return true;
        };
        input.device_info = [this](int port) -> std::uint64_t {
            return port == 0 ? 1u | (std::uint64_t{pak_in_slot ? 2u : 0u} << 32) : 0;
        };
        osemu::install_callback_groups({}, {}, {}, input, {}, {}, {}, {});
        // The retraces come from nowhere in a test: each wait for one is a frame to look at.
        test_support::add_guest_function(runtime::os_call_address<message_receive_runtime>,
                                         [this](std::uint8_t* r, guest_context* c) {
                                             const auto queue = static_cast<std::uint32_t>(c->r[reg::a0]);
                                             const osemu::velm_os_mesg_queue record{mem, queue};
                                             if (queue == kQueue && record.valid_count == 0) {
                                                 return;  // a pad read's completion, an event of the OS
                                             }
                                             if (queue == kQueue || queue == kSerialAccessQueue) {
                                                 message_receive_runtime(r, c);
                                             } else {
                                                 frames.push_back(snapshot());
                                             }
                                         });
        for (const std::uint32_t address :
             {runtime::os_call_address<vi_blank_runtime>, runtime::os_call_address<vi_swap_buffer_runtime>,
              runtime::os_call_address<vi_set_event_runtime>, runtime::os_call_address<vi_set_mode_runtime>}) {
            stand_in(address);
        }
        plant_font(numbered_font());
        plant_texts();
    }

    std::uint16_t next_buttons() {
        if (reads_ == script.size()) {
            throw std::runtime_error("the pad script ran out: the screen did not leave");
        }
        if (const auto action = actions.find(reads_); action != actions.end()) {
            action->second();
        }
        return script[reads_++];
    }

    // Glyph g has the pixel of column 3 of its row 2 set, and g in the seven columns after it, so a
    // drawn glyph names itself and leaves its neighbours' columns alone.
    static std::vector<std::array<std::uint16_t, 14>> numbered_font() {
        std::vector<std::array<std::uint16_t, 14>> font(kGlyphs);
        for (std::uint32_t g = 0; g < kGlyphs; ++g) {
            font[g][0] = static_cast<std::uint16_t>(0x1000 | (g & 0x7F) << 5);
        }
        return font;
    }

    void insert_pak(const PakImage& image) { emulator.pak(0) = image.card(); }
    std::vector<std::uint8_t> block_bytes(std::uint32_t n) {
        const std::uint8_t* block = emulator.pak(0).data() + 32 * n;
        return {block, block + 32};
    }
    void set_script(std::vector<std::uint16_t> buttons) {
        script = std::move(buttons);
        reads_ = 0;
    }

    void plant_font(const std::vector<std::array<std::uint16_t, 14>>& font,
                    const std::array<FontGroup, 4>& groups = {{{0, 60}, {60, 40}, {100, 20}, {120, 14}}}) {
        FontStream cartridge;
        FontStream ram;
        for (std::uint32_t group = 0; group < 4; ++group) {
            mem.set_u8(kFontGroups + 2 * group, groups[group].first);
            mem.set_u8(kFontGroups + 2 * group + 1, groups[group].count);
            for (std::uint32_t g = groups[group].first; g < groups[group].first + groups[group].count; ++g) {
                (group == 3 ? ram : cartridge).glyph(font[g]);
            }
        }
        std::vector<std::uint8_t> image(kFontCartridgeOffset, 0xCC);
        for (const std::uint32_t word : cartridge.words()) {
            for (int shift = 24; shift >= 0; shift -= 8) {
                image.push_back(static_cast<std::uint8_t>(word >> shift));
            }
        }
        emulator.set_cartridge(image);
        const auto ram_words = ram.words();
        for (std::uint32_t i = 0; i < ram_words.size(); ++i) {
            mem.set_u32(kFontRamBits + 4 * i, ram_words[i]);
        }
    }

    void put_codes(std::uint32_t address, const std::vector<std::uint8_t>& codes) const {
        for (std::uint32_t i = 0; i < codes.size(); ++i) {
            mem.set_u8(address + i, codes[i]);
        }
        mem.set_u8(address + static_cast<std::uint32_t>(codes.size()), 0);
    }

    void plant_texts() const {
        put_codes(0x8007DDD8, {40, 41, 42});  // the exit row
        put_codes(0x8007DE14, {43, 44});      // no valid ID
        put_codes(0x8007DE24, {45});
        put_codes(0x8007DE34, {46});
        put_codes(0x8007DE0C, {47, 48});  // the error text
        put_codes(0x80076B00, {50, 51});  // option texts of kinds 0, 1, 2
        put_codes(0x80076B10, {52});
        put_codes(0x80076B20, {53});
        for (std::uint32_t kind = 0; kind < 3; ++kind) {
            mem.set_u32(0x80076A50 + 4 * kind, 0x80076B00 + 16 * kind);
            mem.set_u16(0x80076A5C + 2 * kind, 4);
            mem.set_s16(0x80076A64 + 2 * kind, static_cast<std::int16_t>(8 + 16 * kind));
        }
        for (std::uint32_t i = 0; i < 10; ++i) {
            mem.set_u16(kPulseColours + 2 * i, static_cast<std::uint16_t>(0x2100 + 0x0102 * i));
        }
    }

    struct Glyph {
        std::uint32_t code = 0;  // 0: nothing drawn there
        std::uint16_t colour = 0;
    };
    using Frame = std::vector<std::uint16_t>;

    Frame snapshot() const {
        Frame frame(kPakScreenWidth * kPakScreenHeight);
        for (std::uint32_t i = 0; i < frame.size(); ++i) {
            frame[i] = mem.u16(kPakScreenFramebuffer + 2 * i);
        }
        return frame;
    }
    static std::uint16_t pixel(const Frame& frame, std::uint32_t x, std::uint32_t y) {
        return frame[kPakScreenWidth * y + x];
    }
    // The glyph of the numbered font whose top-left corner is at (x, y).
    static Glyph glyph_at(const Frame& frame, std::uint32_t x, std::uint32_t y) {
        const std::uint16_t colour = pixel(frame, x + 3, y + 2);
        if (colour == 0) {
            return {};
        }
        std::uint32_t g = 0;
        for (std::uint32_t column = 4; column < 11; ++column) {
            g = (g << 1) | (pixel(frame, x + column, y + 2) == colour ? 1u : 0u);
        }
        return {g + 15, colour};
    }
    static bool is_pulse(std::uint16_t colour) {
        return colour >= 0x2100 && colour <= 0x2100 + 9 * 0x0102 && (colour - 0x2100) % 0x0102 == 0;
    }
    // The row whose number (or, for the exit row, text) is drawn in a pulse colour; -1 for none.
    static int highlighted_row(const Frame& frame) {
        if (is_pulse(glyph_at(frame, 94, 408).colour)) {
            return 16;
        }
        for (std::uint32_t row = 0; row < 16; ++row) {
            if (is_pulse(glyph_at(frame, 111, 84 + 20 * row).colour)) {
                return static_cast<int>(row);
            }
        }
        return -1;
    }
    std::vector<int> highlighted_rows(std::size_t from) const {
        std::vector<int> rows;
        for (std::size_t i = from; i < frames.size(); ++i) {
            rows.push_back(highlighted_row(frames[i]));
        }
        return rows;
    }
    std::vector<std::uint32_t> codes_at(const Frame& frame, std::uint32_t x, std::uint32_t y, int count) const {
        std::vector<std::uint32_t> codes;
        for (int i = 0; i < count; ++i) {
            codes.push_back(glyph_at(frame, x + 16 * static_cast<std::uint32_t>(i), y).code);
        }
        return codes;
    }

    std::int32_t run_screen() { return call(velm_pak_screen, {kQueue, kRetraceQueue}).s_v0(); }

    // A one-bank pak with notes in slots 2 (two pages) and 7 (one page): 120 pages free.
    static PakImage pak_with_notes_2_and_7() {
        PakImage image(1);
        image.add_note(2, {0x3031, 0x4E423345, std::string(1, '\x21'), "\x1E\x1F\x20", {{0, 30}, {0, 31}}});
        image.add_note(7, {0x3432, 0x4E425A58, "", "\x22\x23", {{0, 40}}});
        return image;
    }

    std::map<std::size_t, std::function<void()>> actions;  // run before the read of that index
    std::vector<Frame> frames;
    bool pak_in_slot = true;

private:
    std::vector<std::uint16_t> script;
    std::size_t reads_ = 0;
};

TEST_F(PakScreenTest, TheFontIsUnpackedFromTheBitStreamWithItsVoicedCopies) {
    std::vector<std::array<std::uint16_t, 14>> font(kGlyphs);
    for (std::uint32_t g = 0; g < kGlyphs; ++g) {
        for (std::uint32_t r = 0; r < 14; ++r) {
            font[g][r] = static_cast<std::uint16_t>((g * 97 + r * 389 + 5) & 0x1FFF);  // distinct per row
        }
    }
    // Groups 0-2 follow each other in one stream; group 3 starts its own in RAM.
    plant_font(font, {{{0, 3}, {20, 2}, {70, 25}, {100, 2}}});
    const std::int8_t marks_or[] = {0x01, 0x02, static_cast<std::int8_t>(0x80), 0x10};
    const std::int8_t marks_and[] = {-1, 0x7F, -1, static_cast<std::int8_t>(0xEF)};
    const std::int8_t semi_or[] = {0x04, 0x08, 0x20, 0x40};
    const std::int8_t semi_and[] = {-1, -1, -1, -1};
    for (std::uint32_t r = 0; r < 4; ++r) {
        mem.set_s8(kMarkOr + r, marks_or[r]);
        mem.set_s8(kMarkAnd + r, marks_and[r]);
        mem.set_s8(kMarkOr + 8 + r, semi_or[r]);
        mem.set_s8(kMarkAnd + 8 + r, semi_and[r]);
    }
    mem.fill(kPakScreenFont, 0x99, 4320);
    call(velm_pak_screen_build_font, {kPakScreenFont});
    EXPECT_EQ(mem.u32(kPakScreenGlyphTable), kPakScreenFont);

    const auto row = [&](std::uint32_t g, std::uint32_t r) { return mem.u16(kPakScreenFont + 32 * g + 2 * r); };
    const auto expect_glyph = [&](std::uint32_t g, std::uint32_t source) {
        EXPECT_EQ(row(g, 0), 0) << g;
        EXPECT_EQ(row(g, 1), 0) << g;
        for (std::uint32_t r = 2; r < 16; ++r) {
            EXPECT_EQ(row(g, r), font[source][r - 2]) << g << " row " << r;
        }
    };
    for (const std::uint32_t g : {0u, 1u, 2u, 20u, 21u, 70u, 94u, 100u, 101u}) {
        expect_glyph(g, g);
    }
    for (const std::uint32_t g : {3u, 19u, 22u, 69u, 95u, 99u, 102u, 108u}) {
        for (std::uint32_t r = 0; r < 16; ++r) {
            EXPECT_EQ(row(g, r), 0) << g;  // cleared, never drawn
        }
    }
    // Glyphs 70-94 are copied to 109-133, then 90-94 once more to 124-128; rows 4 on keep the copy.
    for (std::uint32_t r = 4; r < 16; ++r) {
        EXPECT_EQ(row(110, r), font[71][r - 2]);
        EXPECT_EQ(row(123, r), font[84][r - 2]);
        EXPECT_EQ(row(129, r), font[90][r - 2]);
        EXPECT_EQ(row(124, r), font[90][r - 2]);
        EXPECT_EQ(row(128, r), font[94][r - 2]);
        EXPECT_EQ(row(133, r), font[94][r - 2]);
    }
    // Rows 0-3 of codes 124-143 carry the voiced marks, those of codes 144-148 the other marks.
    EXPECT_EQ(row(109, 0), 0x0001);
    EXPECT_EQ(row(109, 1), 0x0002);
    EXPECT_EQ(row(109, 2), 0xFF80 | font[70][0]);
    EXPECT_EQ(row(109, 3), (0x0010 | font[70][1]) & 0xFFEF);
    EXPECT_EQ(row(124, 2), 0xFF80 | font[90][0]);
    EXPECT_EQ(row(129, 0), 0x0004);
    EXPECT_EQ(row(129, 2), 0x0020 | font[90][0]);
    EXPECT_EQ(row(133, 3), 0x0040 | font[94][1]);
}

TEST_F(PakScreenTest, GlyphsDrawTheirSetBitsWithAShadowOneDownAndRight) {
    call(velm_pak_screen_build_font, {kPakScreenFont});
    mem.fill(kPakScreenFramebuffer, 0, kPakScreenLineBytes * kPakScreenHeight);
    const std::uint32_t glyph = kPakScreenFont + 32 * (40 - 15);
    mem.set_u16(glyph + 2 * 0, 0x8001);  // the corners
    mem.set_u16(glyph + 2 * 15, 0xC000);
    pak_screen_move_cursor(mem, 200, 100);
    call(velm_pak_screen_draw_char, {0xFF00 | 40, 0x1F2E, 0x3D4C});  // colours are the low halfwords
    const Frame frame = snapshot();
    struct Pixel {
        std::uint32_t x, y;
        std::uint16_t colour;
    };
    for (const Pixel& p :
         {Pixel{200, 100, 0x1F2E}, Pixel{215, 100, 0x1F2E}, Pixel{201, 101, 0x3D4C}, Pixel{216, 101, 0x3D4C},
          Pixel{200, 115, 0x1F2E}, Pixel{201, 115, 0x1F2E}, Pixel{201, 116, 0x3D4C}, Pixel{202, 116, 0x3D4C},
          Pixel{200, 116, 0x0000}, Pixel{203, 102, 0x1F2E}, Pixel{204, 103, 0x3D4C}, Pixel{199, 100, 0x0000}}) {
        EXPECT_EQ(pixel(frame, p.x, p.y), p.colour) << p.x << "," << p.y;
    }
    EXPECT_EQ(mem.u32(kPakScreenTextCursor), kPakScreenFramebuffer + kPakScreenLineBytes * 100 + 2 * 216);
    call(velm_pak_screen_draw_char, {1, 0xFFFF, 0xFFFF});  // moves 5 pixels, draws nothing
    EXPECT_EQ(mem.u32(kPakScreenTextCursor), kPakScreenFramebuffer + kPakScreenLineBytes * 100 + 2 * 221);
    EXPECT_EQ(snapshot(), frame);

    // Codes outside the font draw the glyph of code 59.
    for (const std::uint32_t code : {0u, 14u, 149u, 200u, 59u, 15u, 123u}) {
        mem.fill(kPakScreenFramebuffer, 0, kPakScreenLineBytes * 20);
        pak_screen_move_cursor(mem, 0, 0);
        call(velm_pak_screen_draw_char, {code, 0x7777, 0x0001});
        const std::uint32_t expected = code < 15 || code > 148 ? 59 : code;
        EXPECT_EQ(glyph_at(snapshot(), 0, 0).code, expected) << code;
    }
}

TEST_F(PakScreenTest, NumbersAreThreeCodesWithBlanksOnlyForZero) {
    struct Case {
        std::uint32_t value;
        std::array<std::uint8_t, 3> codes;
    };
    for (const Case& c : {Case{0, {15, 15, 16}}, Case{5, {16, 16, 21}}, Case{123, {17, 18, 19}}, Case{90, {16, 25, 16}},
                          Case{999, {25, 25, 25}}, Case{1000, {25, 25, 25}}, Case{0x10000, {15, 15, 16}},
                          Case{0x10007, {16, 16, 23}}}) {
        call(velm_pak_screen_format_number, {c.value, 0x80310000});
        for (std::uint32_t i = 0; i < 3; ++i) {
            EXPECT_EQ(mem.u8(0x80310000 + i), c.codes[i]) << c.value << " code " << i;
        }
    }
}

TEST_F(PakScreenTest, StartHeldAtBootOpensTheListAndTheCursorWalksTheNotes) {
    insert_pak(pak_with_notes_2_and_7());
    set_script({kStart, 0, kDown, 0, kDown, 0, kUp, 0, osemu::kContButtonB, 0, osemu::kContButtonA});
    call().call(velm_boot_video_and_pak_screen);
    // Frames: the blank screen, the drawn list, then one per pass.
    ASSERT_EQ(frames.size(), 2 + 10u);
    EXPECT_EQ(highlighted_rows(2), (std::vector<int>{2, 2, 7, 7, 16, 16, 7, 7, 16, 16}));

    const Frame& list = frames[2];
    EXPECT_EQ(codes_at(list, 126, 84 + 20 * 2, 3), (std::vector<std::uint32_t>{0x1E, 0x1F, 0x20}));
    // The extension follows the name's mark 8 pixels back: at x = 126 + 4 * 16 - 8.
    EXPECT_EQ(glyph_at(list, 174, 124).code, 60u);
    EXPECT_EQ(glyph_at(list, 182, 124).code, 0x21u);
    EXPECT_EQ(codes_at(list, 406, 124, 3), (std::vector<std::uint32_t>{16, 16, 18}));  // two pages
    EXPECT_EQ(glyph_at(list, 454 + 8, 124).code, 50u);                                 // kind 0's option
    EXPECT_EQ(codes_at(list, 406, 84 + 20 * 7, 3), (std::vector<std::uint32_t>{16, 16, 17}));
    EXPECT_EQ(glyph_at(list, 126, 84 + 20 * 3).code, 0u);  // no note in row 3
    EXPECT_EQ(glyph_at(list, 99, 84 + 20 * 3).code, 20u);  // but its number
    EXPECT_EQ(glyph_at(list, 92, 84 + 20 * 12).code, 17u);
    EXPECT_EQ(glyph_at(list, 100, 84 + 20 * 12).code, 19u);
    EXPECT_EQ(codes_at(list, 406, 408, 3), (std::vector<std::uint32_t>{17, 18, 16}));  // 120 pages free
    EXPECT_EQ(glyph_at(list, 126, 84 + 20 * 7).colour, 0xFFFF);
    EXPECT_EQ(pixel(list, 126 + 4, 84 + 20 * 7 + 3), 0x0001);  // its shadow
}

TEST_F(PakScreenTest, AHeldDirectionMovesOnThePressAndThenEveryEightFramesAfterThirtyTwo) {
    PakImage image(1);
    for (std::uint32_t slot = 0; slot < 8; ++slot) {
        image.add_note(slot, {static_cast<std::uint16_t>(0x3000 + slot),
                              0x4E420000 + slot,
                              "",
                              "\x1E",
                              {{0, static_cast<std::uint8_t>(10 + slot)}}});
    }
    insert_pak(image);
    std::vector<std::uint16_t> buttons{kStart, 0};
    buttons.insert(buttons.end(), 50, kDown);
    buttons.insert(buttons.end(), {0, osemu::kContButtonB, 0, osemu::kContButtonA});
    set_script(buttons);
    EXPECT_EQ(run_screen(), 3);
    const std::vector<int> rows = highlighted_rows(2);
    ASSERT_EQ(rows.size(), 55u);
    std::vector<int> expected(55, 0);
    for (std::size_t i = 2; i < 34; ++i)
        expected[i] = 1;  // the press
    for (std::size_t i = 34; i < 42; ++i)
        expected[i] = 2;  // held for 32 frames
    for (std::size_t i = 42; i < 50; ++i)
        expected[i] = 3;
    for (std::size_t i = 50; i < 53; ++i)
        expected[i] = 4;
    expected[53] = expected[54] = 16;
    EXPECT_EQ(rows, expected);
}

TEST_F(PakScreenTest, DeletingANoteFromThePromptFreesItsPages) {
    const PakImage image = pak_with_notes_2_and_7();
    insert_pak(image);
    // On note 2: A opens the prompt on its second option, B leaves it, A again, up to the first
    // option, A deletes; then down to the exit row and out.
    set_script({kStart, 0, osemu::kContButtonA, 0, osemu::kContButtonB, 0, osemu::kContButtonA, 0, kUp, 0,
                osemu::kContButtonA, 0, kDown, 0, osemu::kContButtonA});
    EXPECT_EQ(run_screen(), 3);
    EXPECT_EQ(block_bytes(image.directory_block(2)), std::vector<std::uint8_t>(32, 0));
    EXPECT_EQ(pak_be16(emulator.pak(0).data() + 32 * 8 + 2 * 30), kPakFreePage);
    EXPECT_EQ(mem.s32(kPakScreenNoteStates + 4 * 2), -1);
    EXPECT_EQ(mem.s32(kPakScreenNoteStates + 4 * 7), 0);
    const std::vector<int> rows = highlighted_rows(2);
    EXPECT_EQ(rows, (std::vector<int>{2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 7, 7, 16, 16}));
    // The prompt highlights its second option first; the first stands beside it in white while
    // the rest of the list is dimmed.
    const Frame& prompt = frames[2 + 2];
    EXPECT_TRUE(is_pulse(glyph_at(prompt, 454 + 40, 124).colour));
    EXPECT_EQ(glyph_at(prompt, 454 + 40, 124).code, 53u);
    EXPECT_EQ(glyph_at(prompt, 454 + 24, 124).code, 52u);
    EXPECT_EQ(glyph_at(prompt, 454 + 24, 124).colour, 0xFFFF);
    EXPECT_EQ(glyph_at(prompt, 126, 84 + 20 * 7).colour, 0x0843);
    const Frame& cancelled = frames[2 + 4];
    EXPECT_EQ(glyph_at(cancelled, 126, 84 + 20 * 7).colour, 0xFFFF);
    EXPECT_EQ(glyph_at(cancelled, 454 + 40, 124).colour, 0x0001);  // the options are gone
    const Frame& prompt_on_delete = frames[2 + 8];
    EXPECT_TRUE(is_pulse(glyph_at(prompt_on_delete, 454 + 24, 124).colour));
    EXPECT_EQ(glyph_at(prompt_on_delete, 454 + 40, 124).colour, 0xFFFF);
    EXPECT_EQ(codes_at(prompt_on_delete, 406, 408, 3), (std::vector<std::uint32_t>{17, 18, 16}));  // 120 free
    const Frame& after = frames.back();
    EXPECT_EQ(glyph_at(after, 126, 124).colour, 0x0001);  // the note's row is drawn over in black
    EXPECT_EQ(codes_at(after, 406, 408, 3), (std::vector<std::uint32_t>{17, 18, 18}));  // 122 pages free
}

TEST_F(PakScreenTest, AFailedDeleteShowsTheErrorAndLeavesWithOne) {
    insert_pak(pak_with_notes_2_and_7());
    set_script({kStart, 0, osemu::kContButtonA, 0, kUp, 0, osemu::kContButtonA, 0, osemu::kContButtonA});
    actions[6] = [this] { emulator.plug(0, Kind::kNone); };  // the pak is pulled before the delete
    EXPECT_EQ(run_screen(), 1);
    const Frame& error = frames[frames.size() - 2];
    EXPECT_EQ(codes_at(error, 160, 200, 3), (std::vector<std::uint32_t>{47, 48, 0}));
    EXPECT_EQ(glyph_at(error, 126, 124).code, 0u);  // no list
    EXPECT_EQ(highlighted_row(error), 16);
}

TEST_F(PakScreenTest, APakWithoutAnIdIsOfferedTheRepairUntilItOpens) {
    set_script({kStart, 0, osemu::kContButtonB, 0, kLR, 0, osemu::kContButtonA});
    EXPECT_EQ(run_screen(), 3);
    const Frame& prompt = frames[1];
    EXPECT_EQ(glyph_at(prompt, 192, 140).code, 43u);
    EXPECT_EQ(glyph_at(prompt, 192, 140).colour, 0xF801);
    EXPECT_EQ(pixel(prompt, 192 + 4, 140 + 3), 0x52BF);
    EXPECT_EQ(glyph_at(prompt, 224, 260).code, 45u);
    EXPECT_EQ(glyph_at(prompt, 192, 280).code, 46u);
    EXPECT_TRUE(pak_id_is_valid(emulator.pak(0).data() + 32));  // L + R wrote a fresh ID
    // An empty pak: the cursor stays on the exit row and 123 pages are free.
    EXPECT_EQ(highlighted_rows(3), (std::vector<int>{16, 16}));
    EXPECT_EQ(codes_at(frames.back(), 406, 408, 3), (std::vector<std::uint32_t>{17, 18, 19}));
}

TEST_F(PakScreenTest, TheScreenStaysShutWithoutItsConditions) {
    struct Case {
        std::string what;
        bool pak;
        std::uint16_t buttons;
        std::int32_t result;
    };
    for (const Case& c :
         {Case{"no pak in the slot", false, kStart, 0}, Case{"START not held", true, osemu::kContButtonA, 2},
          Case{"a pak that does not answer", true, kStart, 0}}) {
        SCOPED_TRACE(c.what);
        pak_in_slot = c.pak;
        set_script({c.buttons});
        if (c.what == "a pak that does not answer") {
            emulator.plug(0, Kind::kNone);
        }
        frames.clear();
        EXPECT_EQ(run_screen(), c.result);
        EXPECT_TRUE(frames.empty());
    }
}

}  // namespace
