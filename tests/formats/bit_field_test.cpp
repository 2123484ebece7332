// The named fields read and write the places the hardware gives them: each case is a word encoded by
// hand with a distinct value in every field (and bits set around it), so a wrong shift or width
// reads a neighbour's bits.
#include "formats/bit_field.h"
#include "formats/audio_commands.h"
#include "formats/display_list.h"
#include "formats/display_list_extended.h"
#include "formats/vi_registers.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

namespace gbi = formats::gbi;
namespace audio = formats::audio;
namespace vi = formats::vi;

struct Words {
    std::uint32_t w0, w1;
};

struct FieldCase {
    const char* field;
    Words command;
    std::uint32_t (*read)(const Words&);
    std::uint32_t value;
};

template <typename Field>
std::uint32_t read(const Words& c) {
    return Field::of(c);
}

// G_SETTILE: IA, 8-bit, line 0x15A, TMEM 0x0C3; tile 5, palette 10, clamp t 2, mask t 9, shift t 12,
// clamp s 1, mask s 6, shift s 14.
constexpr Words kSetTile{0xF56AB4C3, 0x05AA716E};
// G_LOADTILE: uls 0xABC, ult 0x123; tile 6 (bits 27-31 set), lrs 0x456, lrt 0x789.
constexpr Words kLoadTile{0xF4ABC123, 0xFE456789};
// G_TEXRECT: lower right (0x321, 0x654), tile 3 (bit 27 set), upper left (0x987, 0xCBA).
constexpr Words kTexRect{0xE4321654, 0x0B987CBA};
// G_SETTIMG: intensity, 16-bit, width 0x2A0 (less one 0x29F).
constexpr Words kTextureImage{0xFD90029F, 0x80250000};
// G_SETSCISSOR: upper left (0x0A1, 0x0B2), mode 2 (bits 26-27 set), lower right (0x4C3, 0x3D4).
constexpr Words kScissor{0xED0A10B2, 0x0E4C33D4};
// G_SETCONVERT: k0 0x1A5, k1 0x0C3, k2 0x1E7 (high 0xF, low 0x07), k3 0x155, k4 0x0AA, k5 0x133.
constexpr Words kConvert{0xEC34AC3F, 0x3D555533};
// G_SETPRIMCOLOR: min level 0x15, fraction 0x6C (bits 13-15 set).
constexpr Words kPrimColor{0xFA00F56C, 0x11223344};
// G_VTX: 5 vertices ending at slot 9 (first 4).
constexpr Words kVertex{0x01005012, 0x80300000};
// G_TRI2: slots (3, 17, 100) and (127, 0, 64).
constexpr Words kTriangle2{0x060622C8, 0x00FE0080};
// G_TEXTURE: level 5, tile 6, on 0x3B; scales 0x7C01 and 0x8002.
constexpr Words kTexture{0xD7002E76, 0x7C018002};
// G_MTX: 64 bytes (length 7), offset 0, parameters 0x05.
constexpr Words kMatrix{0xDA380005, 0x00400000};
// G_MOVEMEM: 16 bytes, offset 9 units, index 10.
constexpr Words kMoveMem{0xDC08090A, 0x80210000};
// G_MOVEWORD: index 0x0A, offset 0x1C.
constexpr Words kMoveWord{0xDB0A001C, 0xFF8000FF};
// G_SETOTHERMODE_H: 32 - shift - length 0x10, length - 1 0x01.
constexpr Words kOtherModeH{0xE3001001, 0x00008000};
// G_DL branching: the no-push bit.
constexpr Words kBranch{0xDE010000, 0x80123450};

// Audio SETBUFF with the auxiliary flag: dry right 0x1234, wet left 0x5678, wet right 0x9ABC.
constexpr Words kAuxBuffers{0x08081234, 0x56789ABC};
// Audio MIXER: gain 0xC001, source 0x0120, destination 0x0340.
constexpr Words kMixer{0x0C00C001, 0x01200340};
// Audio SEGMENT: segment 0x0A at base 0x123456.
constexpr Words kSegment{0x07000000, 0x0A123456};

// The extended set's texture rectangle: tile 5, origins 0xFFF and 0x801, flip.
constexpr Words kExtTexRect{0x00000002, 0x0C00FFFD};

