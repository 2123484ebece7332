// The wide backgrounds rebuilt from a synthetic cartridge: a layer's end re-points exactly the
// commands whose address holds the game's bytes, the copies carry the widened vertices, every
// altered cartridge item stops the build with its own message, and the blue backdrop is drawn at
// (2, 1) with its rectangles moved back.
#include "native/widescreen_rebuilds.h"

#include "native/distance_frame_arenas.h"
#include "native/widescreen_layers.h"
#include "runtime/heap.h"
#include "runtime/rom.h"
#include "runtime/runtime.h"
#include "test_support/guest_functions.h"
#include "test_support/guest_ram.h"
#include "throws_message.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <stdexcept>

namespace widescreen_rebuilds_test {

using namespace velm::native_session;

constexpr std::uint32_t kDisplayListPointer = 0x801B1424;
constexpr std::uint32_t kAreaNumber = 0x801B36B8;
constexpr std::uint32_t kArena = 0x90000000;
constexpr std::uint32_t kListStart = kArena + 0x400000;
constexpr std::uint32_t kSp = 0x80350000;
constexpr std::uint32_t kGameCopies = 0x80300000;  // where the game's items lie in these tests
constexpr std::size_t kVertexSize = 16;

// A game vertex: x, y, z, flag, s, t, then the colour bytes.
struct Vertex {
    std::int16_t x, y, z, flag, s, t;
    std::uint8_t colour = 0xFF;
};

void put16(std::vector<std::uint8_t>& b, std::size_t at, std::int32_t v) {
    b[at] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(v) >> 8);
    b[at + 1] = static_cast<std::uint8_t>(v);
}
void put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    put16(b, at, static_cast<std::int32_t>(v >> 16));
    put16(b, at + 2, static_cast<std::int32_t>(v & 0xFFFF));
}
void put_vertex(std::vector<std::uint8_t>& b, std::size_t at, const Vertex& v) {
    const std::int16_t fields[] = {v.x, v.y, v.z, v.flag, v.s, v.t};
    for (std::size_t i = 0; i < 6; ++i)
        put16(b, at + 2 * i, fields[i]);
    for (std::size_t i = 12; i < 16; ++i)
        b[at + i] = v.colour;
}
std::int16_t get16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::int16_t>(b[at] << 8 | b[at + 1]);
}

// An LZSS encoder of runs: a literal, then references to the byte just written, each copying up
// to 66 bytes that it writes itself.
std::vector<std::uint8_t> lzss_runs(const std::vector<std::uint8_t>& in) {
    std::vector<std::uint8_t> out;
    std::size_t flags = 0;
    int item = 8;
    std::uint32_t position = 0x3BE;
    const auto next_item = [&](bool literal) {
        if (item == 8) {
            flags = out.size();
            out.push_back(0);
            item = 0;
        }
        if (literal)
            out[flags] = static_cast<std::uint8_t>(out[flags] | 1 << item);
        ++item;
    };
    for (std::size_t i = 0; i < in.size();) {
        std::size_t run = 1;
        while (i + run < in.size() && in[i + run] == in[i])
            ++run;
        next_item(true);
        out.push_back(in[i]);
        const std::uint32_t at = position;
        position = (position + 1) % 1024;
        ++i;
        --run;
        while (run >= 3) {
            const std::size_t n = std::min<std::size_t>(run, 66);
            next_item(false);
            out.push_back(static_cast<std::uint8_t>(at & 0xFF));
            out.push_back(static_cast<std::uint8_t>((at >> 2 & 0xC0) | (n - 3)));
            position = static_cast<std::uint32_t>((position + n) % 1024);
            i += n;
            run -= n;
        }
    }
    return out;
}

std::vector<std::uint8_t> gimo(std::size_t size) {
    std::vector<std::uint8_t> b(size, 0);
    b[0] = 'G', b[1] = 'I', b[2] = 'M', b[3] = 'O';
    return b;
}

