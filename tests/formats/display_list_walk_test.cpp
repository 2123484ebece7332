// A display list the game's own builder writes (section 0's image draw, on synthetic guest RAM),
// read back through the named fields and run through the renderer's decoder: both must see the
// fields worked out by hand from the draw's arguments.
#include "formats/display_list.h"
#include "game/section00/addresses.h"
#include "game/section00/image_draw.h"
#include "prism_fixture.h"
#include "section00_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

namespace gbi = formats::gbi;
using game::section00::kDisplayListPointer;
using section00_test::bits;

constexpr std::uint32_t kList = 0x80300000;
constexpr std::uint32_t kPixels = 0x80250000;
constexpr std::uint32_t kPalette = 0x80260000;

struct Command {
    std::uint32_t w0, w1;
};

class BuilderListWalk : public section00_test::Section00Test {
protected:
    // A 4-bit image 16 x 8 at (32, 48) at scale 1: the palette block, then one band (128 texels).
    std::vector<Command> drawImage() {
        mem.set_u32(kDisplayListPointer, kList);
        ctx.f[12].fl = 32.0f;
        ctx.f[14].fl = 48.0f;
        call_with_stack(velm_draw_image, {0, 0, 16, 8, bits(1.0f), bits(1.0f), kPixels, kPalette,
                                          static_cast<std::uint16_t>(game::section00::kImageIndexed4)});
        std::vector<Command> list;
        for (std::uint32_t at = kList; at < mem.u32(kDisplayListPointer); at += 8) {
            list.push_back({mem.u32(at), mem.u32(at + 4)});
        }
        return list;
    }
};

TEST_F(BuilderListWalk, TheNamedFieldsReadTheImageDrawsCommands) {
    const std::vector<Command> list = drawImage();
    ASSERT_EQ(list.size(), 18u);
    std::vector<std::uint32_t> opcodes;
    for (const Command& c : list) {
        opcodes.push_back(gbi::Opcode::of(c));
    }
    namespace op = gbi::op;
    EXPECT_EQ(opcodes, (std::vector<std::uint32_t>{op::kSetOtherModeH, op::kSetTextureImage, op::kTileSync,
                                                   op::kSetTile, op::kLoadSync, op::kLoadTlut, op::kPipeSync,
                                                   op::kSetTextureImage, op::kSetTile, op::kLoadSync, op::kLoadTile,
                                                   op::kPipeSync, op::kSetTile, op::kSetTileSize, op::kSetTileSize,
                                                   op::kTextureRectangle, op::kRdpHalf1, op::kRdpHalf2}));

    // The look-up table field: 2 bits at 14, set to 16-bit colours.
    using Half = gbi::SetOtherModeHalf;
    EXPECT_EQ(32 - Half::ShiftComplement::of(list[0]) - (Half::LengthLessOne::of(list[0]) + 1), 14u);
    EXPECT_EQ(Half::LengthLessOne::of(list[0]) + 1, 2u);
    EXPECT_EQ(gbi::other_mode_h::TextureLut::get(list[0].w1), 2u);

    // The palette: a 16-bit image one texel wide into texture memory word 0x100 through tile 7,
    // sixteen colours.
    EXPECT_EQ(gbi::Image::Size::of(list[1]), gbi::texel::k16Bit);
    EXPECT_EQ(gbi::Image::WidthLessOne::of(list[1]), 0u);
    EXPECT_EQ(list[1].w1, kPalette);
    EXPECT_EQ(gbi::SetTile::Tmem::of(list[3]), 0x100u);
    EXPECT_EQ(gbi::SetTile::Tile::of(list[3]), 7u);
    EXPECT_EQ(gbi::TileCoordinates::Tile::of(list[5]), 7u);
    EXPECT_EQ(gbi::TileCoordinates::Lrs::of(list[5]), 15u << 2);

    // The texels load as 8-bit indices of half the width: 8 bytes a row, one 64-bit word a line.
    EXPECT_EQ(gbi::Image::Format::of(list[7]), gbi::texel::kColorIndex);
    EXPECT_EQ(gbi::Image::Size::of(list[7]), gbi::texel::k8Bit);
    EXPECT_EQ(gbi::Image::WidthLessOne::of(list[7]), 7u);
    EXPECT_EQ(list[7].w1, kPixels);
    EXPECT_EQ(gbi::SetTile::Size::of(list[8]), gbi::texel::k8Bit);
    EXPECT_EQ(gbi::SetTile::Line::of(list[8]), 1u);
    EXPECT_EQ(gbi::SetTile::Tile::of(list[8]), 7u);
    // The load: 16 texels of half a byte are 8 bytes, 2 subpixels a texel; 8 rows.
    EXPECT_EQ(gbi::TileCoordinates::Uls::of(list[10]), 0u);
    EXPECT_EQ(gbi::TileCoordinates::Ult::of(list[10]), 0u);
    EXPECT_EQ(gbi::TileCoordinates::Lrs::of(list[10]), 32u);
    EXPECT_EQ(gbi::TileCoordinates::Fourth::of(list[10]), 32u);
    // Drawn as 4-bit indices through tile 0, 16 x 8 texels in 10.2.
    EXPECT_EQ(gbi::SetTile::Format::of(list[12]), gbi::texel::kColorIndex);
    EXPECT_EQ(gbi::SetTile::Size::of(list[12]), gbi::texel::k4Bit);
    EXPECT_EQ(gbi::SetTile::Tile::of(list[12]), 0u);
    EXPECT_EQ(gbi::TileCoordinates::Lrs::of(list[13]), 64u);
    EXPECT_EQ(gbi::TileCoordinates::Fourth::of(list[13]), 32u);
    // The rectangle: (32, 48) to (48, 56) less the last subpixel row, in 10.2; one texel a pixel.
    EXPECT_EQ(gbi::Rectangle::UpperLeftX::of(list[15]), 128u);
    EXPECT_EQ(gbi::Rectangle::UpperLeftY::of(list[15]), 192u);
    EXPECT_EQ(gbi::Rectangle::LowerRightX::of(list[15]), 192u);
    EXPECT_EQ(gbi::Rectangle::LowerRightY::of(list[15]), 223u);
    EXPECT_EQ(gbi::Rectangle::Tile::of(list[15]), 0u);
    EXPECT_EQ(list[17].w1, 0x04000400u) << "steps of 1.0 in 5.10";
}