const FieldCase kCases[] = {
    {"Opcode", kSetTile, read<gbi::Opcode>, 0xF5},
    {"SetTile::Format", kSetTile, read<gbi::SetTile::Format>, 3},
    {"SetTile::Size", kSetTile, read<gbi::SetTile::Size>, 1},
    {"SetTile::Line", kSetTile, read<gbi::SetTile::Line>, 0x15A},
    {"SetTile::Tmem", kSetTile, read<gbi::SetTile::Tmem>, 0x0C3},
    {"SetTile::Tile", kSetTile, read<gbi::SetTile::Tile>, 5},
    {"SetTile::Palette", kSetTile, read<gbi::SetTile::Palette>, 10},
    {"SetTile::ClampMirrorT", kSetTile, read<gbi::SetTile::ClampMirrorT>, 2},
    {"SetTile::MaskT", kSetTile, read<gbi::SetTile::MaskT>, 9},
    {"SetTile::ShiftT", kSetTile, read<gbi::SetTile::ShiftT>, 12},
    {"SetTile::ClampMirrorS", kSetTile, read<gbi::SetTile::ClampMirrorS>, 1},
    {"SetTile::MaskS", kSetTile, read<gbi::SetTile::MaskS>, 6},
    {"SetTile::ShiftS", kSetTile, read<gbi::SetTile::ShiftS>, 14},
    {"TileCoordinates::Uls", kLoadTile, read<gbi::TileCoordinates::Uls>, 0xABC},
    {"TileCoordinates::Ult", kLoadTile, read<gbi::TileCoordinates::Ult>, 0x123},
    {"TileCoordinates::Tile", kLoadTile, read<gbi::TileCoordinates::Tile>, 6},
    {"TileCoordinates::Lrs", kLoadTile, read<gbi::TileCoordinates::Lrs>, 0x456},
    {"TileCoordinates::Fourth", kLoadTile, read<gbi::TileCoordinates::Fourth>, 0x789},
    {"Rectangle::LowerRightX", kTexRect, read<gbi::Rectangle::LowerRightX>, 0x321},
    {"Rectangle::LowerRightY", kTexRect, read<gbi::Rectangle::LowerRightY>, 0x654},
    {"Rectangle::Tile", kTexRect, read<gbi::Rectangle::Tile>, 3},
    {"Rectangle::UpperLeftX", kTexRect, read<gbi::Rectangle::UpperLeftX>, 0x987},
    {"Rectangle::UpperLeftY", kTexRect, read<gbi::Rectangle::UpperLeftY>, 0xCBA},
    {"Image::Format", kTextureImage, read<gbi::Image::Format>, 4},
    {"Image::Size", kTextureImage, read<gbi::Image::Size>, 2},
    {"Image::WidthLessOne", kTextureImage, read<gbi::Image::WidthLessOne>, 0x29F},
    {"SetScissor::UpperLeftX", kScissor, read<gbi::SetScissor::UpperLeftX>, 0x0A1},
    {"SetScissor::UpperLeftY", kScissor, read<gbi::SetScissor::UpperLeftY>, 0x0B2},
    {"SetScissor::Mode", kScissor, read<gbi::SetScissor::Mode>, 2},
    {"SetScissor::LowerRightX", kScissor, read<gbi::SetScissor::LowerRightX>, 0x4C3},
    {"SetScissor::LowerRightY", kScissor, read<gbi::SetScissor::LowerRightY>, 0x3D4},
    {"SetConvert::K0", kConvert, read<gbi::SetConvert::K0>, 0x1A5},
    {"SetConvert::K1", kConvert, read<gbi::SetConvert::K1>, 0x0C3},
    {"SetConvert::K2High", kConvert, read<gbi::SetConvert::K2High>, 0xF},
    {"SetConvert::K2Low", kConvert, read<gbi::SetConvert::K2Low>, 0x07},
    {"SetConvert::K3", kConvert, read<gbi::SetConvert::K3>, 0x155},
    {"SetConvert::K4", kConvert, read<gbi::SetConvert::K4>, 0x0AA},
    {"SetConvert::K5", kConvert, read<gbi::SetConvert::K5>, 0x133},
    {"SetPrimColor::MinLevel", kPrimColor, read<gbi::SetPrimColor::MinLevel>, 0x15},
    {"SetPrimColor::LevelFraction", kPrimColor, read<gbi::SetPrimColor::LevelFraction>, 0x6C},
    {"Vertex::Count", kVertex, read<gbi::Vertex::Count>, 5},
    {"Vertex::End", kVertex, read<gbi::Vertex::End>, 9},
    {"Texture::Level", kTexture, read<gbi::Texture::Level>, 5},
    {"Texture::Tile", kTexture, read<gbi::Texture::Tile>, 6},
    {"Texture::On", kTexture, read<gbi::Texture::On>, 0x3B},
    {"Texture::ScaleS", kTexture, read<gbi::Texture::ScaleS>, 0x7C01},
    {"Texture::ScaleT", kTexture, read<gbi::Texture::ScaleT>, 0x8002},
    {"MatrixParameters", kMatrix, read<gbi::MatrixParameters>, 0x05},
    {"MemoryTransfer::Length", kMatrix, read<gbi::MemoryTransfer::Length>, 7},
    {"MoveMemIndex", kMoveMem, read<gbi::MoveMemIndex>, 10},
    {"MoveMemOffset", kMoveMem, read<gbi::MoveMemOffset>, 9},
    {"MoveWord::Index", kMoveWord, read<gbi::MoveWord::Index>, 0x0A},
    {"MoveWord::Offset", kMoveWord, read<gbi::MoveWord::Offset>, 0x1C},
    {"SetOtherModeHalf::ShiftComplement", kOtherModeH, read<gbi::SetOtherModeHalf::ShiftComplement>, 0x10},
    {"SetOtherModeHalf::LengthLessOne", kOtherModeH, read<gbi::SetOtherModeHalf::LengthLessOne>, 0x01},
    {"DisplayList::NoPush", kBranch, read<gbi::DisplayList::NoPush>, 1},
    {"audio::Opcode", kAuxBuffers, read<audio::Opcode>, audio::kSetBuffers},
    {"audio::Flags", kAuxBuffers, read<audio::Flags>, audio::kFlagAuxiliary},
    {"audio::SetBuffers::DryRight", kAuxBuffers, read<audio::SetBuffers::DryRight>, 0x1234},
    {"audio::SetBuffers::WetLeft", kAuxBuffers, read<audio::SetBuffers::WetLeft>, 0x5678},
    {"audio::SetBuffers::WetRight", kAuxBuffers, read<audio::SetBuffers::WetRight>, 0x9ABC},
    {"audio::Mixer::Gain", kMixer, read<audio::Mixer::Gain>, 0xC001},
    {"audio::Mixer::Source", kMixer, read<audio::Mixer::Source>, 0x0120},
    {"audio::Mixer::Destination", kMixer, read<audio::Mixer::Destination>, 0x0340},
    {"audio::Segment::Id", kSegment, read<audio::Segment::Id>, 0x0A},
    {"audio::Segment::Base", kSegment, read<audio::Segment::Base>, 0x123456},
    {"extended::TexRect::Tile", kExtTexRect, read<gbi::extended::TexRect::Tile>, 5},
    {"extended::TexRect::LeftOrigin", kExtTexRect, read<gbi::extended::TexRect::LeftOrigin>, 0xFFF},
    {"extended::TexRect::RightOrigin", kExtTexRect, read<gbi::extended::TexRect::RightOrigin>, 0x801},
    {"extended::TexRect::Flip", kExtTexRect, read<gbi::extended::TexRect::Flip>, 1},
};