// The cartridge's items as the supported image holds them, built from their rules.
struct Items {
    std::vector<std::uint8_t> sky0 = gimo(0x664), sky1 = gimo(0x1264);
    std::vector<std::uint8_t> scene0 = gimo(34496), scene1 = gimo(27276);
    std::vector<std::uint8_t> fruit = gimo(13048);
    std::vector<std::uint8_t> blue, background0, background1;

    Items() {
        const Vertex ending0[] = {{2000, -1000, -2100, 0, 1024, 2048},
                                  {2000, 3000, -2100, 0, 1024, 0},
                                  {-2000, 3000, -2100, 0, -1024, 0},
                                  {-2000, -1000, -2100, 0, -1024, 2048}};
        const Vertex ending1[] = {{-6000, 4000, -2200, 0, -2560, 0},
                                  {-6000, 0, -2200, 0, -2560, 4096},
                                  {6000, 0, -2200, 0, 1536, 4096},
                                  {6000, 4000, -2200, 0, 1536, 0}};
        for (std::size_t v = 0; v < 4; ++v) {
            put_vertex(sky0, 0x460 + kVertexSize * v, ending0[v]);
            put_vertex(sky1, 0x1060 + kVertexSize * v, ending1[v]);
        }
        plant_scene(scene0, 0x55D8, 100, 372, 64);
        plant_scene(scene1, 0x4598, 372, 100, 4);
        plant_fruit();
        blue = bmp(32, 38400, 0x40);
        background0 = bmp(512, 76800, 0x10);
        background1 = bmp(32, 38400, 0x90);
    }
    static void plant_scene(std::vector<std::uint8_t>& b, std::size_t block, std::size_t sky, std::size_t ground,
                            std::size_t count) {
        for (std::size_t v = 0; v < 4; ++v) {
            const bool right = v < 2;
            put_vertex(b, block + kVertexSize * (sky + v),
                       {static_cast<std::int16_t>(right ? 1000 : -1000), static_cast<std::int16_t>(500 + v), -3000, 0,
                        static_cast<std::int16_t>(right ? 7168 : -3072), static_cast<std::int16_t>(v)});
        }
        for (std::size_t v = 0; v < count; ++v) {
            put_vertex(b, block + kVertexSize * (ground + v),
                       {static_cast<std::int16_t>(-700 + 350 * static_cast<int>(v % 5)), 0,
                        static_cast<std::int16_t>(v), 0, static_cast<std::int16_t>(3 * v), 7});
        }
    }
    static std::size_t fruit_vertex(std::size_t n) { return 0x1900 + kVertexSize * n; }
    void plant_fruit() {
        for (const std::size_t n : {65, 66, 68, 71})
            put_vertex(fruit, fruit_vertex(n),
                       {800, 0, static_cast<std::int16_t>(-n), 0, static_cast<std::int16_t>(n), 1});
        put_vertex(fruit, fruit_vertex(21), {800, 0, -500, 0, 21, 2});
        put_vertex(fruit, fruit_vertex(22), {800, 400, -500, 0, 22, 3});
        // 6 quads spanning 640..740, 6 spanning 540..640, the rest elsewhere.
        for (std::size_t q = 0; q < 48; ++q) {
            const std::int16_t from = q < 6 ? 640 : q < 12 ? 540 : 0;
            for (std::size_t v = 0; v < 4; ++v) {
                const auto x = static_cast<std::int16_t>(from + (v % 2 == 0 ? 0 : 100));
                put_vertex(fruit, fruit_vertex(100 + 4 * q + v),
                           {x, 0, static_cast<std::int16_t>(-10 * q), 0, static_cast<std::int16_t>(q), 5});
            }
        }
        const std::pair<std::size_t, std::size_t> lists[] = {{0x2E70, 0x2F10}, {0x2F10, 0x3178}, {0x2C80, 0x2D10}};
        for (const auto& [begin, end] : lists) {
            for (std::size_t at = begin; at + 8 < end; at += 8) {
                put32(fruit, at, 0xE7000000);
                put32(fruit, at + 4, static_cast<std::uint32_t>(at));
            }
            put32(fruit, end - 8, 0xDF000000);
            put32(fruit, end - 4, 0);
        }
    }
    static std::vector<std::uint8_t> bmp(std::size_t palette, std::size_t pixels, std::uint8_t seed) {
        std::vector<std::uint8_t> b(16 + palette + pixels);
        b[0] = 'B', b[1] = 'M', b[2] = 'P', b[3] = 5;
        for (std::size_t i = 16; i < b.size(); ++i)
            b[i] = static_cast<std::uint8_t>(seed + i * 7);
        return b;
    }

