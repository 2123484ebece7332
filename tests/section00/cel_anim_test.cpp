// Animated sprites: creating an instance (its prebuilt quads), stepping its frames, and the
// commands that draw a frame as texture rectangles or quads.
#include "game/section00/cel_anim.h"
#include "game/section00/game_heap.h"
#include "section00_fixture.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using namespace section00_test;
using namespace game::section00;
using DrawCommands = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
using Halfwords = std::vector<std::int16_t>;

constexpr std::uint32_t kCelHeap = 0x80300000;
constexpr std::uint32_t kAnimation = 0x80200000;
constexpr std::uint32_t kTexture = 0x80210000;
constexpr std::uint32_t kSpritePalette = 0x80220000;
constexpr std::uint32_t kSpriteList = 0x80230000;
constexpr std::uint32_t kListPointer = 0x80240000;

struct Frame {
    std::uint8_t set, duration;
    std::int8_t x, y;
};

struct Part {
    std::uint16_t s, t;
    std::uint8_t w, h;
    std::int16_t x, y;
    std::uint8_t layer, bits;
};

constexpr Frame kEnd{255, 0, 0, 0};

class CelAnimTest : public Section00Test {
protected:
    CelAnimTest() {
        call(velm_heap_init, {kCelHeap, 0x10000});
        mem.set_u32(kListPointer, kSpriteList);
    }
    // An animation asset: header, frames, then the sets back to back.
    void plant_animation(const std::vector<Frame>& frames, const std::vector<std::vector<Part>>& sets,
                         std::uint8_t loop_frame = 0) const {
        const std::uint32_t frames_at = 16;
        const std::uint32_t sets_at = frames_at + 4 * static_cast<std::uint32_t>(frames.size());
        mem.set_u32(kAnimation + 4, frames_at);
        mem.set_u32(kAnimation + 8, sets_at);
        mem.set_u8(kAnimation + 12, loop_frame);
        mem.set_u8(kAnimation + 13, static_cast<std::uint8_t>(sets.size()));
        std::uint32_t at = kAnimation + frames_at;
        for (const Frame& f : frames) {
            mem.set_u8(at, f.set);
            mem.set_u8(at + 1, f.duration);
            mem.set_s8(at + 2, f.x);
            mem.set_s8(at + 3, f.y);
            at += 4;
        }
        for (const auto& set : sets) {
            mem.set_u16(at, static_cast<std::uint16_t>(12 * set.size()));
            mem.set_u16(at + 2, static_cast<std::uint16_t>(set.size()));
            at += 4;
            for (const Part& p : set) {
                mem.set_u16(at, p.s);
                mem.set_u16(at + 2, p.t);
                mem.set_u8(at + 4, p.w);
                mem.set_u8(at + 5, p.h);
                mem.set_s16(at + 6, p.x);
                mem.set_s16(at + 8, p.y);
                mem.set_u8(at + 10, p.layer);
                mem.set_u8(at + 11, p.bits);
                at += 12;
            }
        }
    }
    void plant_texture(std::uint16_t format, std::uint16_t width) const {
        mem.set_u16(kTexture + 4, format);
        mem.set_u16(kTexture + 6, width);
    }
    std::uint32_t create(std::uint8_t flags, std::uint8_t vertex_mode) {
        call_with_stack(velm_cel_anim_create, {kAnimation, kTexture, kSpritePalette, flags, vertex_mode});
        return static_cast<std::uint32_t>(ctx.r[reg::v0]);
    }
    void draw(std::uint32_t instance, std::int32_t x, std::int32_t y) {
        call(velm_cel_anim_draw,
             {kListPointer, instance, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)});
    }
    DrawCommands written() const {
        DrawCommands commands;
        for (std::uint32_t at = kSpriteList; at < mem.u32(kListPointer); at += 8) {
            commands.emplace_back(mem.u32(at), mem.u32(at + 4));
        }
        return commands;
    }
    Halfwords vertex(std::uint32_t at) const {
        Halfwords v;
        for (std::uint32_t i = 0; i < 8; ++i) {
            v.push_back(mem.s16(at + 2 * i));
        }
        return v;
    }
};