TEST(CommandFields, EachFieldReadsItsOwnBitsOfAHandEncodedCommand) {
    for (const FieldCase& c : kCases) {
        EXPECT_EQ(c.read(c.command), c.value) << c.field;
    }
}

TEST(CommandFields, TheTriangleSlotsLieAtTheSamePlacesInEitherWord) {
    using Slots = gbi::TriangleSlots;
    EXPECT_EQ(Slots::A::get(kTriangle2.w0), 3u);
    EXPECT_EQ(Slots::B::get(kTriangle2.w0), 17u);
    EXPECT_EQ(Slots::C::get(kTriangle2.w0), 100u);
    EXPECT_EQ(Slots::A::get(kTriangle2.w1), 127u);
    EXPECT_EQ(Slots::B::get(kTriangle2.w1), 0u);
    EXPECT_EQ(Slots::C::get(kTriangle2.w1), 64u);
    EXPECT_EQ(gbi::opcode_word(gbi::op::kTriangle2) | gbi::triangle_word(3, 17, 100), kTriangle2.w0);
    EXPECT_EQ(gbi::triangle_word(127, 0, 64), kTriangle2.w1);
}

// The builders' helpers put each value where the reader takes it from.
TEST(CommandFields, TheHelpersComposeTheHandEncodedWords) {
    using namespace gbi::texel;
    EXPECT_EQ(gbi::set_tile_w0(kIntensityAlpha, k8Bit, 0x15A, 0x0C3), kSetTile.w0);
    EXPECT_EQ(gbi::tile_coordinates_w0(gbi::op::kLoadTile, 0xABC, 0x123), kLoadTile.w0);
    EXPECT_EQ(gbi::tile_coordinates_w1(6, 0x456, 0x789), kLoadTile.w1 & 0x07FFFFFF);
    EXPECT_EQ(gbi::set_texture_image(kIntensity, k16Bit, 0x2A0), kTextureImage.w0);
    EXPECT_EQ(gbi::vertex_word(5, 4), kVertex.w0);
    EXPECT_EQ(gbi::memory_transfer_word(gbi::op::kMoveMem, 16, 9 * 8, gbi::move_mem::kLight), kMoveMem.w0);
    EXPECT_EQ(gbi::move_word(gbi::move_word_index::kLightColor, 0x1C), kMoveWord.w0);
    EXPECT_EQ(gbi::other_mode_word(gbi::op::kSetOtherModeH, 14, 2), kOtherModeH.w0);
    EXPECT_EQ(gbi::kTextureRect | gbi::rectangle_corner_fixed(0x321, 0x654), kTexRect.w0);
    // Whole pixels: (200, 150) and a coordinate past 10 bits, wrapped.
    EXPECT_EQ(gbi::rectangle_corner(200, 150), 0x00320258u);
    EXPECT_EQ(gbi::rectangle_corner(0x400 + 3, 0x7FF), 0x0000CFFCu);
    EXPECT_EQ(audio::first_word(audio::kSetBuffers, audio::kFlagAuxiliary, 0x1234), kAuxBuffers.w0);
    EXPECT_EQ(audio::halves(0x5678, 0x9ABC), kAuxBuffers.w1);
}