    std::vector<std::uint8_t> cartridge() const {
        std::vector<std::uint8_t> rom(0x1000000, 0);
        const std::pair<std::uint32_t, const std::vector<std::uint8_t>*> placed[] = {
            {0x33D930, &sky0},  {0x33DD20, &sky1}, {0x4CEBC0, &scene0},      {0x4D7EC0, &scene1},
            {0x4B2CA0, &fruit}, {0x543FC0, &blue}, {0x4DEC40, &background0}, {0x568630, &background1}};
        for (const auto& [offset, bytes] : placed) {
            // The first ending sky lies closer to the second than its unpacked size, as packed
            // resources do in the game's image.
            const bool packed = offset == 0x33D930;
            const std::vector<std::uint8_t> data = packed ? lzss_runs(*bytes) : *bytes;
            put32(rom, offset, packed ? 1 : 0);
            put32(rom, offset + 8, static_cast<std::uint32_t>(data.size()));
            put32(rom, offset + 12, static_cast<std::uint32_t>(bytes->size()));
            std::copy(data.begin(), data.end(), rom.begin() + offset + 16);
        }
        return rom;
    }
};

class WidescreenRebuildsTest : public testing::Test {
protected:
    WidescreenRebuildsTest() {
        runtime::init_guest_heap(ram_.rdram(), runtime::kModCodeAddress);
        native_distance_arena_record(0, kArena);
        guest_context_clear(&ctx_);
        ctx_.r[reg::sp] = guest_sext32(kSp);
        use(items_);
    }
    ~WidescreenRebuildsTest() override {
        native_widescreen_reset();
        native_distance_arenas_forget();
        runtime::set_rom({});
    }
    void use(const Items& items) {
        runtime::set_rom(items.cartridge());
        native_widescreen_reset();
    }

    // Starts a widened frame whose layer then writes the commands.
    void layer(std::uint32_t code, const std::vector<std::pair<std::uint32_t, std::uint32_t>>& commands) {
        ram_.mem().set_u32(kDisplayListPointer, kListStart);
        native_widescreen_frame_begin(ram_.rdram(), {true, false});
        velm_native_widescreen_layer_begin(ram_.rdram(), &ctx_, code);
        layer_commands_ = ram_.mem().u32(kDisplayListPointer);
        for (const auto& [w0, w1] : commands) {
            const std::uint32_t at = ram_.mem().u32(kDisplayListPointer);
            ram_.mem().set_u32(at, w0);
            ram_.mem().set_u32(at + 4, w1);
            ram_.mem().set_u32(kDisplayListPointer, at + 8);
        }
        velm_native_widescreen_layer_end(ram_.rdram(), &ctx_, code);
    }
    std::uint32_t word1(std::size_t command) const {
        return ram_.mem().u32(layer_commands_ + 8 * static_cast<std::uint32_t>(command) + 4);
    }
    // Plants the game's copy of bytes in guest RAM.
    std::uint32_t plant(const std::vector<std::uint8_t>& bytes, std::size_t from, std::size_t size,
                        std::uint32_t at = kGameCopies) {
        for (std::size_t i = 0; i < size; ++i)
            ram_.mem().set_u8(at + static_cast<std::uint32_t>(i), bytes[from + i]);
        return at;
    }
    std::vector<std::uint8_t> read(std::uint32_t at, std::size_t size) const {
        std::vector<std::uint8_t> out(size);
        for (std::size_t i = 0; i < size; ++i)
            out[i] = ram_.mem().u8(at + static_cast<std::uint32_t>(i));
        return out;
    }