// Three frames: set 0 for 2 ticks, set 1 for 1, an empty frame for 3, then the end; loops to 1.
const std::vector<Frame> kFrames{{0, 1, 2, -1}, {1, 0, 0, 0}, {255, 2, 0, 0}, kEnd};
const Part kWide{8, 16, 16, 8, -5, 3, 3, 0x00};
const Part kFlippedInS{40, 0, 7, 12, 10, -20, 6, 0x01};
const Part kSquare{2, 4, 32, 32, 0, 0, 1, 0x00};
const std::vector<std::vector<Part>> kSets{{kWide, kFlippedInS}, {kSquare}};

struct StepState {
    std::uint8_t frame, ticks, flags;
};

TEST_F(CelAnimTest, StepsHoldEachFrameOneTickLongerThanItsDurationAndEndAsTheFlagsSay) {
    plant_animation(kFrames, kSets, 1);
    struct Case {
        std::uint8_t flags;
        std::vector<StepState> after_steps;
    };
    const Case cases[] = {
        {kCelPlayOnce,
         {{0, 0, 1}, {1, 0, 1}, {2, 2, 1}, {2, 1, 1}, {2, 0, 1}, {2, 0, 3}, {2, 0, 3}}},     // stops on the last frame
        {0, {{0, 0, 0}, {1, 0, 0}, {2, 2, 0}, {2, 1, 0}, {2, 0, 0}, {1, 0, 0}, {2, 2, 0}}},  // goes on at frame 1
        {kCelStopped, {{0, 1, 2}, {0, 1, 2}}},
    };
    for (const Case& c : cases) {
        const velm_cel_anim instance{mem, create(c.flags, 0)};
        ASSERT_NE(instance.address(), 0u);
        EXPECT_EQ(instance.frame, 0);
        EXPECT_EQ(instance.ticks_left, 1);
        for (std::size_t n = 0; n < c.after_steps.size(); ++n) {
            call(velm_cel_anim_step, {instance.address()});
            const StepState& e = c.after_steps[n];
            EXPECT_EQ(instance.frame, e.frame) << "flags " << int{c.flags} << ", step " << n + 1;
            EXPECT_EQ(instance.ticks_left, e.ticks) << "flags " << int{c.flags} << ", step " << n + 1;
            EXPECT_EQ(instance.flags, e.flags) << "flags " << int{c.flags} << ", step " << n + 1;
        }
    }
}