TEST(BitFields, PutWrapsToTheWidthAndInsertKeepsTheOtherBits) {
    using Middle = formats::BitField<8, 4>;
    EXPECT_EQ(Middle::put(0x1F), 0xF00u) << "the fifth bit is dropped";
    EXPECT_EQ(Middle::insert(0xA5A5A5A5, 0x3), 0xA5A5A3A5u);
    using Whole = formats::BitField<0, 32>;
    EXPECT_EQ(Whole::get(0xDEADBEEF), 0xDEADBEEFu);
    EXPECT_EQ(Whole::put(0xDEADBEEF), 0xDEADBEEFu);
}

TEST(BitFields, SignedReadsExtendTheTopBitOfTheField) {
    using Low = formats::BitField<0, 16>;
    using High = formats::BitField<16, 16>;
    using Narrow = formats::BitField<4, 5>;
    EXPECT_EQ(Low::get_signed(0x1234FFFE), -2);
    EXPECT_EQ(High::get_signed(0x8000FFFF), -32768);
    EXPECT_EQ(High::get_signed(0x7FFF0000), 32767);
    EXPECT_EQ(Narrow::get_signed(0x000001F0), -1);
    EXPECT_EQ(Narrow::get_signed(0xFFFFFEFF), 15);
}

TEST(ViRegisters, TheRangesScalesAndLinesReadTheirBits) {
    // Video range start 0x025 and end 0x1FF among set bits; scale 0x400 below set bits.
    const std::uint32_t range = 0xFC25FDFF;
    EXPECT_EQ(vi::RangeStart::get(range), 0x025u);
    EXPECT_EQ(vi::RangeEnd::get(range), 0x1FFu);
    EXPECT_EQ(vi::Scale::get(0x0ABCD400), 0x400u);
    EXPECT_EQ(vi::Line::get(0xFFFFF20D), 0x20Du);
    EXPECT_EQ(vi::Origin::get(0xA0123456), 0x123456u);
    EXPECT_EQ(vi::Width::get(0x00FFF140), 0x140u);
    EXPECT_EQ(vi::PixelType::get(0x0000311E), 2u);
}

}  // namespace