    test_support::GuestRam ram_;
    guest_context ctx_{};
    Items items_;
    std::uint32_t layer_commands_ = 0;
};

TEST_F(WidescreenRebuildsTest, TheEndingSkyIsRepointedOnlyInItsAreaAndOnlyForTheGamesBytes) {
    const std::uint32_t first = plant(items_.sky0, 0x460, 64);
    const std::uint32_t second = plant(items_.sky1, 0x1060, 64, kGameCopies + 0x100);
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> commands{
        {0xDB060008, first - 0x80000000u}, {0xDB060008, first + 1}, {0xDB060008, second}, {0xDB060004, first}};
    ram_.mem().set_s16(kAreaNumber, 354);
    layer(27, commands);
    EXPECT_THAT((std::vector{word1(0), word1(1), word1(2), word1(3)}),
                testing::ElementsAre(first - 0x80000000u, first + 1, second, first))
        << "another area";

    ram_.mem().set_s16(kAreaNumber, 355);
    layer(27, commands);
    const std::uint32_t wide0 = word1(0);
    const std::uint32_t wide1 = word1(2);
    EXPECT_NE(wide0, first - 0x80000000u);
    EXPECT_NE(wide1, second);
    EXPECT_EQ(word1(1), first + 1) << "one byte off the game's vertices";
    EXPECT_EQ(word1(3), first) << "not a segment-2 command";
    const auto copy0 = read(wide0, 64);
    const auto copy1 = read(wide1, 64);
    const std::int16_t x0[] = {8000, 8000, -8000, -8000}, s0[] = {4096, 4096, -4096, -4096};
    const std::int16_t x1[] = {-24000, -24000, 24000, 24000};
    const std::int16_t s1[] = {-10240 + 0x600, -10240 + 0x600, 6144 + 0x600, 6144 + 0x600};
    for (std::size_t v = 0; v < 4; ++v) {
        EXPECT_EQ(get16(copy0, 16 * v), x0[v]);
        EXPECT_EQ(get16(copy0, 16 * v + 8), s0[v]);
        EXPECT_EQ(get16(copy1, 16 * v), x1[v]);
        EXPECT_EQ(get16(copy1, 16 * v + 8), s1[v]);
        EXPECT_EQ(get16(copy0, 16 * v + 2), get16(items_.sky0, 0x460 + 16 * v + 2)) << "y stays";
    }
    layer(27, commands);
    EXPECT_EQ(word1(0), wide0) << "built once";
}

TEST_F(WidescreenRebuildsTest, SkyAndGroundWidenTheSkyQuadAndSpreadTheGround) {
    const std::uint32_t game = plant(items_.scene0, 0x55D8, 7040);
    layer(22, {{0xDB060008, game}});
    const std::uint32_t wide = word1(0);
    ASSERT_NE(wide, game);
    const auto copy = read(wide, 7040);
    EXPECT_EQ(get16(copy, 16 * 100), 4000);
    EXPECT_EQ(get16(copy, 16 * 100 + 8), 4 * 7168 - 0x1800);
    EXPECT_EQ(get16(copy, 16 * 103), -4000);
    EXPECT_EQ(get16(copy, 16 * 103 + 8), -4 * 3072 - 0x1800);
    const std::int16_t ground[] = {-2800, -1400, 0, 1400, 2800};
    for (std::size_t v = 0; v < 5; ++v)
        EXPECT_EQ(get16(copy, 16 * (372 + v)), ground[v]);
    EXPECT_EQ(get16(copy, 16 * 99), 0) << "other vertices as they were";

    const std::uint32_t second = plant(items_.scene1, 0x4598, 6080, kGameCopies + 0x4000);
    layer(23, {{0xDB060008, second}, {0xDB060008, game}});
    EXPECT_NE(word1(0), second);
    EXPECT_EQ(word1(1), game) << "the other variant's block";
    EXPECT_EQ(get16(read(word1(0), 6080), 16 * 372), 4000);
}