TEST_F(CelAnimTest, VertexModeBuildsEveryPartsQuadAndItsMirrorImage) {
    plant_animation(kFrames, kSets);
    const velm_cel_anim instance{mem, create(0x05, 1)};
    ASSERT_NE(instance.address(), 0u);
    EXPECT_EQ(instance.animation, kAnimation);
    EXPECT_EQ(instance.texture, kTexture);
    EXPECT_EQ(instance.palette, kSpritePalette);
    EXPECT_EQ(instance.flags, 0x05);
    EXPECT_EQ(instance.vertex_mode, 1);
    EXPECT_EQ(instance.part_total, 3);
    const std::uint32_t v = instance.vertices;
    struct Case {
        std::uint32_t offset;
        Halfwords vertex;  // x, y, z, flag, s, t, colour
    };
    const Case cases[] = {
        // The wide part, layer 3: x -5..11, y -3 down to -11, s 0..1024, t 0..512.
        {0, {-5, -3, 2, 0, 0, 0, 0, 0}},
        {16, {-5, -11, 2, 0, 0, 512, 0, 0}},
        {32, {11, -11, 2, 0, 1024, 512, 0, 0}},
        {48, {11, -3, 2, 0, 1024, 0, 0, 0}},
        // The part flipped in s, layer 6: its s run from 448 down to 0.
        {64, {10, 20, 2, 0, 448, 0, 0, 0}},
        {80, {10, 8, 2, 0, 448, 768, 0, 0}},
        {96, {17, 8, 2, 0, 0, 768, 0, 0}},
        {112, {17, 20, 2, 0, 0, 0, 0, 0}},
        // Set 1's part follows, layer 1.
        {128, {0, 0, 0, 0, 0, 0, 0, 0}},
        {160, {32, -32, 0, 0, 2048, 2048, 0, 0}},
        // The mirrored half after all three parts: x' = -x - 2 (w / 2), s run the other way.
        {192, {-11, -3, 2, 0, 1024, 0, 0, 0}},
        {224, {5, -11, 2, 0, 0, 512, 0, 0}},
        {256, {-16, 20, 2, 0, 0, 0, 0, 0}},
        {288, {-9, 8, 2, 0, 448, 768, 0, 0}},
        {320, {-32, 0, 0, 0, 2048, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vertex(v + c.offset), c.vertex) << c.offset;
    }
}

TEST_F(CelAnimTest, LayerCodesMapToDepths) {
    const std::int16_t depths[] = {0, 0, 1, 2, 3, 1, 2, 3};
    for (std::uint8_t layer = 0; layer < 8; ++layer) {
        Part part = kSquare;
        part.layer = static_cast<std::uint8_t>(layer | 0xF8);  // only the low three bits count
        plant_animation(kFrames, {{part}});
        const velm_cel_anim instance{mem, create(0, 1)};
        EXPECT_EQ(mem.s16(instance.vertices + 4), depths[layer]) << int{layer};
    }
}

TEST_F(CelAnimTest, CreationFailsWhenTheHeapHasNoRoom) {
    plant_animation(kFrames, kSets);
    call(velm_heap_init, {kCelHeap, 128});  // room for the instance, not for 384 bytes of vertices
    EXPECT_EQ(create(0, 1), 0u);
    EXPECT_NE(create(0, 0), 0u) << "without vertices the instance alone fits";
}

TEST_F(CelAnimTest, RectangleModeLoadsEachPartAndCutsItAtTheScreensEdge) {
    plant_animation(kFrames, kSets);
    plant_texture(0x0108, 64);  // intensity, 8 bits, 64 texels wide
    const std::uint32_t instance = create(0, 0);
    draw(instance, 10, 20);  // frame 0 moves the set by (2, -1): origin (12, 19)
    const std::uint32_t texels = kTexture + 16;
    EXPECT_EQ(written(), (DrawCommands{
                             {0xE3001201, 0},
                             {0xE3000C00, 0},
                             {0xE3001001, 0},
                             {0xD7000002, 0x80008000},
                             // The wide part at (7, 22), 16 x 8 from texel (8, 16).
                             {0xFD88003F, texels},
                             {0xF5880400, 0x07000000},
                             {0xE6000000, 0},
                             {0xF4020040, 0x0705C05C},
                             {0xE7000000, 0},
                             {0xF5880400, 0},
                             {0xF2020040, 0x0005C05C},
                             {0xF2000000, 0x0003C01C},
                             {0xE405C078, 0x0001C058},
                             {0xE1000000, 0},
                             {0xF1000000, 0x04000400},
                             // The part flipped in s: mirrored addressing, mask 2, s from 448; its
                             // top at -1 is cut to 0 and t starts 32 further on.
                             {0xFD88003F, texels},
                             {0xF5880200, 0x07000120},
                             {0xE6000000, 0},
                             {0xF40A0000, 0x070B802C},
                             {0xE7000000, 0},
                             {0xF5880200, 0x00000120},
                             {0xF20A0000, 0x000B802C},
                             {0xF2000000, 0x0001802C},
                             {0xE407402C, 0x00058000},
                             {0xE1000000, 0x01C00020},
                             {0xF1000000, 0x04000400},
                         }));
}

TEST_F(CelAnimTest, TextureRectanglesAreCutToTheScreen) {
    struct Case {
        std::int32_t left, top, right, bottom, s, t;
        DrawCommands commands;
    };
    const Case cases[] = {
        // Three pixels off the left edge: s moves on by 3 x 32.
        {-3, 5, 10, 20, 0, 0, {{0xE4028050, 0x00000014}, {0xE1000000, 0x00600000}, {0xF1000000, 0x04000400}}},
        {4, -2, 8, 6, 448, 0, {{0xE4020018, 0x00010000}, {0xE1000000, 0x01C00040}, {0xF1000000, 0x04000400}}},
        // Negative texture starts keep their low 16 bits in t.
        {0, 0, 1, 1, -32, -16, {{0xE4004004, 0}, {0xE1000000, 0xFFE0FFF0}, {0xF1000000, 0x04000400}}},
    };
    for (const Case& c : cases) {
        mem.set_u32(kListPointer, kSpriteList);
        call_with_stack(velm_dl_tex_rect_clipped,
                        {kListPointer, static_cast<std::uint32_t>(c.left), static_cast<std::uint32_t>(c.top),
                         static_cast<std::uint32_t>(c.right), static_cast<std::uint32_t>(c.bottom),
                         static_cast<std::uint32_t>(c.s), static_cast<std::uint32_t>(c.t)});
        EXPECT_EQ(written(), c.commands) << c.left << "," << c.top;
    }
}

TEST_F(CelAnimTest, APartsFlipAndTheInstancesMirrorCancel) {
    plant_texture(0x0208, 64);
    struct Case {
        std::uint8_t flags, bits;
        std::uint32_t modes, st;  // the render tile's mirror fields, the rectangle's s and t start
        std::uint32_t corner;     // the rectangle's left and top in quarter pixels
    };
    // One part 7 x 12 at (10, 5), drawn at (50, 50): mirrored in x it lies at -16, in y at -17.
    const Case cases[] = {
        {0, 0x00, 0, 0, 240 << 12 | 220},
        {0, 0x01, 0x120, 448u << 16, 240 << 12 | 220},
        {kCelMirrorX, 0x01, 0, 0, 136 << 12 | 220},
        {kCelMirrorX, 0x00, 0x120, 448u << 16, 136 << 12 | 220},
        {0, 0x02, 0x4C000, 768, 240 << 12 | 220},
        {kCelMirrorY, 0x02, 0, 0, 240 << 12 | 132},
        {kCelMirrorX | kCelMirrorY, 0x03, 0, 0, 136 << 12 | 132},
    };
    for (const Case& c : cases) {
        plant_animation({{0, 0, 0, 0}, kEnd}, {{Part{40, 0, 7, 12, 10, 5, 0, c.bits}}});
        mem.set_u32(kListPointer, kSpriteList);
        draw(create(c.flags, 0), 50, 50);
        const DrawCommands commands = written();
        ASSERT_EQ(commands.size(), 15u);
        EXPECT_EQ(commands[5].second, 0x07000000 | c.modes) << int{c.flags} << "/" << int{c.bits};
        EXPECT_EQ(commands[9].second, c.modes) << int{c.flags} << "/" << int{c.bits};
        EXPECT_EQ(commands[12].second, c.corner) << int{c.flags} << "/" << int{c.bits};
        EXPECT_EQ(commands[13].second, c.st) << int{c.flags} << "/" << int{c.bits};
    }
}

TEST_F(CelAnimTest, ColourIndexedPartsLoadTheirPaletteWhenItChanges) {
    struct Case {
        std::uint16_t format;
        std::uint32_t second_palette, tlut, image, load_tile, render_tile, load;
    };
    // Parts with palettes 2, 2 and 5, 16 texels wide from texel (8, 4) of a 32-texel texture.
    const Case cases[] = {
        {0x0004, kSpritePalette + 16 + 5 * 32, 0x0703C000, 0xFD48000F, 0xF5480200, 0xF5400200, 0xF4010010},
        {0x0008, kSpritePalette + 16 + 5 * 512, 0x073FC000, 0xFD48001F, 0xF5480400, 0xF5480400, 0xF4020010},
    };
    for (const Case& c : cases) {
        const Part part{8, 4, 16, 8, 0, 0, 0, 2 << 2};
        Part other = part;
        other.bits = 5 << 2;
        plant_animation({{0, 0, 0, 0}, kEnd}, {{part, part, other}});
        plant_texture(c.format, 32);
        mem.set_u32(kListPointer, kSpriteList);
        draw(create(0, 0), 0, 0);
        const DrawCommands commands = written();
        const bool sixteen = c.format == 0x0004;
        const DrawCommands palette{{0xFD100000, kSpritePalette + 16 + 2 * (sixteen ? 32 : 512)},
                                   {0xE8000000, 0},
                                   {0xF5000100, 0x07000000},
                                   {0xE6000000, 0},
                                   {0xF0000000, c.tlut},
                                   {0xE7000000, 0},
                                   {0xE7000000, 0}};
        ASSERT_EQ(commands.size(), 4u + (7 + 11) + (1 + 11) + (7 + 11));
        EXPECT_EQ(commands[2], (std::pair<std::uint32_t, std::uint32_t>{0xE3001001, 0x00008000}));
        EXPECT_EQ(DrawCommands(commands.begin() + 4, commands.begin() + 11), palette);
        EXPECT_EQ(commands[11], (std::pair<std::uint32_t, std::uint32_t>{c.image, kTexture + 16}));
        EXPECT_EQ(commands[12].first, c.load_tile);
        EXPECT_EQ(commands[14].first, c.load);
        EXPECT_EQ(commands[16].first, c.render_tile);
        EXPECT_EQ(commands[22], (std::pair<std::uint32_t, std::uint32_t>{0xE7000000, 0})) << "same palette: a sync";
        EXPECT_EQ(commands[23].first, c.image);
        EXPECT_EQ(commands[34], (std::pair<std::uint32_t, std::uint32_t>{0xFD100000, c.second_palette}));
    }
}

TEST_F(CelAnimTest, VertexModeDrawsQuadsFromTheNormalOrTheMirroredHalf) {
    plant_animation(kFrames, kSets);
    plant_texture(0x0308, 64);
    for (const std::uint8_t flags : {std::uint8_t{0}, kCelMirrorX}) {
        const velm_cel_anim instance{mem, create(flags, 1)};
        call(velm_cel_anim_step, {instance.address()});
        call(velm_cel_anim_step, {instance.address()});  // frame 1: set 1, after set 0's two parts
        mem.set_u32(kListPointer, kSpriteList);
        draw(instance.address(), 100, 100);
        const DrawCommands commands = written();
        ASSERT_EQ(commands.size(), 4u + 8 + 2);
        EXPECT_EQ(commands[0].second, 0x00002000u);
        EXPECT_EQ(commands[1].second, 0x00080000u);
        EXPECT_EQ(commands[2].second, 0u);
        EXPECT_EQ(commands[4].first, 0xFD18003Fu);
        EXPECT_EQ(commands[5].first, 0xF5180000u | 8u << 9) << "32 bits a texel: (2 x 32 + 7) / 8 words a line";
        const std::uint32_t cursor = instance.vertices + 2 * 64 + (flags != 0 ? 3 * 64 : 0);
        EXPECT_EQ(DrawCommands(commands.end() - 2, commands.end()),
                  (DrawCommands{{0x01004008, cursor}, {0x07000204, 0x00000406}}))
            << int{flags};
    }
}

TEST_F(CelAnimTest, AnEmptyFrameDrawsNothing) {
    plant_animation(kFrames, kSets);
    plant_texture(0x0108, 64);
    const velm_cel_anim instance{mem, create(0, 0)};
    instance.frame = 2;
    draw(instance.address(), 0, 0);
    EXPECT_EQ(mem.u32(kListPointer), kSpriteList);
}

}  // namespace