TEST_F(BuilderListWalk, TheRendererDecodesTheSameFields) {
    const std::vector<Command> list = drawImage();
    const std::uint32_t end = mem.u32(kDisplayListPointer);
    mem.set_u32(end, gbi::kEndDisplayList);
    mem.set_u32(end + 4, 0);

    Prism::GBIManager manager(prism_test::singleMicrocodeDatabase(ram, Prism::GBIFamily::F3DEX2));
    std::uint32_t miInterrupt = 0;
    Prism::State state(Prism::StateSetup{ram.rdram(), &miInterrupt, [] {}}, manager);
    manager.checkUCodeChange(prism_test::kTextAddress, prism_test::kDataAddress, true);
    state.rdp().setColorImage(0, 2, 320, 0x100000);
    manager.processDisplayList(kList - kGuestRamBase);

    const Prism::TileDescriptor& load = state.rdp().tile(7);
    EXPECT_EQ(load.fmt, 2);
    EXPECT_EQ(load.siz, 1);
    EXPECT_EQ(load.line, 1);
    EXPECT_EQ(load.tmem, 0);
    const Prism::TileDescriptor& render = state.rdp().tile(0);
    EXPECT_EQ(render.fmt, 2);
    EXPECT_EQ(render.siz, 0);
    EXPECT_EQ(render.line, 1);
    EXPECT_EQ(render.tmem, 0);
    EXPECT_EQ(render.uls, 0);
    EXPECT_EQ(render.ult, 0);
    EXPECT_EQ(render.lrs, 64);
    EXPECT_EQ(render.lrt, 32);
    const Prism::ImageRecord& image = state.rdp().textureImage();
    EXPECT_EQ(image.address, kPixels - kGuestRamBase);
    EXPECT_EQ(image.fmt, 2);
    EXPECT_EQ(image.siz, 1);
    EXPECT_EQ(image.width, 8);
    EXPECT_EQ(gbi::other_mode_h::TextureLut::get(state.rdp().otherMode().high), 2u);
    state.flush();
    EXPECT_EQ(state.workload().drawCallCounter, 1u) << "the texture rectangle";
}

}  // namespace