TEST_F(WidescreenRebuildsTest, TheFruitFieldsListsGainTheirWideVertices) {
    const std::uint32_t rows = plant(items_.fruit, 0x2F10, 0x268);
    const std::uint32_t wall = plant(items_.fruit, 0x2C80, 0x90, kGameCopies + 0x1000);
    layer(24, {{0xDE000000, wall + 8}});
    EXPECT_EQ(word1(0), wall + 8) << "never calls a fruit list";
    layer(24, {{0xDE000000, rows}, {0xDE000000, wall}, {0xDB060008, rows}});
    EXPECT_EQ(word1(2), rows);
    const std::uint32_t wide_rows = word1(0);
    ASSERT_NE(wide_rows, rows);
    // The game's 76 commands, then 480 vertices four at a time with their triangles, then the end.
    const auto list = read(wide_rows, 8 * (76 + 240 + 1));
    EXPECT_EQ(std::vector<std::uint8_t>(list.begin(), list.begin() + 8 * 76),
              std::vector<std::uint8_t>(items_.fruit.begin() + 0x2F10, items_.fruit.begin() + 0x2F10 + 8 * 76));
    const auto word = [&](std::size_t n) {
        return std::uint32_t{list[4 * n]} << 24 | list[4 * n + 1] << 16 | list[4 * n + 2] << 8 | list[4 * n + 3];
    };
    const std::uint32_t vertices = word(2 * 76 + 1);
    for (std::size_t k = 0; k < 120; ++k) {
        ASSERT_EQ(word(2 * (76 + 2 * k)), 0x01004008u);
        ASSERT_EQ(word(2 * (76 + 2 * k) + 1), vertices + 64 * k);
        ASSERT_EQ(word(2 * (76 + 2 * k) + 2), 0x06000206u);
        ASSERT_EQ(word(2 * (76 + 2 * k) + 3), 0x00020406u);
    }
    EXPECT_EQ(word(2 * 316), 0xDF000000u);
    const auto cells = read(vertices, 480 * 16);
    // Column 0 copies the 640..740 quads to 800..900, column 1 the 540..640 ones to 900..1000.
    EXPECT_EQ(get16(cells, 0), 800);
    EXPECT_EQ(get16(cells, 16), 900);
    EXPECT_EQ(get16(cells, 16 * 24), 900);
    EXPECT_EQ(get16(cells, 16 * 25), 1000);
    EXPECT_EQ(get16(cells, 16 * 24 + 8), 6) << "the odd column's first quad is the seventh";
    EXPECT_EQ(get16(cells, 16 * 479), 2800);

    const std::uint32_t wide_wall = word1(1);
    const auto wall_list = read(wide_wall, 8 * (17 + 2 + 1));
    const std::uint32_t wall_vertices = std::uint32_t{wall_list[8 * 17 + 4]} << 24 | wall_list[8 * 17 + 5] << 16 |
                                        wall_list[8 * 17 + 6] << 8 | wall_list[8 * 17 + 7];
    const auto corners = read(wall_vertices, 64);
    const std::int16_t x[] = {800, 2800, 2800, 800};
    const std::int16_t s[] = {21, 21 + 0x3DEF, 22 + 0x3DEF, 22};
    for (std::size_t v = 0; v < 4; ++v) {
        EXPECT_EQ(get16(corners, 16 * v), x[v]);
        EXPECT_EQ(get16(corners, 16 * v + 8), s[v]);
    }
}

TEST_F(WidescreenRebuildsTest, AnAlteredCartridgeItemStopsItsBuildWithItsMessage) {
    struct Case {
        std::uint32_t layer;
        std::function<void(Items&)> alter;
        const char* message;
    };
    const Case cases[] = {
        {27, [](Items& i) { i.sky0.resize(0x660); }, "Widescreen ending sky resource changed"},
        {27, [](Items& i) { put16(i.sky1, 0x1060 + 16 * 2 + 10, 4095); }, "Widescreen ending sky vertices changed"},
        {27, [](Items& i) { i.sky0[0x460 + 16 * 3 + 15] = 0xFE; }, "Widescreen ending sky colors changed"},
        {27, [](Items& i) { put16(i.sky0, 0x460 + 6, 1); }, "Widescreen ending sky colors changed"},
        {27, [](Items& i) { i.sky0[3] = 'P'; }, "Widescreen resource header"},
        {22, [](Items& i) { i.scene0.resize(34495); }, "Widescreen sky resource changed"},
        {22, [](Items& i) { put16(i.scene0, 0x55D8 + 16 * 101 + 8, 7167); }, "Widescreen sky vertices changed"},
        {22, [](Items& i) { put16(i.scene0, 0x55D8 + 16 * 435, 100); }, "Widescreen ground vertices changed"},
        {23, [](Items& i) { put16(i.scene1, 0x4598 + 16 * 102 + 2, 1); }, "Widescreen ground vertices changed"},
        {24, [](Items& i) { i.fruit.push_back(0); }, "Widescreen fruit resource changed"},
        {24, [](Items& i) { put16(i.fruit, Items::fruit_vertex(71) + 2, 1); }, "Widescreen fruit ground changed"},
        {24, [](Items& i) { put16(i.fruit, Items::fruit_vertex(100 + 4 * 7 + 2) + 2, 1); },
         "Widescreen fruit cells changed"},
        {24, [](Items& i) { put16(i.fruit, Items::fruit_vertex(100 + 4 * 11 + 1), 641); },
         "Widescreen fruit row count changed"},
        {24, [](Items& i) { put16(i.fruit, Items::fruit_vertex(22) + 4, -501); }, "Widescreen fruit wall changed"},
    };
    ram_.mem().set_s16(kAreaNumber, 355);
    for (const Case& c : cases) {
        Items altered;
        c.alter(altered);
        use(altered);
        EXPECT_THROW_MESSAGE(layer(c.layer, {{0, 0}}), std::logic_error, c.message);
    }
    Items reserved;
    use(reserved);
    std::vector<std::uint8_t> rom = reserved.cartridge();
    rom[0x33D930 + 7] = 1;
    runtime::set_rom(rom);
    EXPECT_THROW_MESSAGE(layer(27, {{0, 0}}), std::logic_error, "Widescreen resource bounds");
}

// The backdrop's own draw, standing in for the game's: its arguments and one texture rectangle.
struct BackdropDraw {
    std::uint32_t f12, f14, a2, a3, scale_x, scale_y, pixels, palette, format;
};
std::vector<BackdropDraw>& draws() {
    static std::vector<BackdropDraw> d;
    return d;
}

TEST_F(WidescreenRebuildsTest, TheBlueBackdropGoesBehindTheFullScreenBackgrounds) {
    draws().clear();
    test_support::add_guest_function(0x8002A724, [](std::uint8_t*, guest_context*) {});
    test_support::add_guest_function(0x8002A844, [](std::uint8_t* rdram, guest_context* c) {
        const GuestMemory mem{rdram};
        const auto sp = static_cast<std::uint32_t>(c->r[reg::sp]);
        draws().push_back({std::bit_cast<std::uint32_t>(guest_fpr_s(c, 12)),
                           std::bit_cast<std::uint32_t>(guest_fpr_s(c, 14)), static_cast<std::uint32_t>(c->r[reg::a2]),
                           static_cast<std::uint32_t>(c->r[reg::a3]), mem.u32(sp + 16), mem.u32(sp + 20),
                           mem.u32(sp + 24), mem.u32(sp + 28), mem.u32(sp + 32)});
        const std::uint32_t at = mem.u32(kDisplayListPointer);
        mem.set_u32(at, 0xE4500408);  // right 320, bottom 2 pixels
        mem.set_u32(at + 4, 0x00008004);
        mem.set_u32(kDisplayListPointer, at + 8);
    });
    const std::uint32_t pixels = plant(items_.background1, 48, 38400);
    const std::uint32_t palette = plant(items_.background1, 16, 32, kGameCopies + 0x10000);
    const auto call_as_background = [&](std::uint32_t pixel_word) {
        guest_set_fpr_s(&ctx_, 12, 0.0f);
        guest_set_fpr_s(&ctx_, 14, 0.0f);
        ctx_.r[reg::a2] = 320;
        ctx_.r[reg::a3] = 240;
        ram_.mem().set_u32(kSp + 16, 0x3F800000);
        ram_.mem().set_u32(kSp + 20, 0x3F800000);
        ram_.mem().set_u32(kSp + 24, pixel_word);
        ram_.mem().set_u32(kSp + 28, palette);
        return native_widescreen_is_blue_background(ram_.rdram(), &ctx_);
    };
    EXPECT_TRUE(call_as_background(pixels));
    EXPECT_TRUE(call_as_background(pixels - 0x80000000u)) << "a physical address";
    EXPECT_FALSE(call_as_background(pixels + 1));
    ctx_.r[reg::a3] = 239;
    EXPECT_FALSE(native_widescreen_is_blue_background(ram_.rdram(), &ctx_));

    call_as_background(pixels);
    layer(1, {});
    ASSERT_EQ(draws().size(), 1u);
    const BackdropDraw d = draws()[0];
    EXPECT_EQ(d.f12, 0x40000000u);
    EXPECT_EQ(d.f14, 0x3F800000u);
    EXPECT_EQ((std::vector{d.a2, d.a3, d.scale_x, d.scale_y, d.format}),
              (std::vector<std::uint32_t>{320, 240, 0x3F800000, 0x3F800000, 0}));
    EXPECT_EQ(d.palette + 32, d.pixels);
    EXPECT_EQ(read(d.palette, 32 + 38400), std::vector<std::uint8_t>(items_.blue.begin() + 16, items_.blue.end()));
    // Placed at 2049, then the rectangle 2 pixels left and 1 up, then the layer's placement again.
    const auto words = ram_.read_words(kListStart, (ram_.mem().u32(kDisplayListPointer) - kListStart) / 4);
    const auto rectangle = std::find(words.begin(), words.end(), 0xE4500408u - 0x8004u);
    ASSERT_NE(rectangle, words.end());
    EXPECT_EQ(*(rectangle + 1), 0x00008004u - 0x8004u);
    EXPECT_NE(std::find(words.begin(), rectangle, 2049u | 2049u << 12), rectangle);
    EXPECT_NE(std::find(rectangle, words.end(), 2048u | 2048u << 12), words.end());
    EXPECT_EQ(ctx_.r[reg::sp], guest_sext32(kSp)) << "drawn on a stack of its own";

    draws().clear();
    layer(6, {});
    EXPECT_EQ(draws().size(), 1u) << "every menu backdrop layer";
    draws().clear();
    native_widescreen_frame_begin(ram_.rdram(), {false, false});
    native_widescreen_draw_blue_background(ram_.rdram(), &ctx_);
    EXPECT_TRUE(draws().empty()) << "not widened";
}

}  // namespace widescreen_rebuilds_test
