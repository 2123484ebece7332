#include "prism/packs/replacement_image.h"

#include <cstring>

#include "little_endian.h"

namespace Prism {

namespace {

constexpr std::uint32_t fourCC(const char (&code)[5]) {
    return std::uint32_t(std::uint8_t(code[0])) | std::uint32_t(std::uint8_t(code[1])) << 8 |
           std::uint32_t(std::uint8_t(code[2])) << 16 | std::uint32_t(std::uint8_t(code[3])) << 24;
}

struct PixelFormat {
    std::uint32_t flags, fourCC, bits, r, g, b, a;
};

struct FourCCFormat {
    std::uint32_t code, format;
};

struct MaskFormat {
    std::uint32_t flag, bits, r, g, b, a, format;
};

constexpr std::uint32_t kFourCCFlag = 0x4;
constexpr std::uint32_t kRGBFlag = 0x40;
constexpr std::uint32_t kLuminanceFlag = 0x20000;
constexpr std::uint32_t kAlphaFlag = 0x2;
constexpr std::uint32_t kBumpFlag = 0x80000;

constexpr FourCCFormat kFourCCFormats[] = {
    {23, 85},
    {25, 86},
    {26, 115},
    {28, 61},
    {31, 24},
    {36, 11},
    {110, 13},
    {111, 54},
    {112, 34},
    {113, 10},
    {114, 41},
    {115, 16},
    {116, 2},
    {fourCC("ATI1"), 80},
    {fourCC("BC4U"), 80},
    {fourCC("BC4S"), 81},
    {fourCC("ATI2"), 83},
    {fourCC("BC5U"), 83},
    {fourCC("BC5S"), 84},
    {fourCC("DXT1"), 71},
    {fourCC("DXT2"), 74},
    {fourCC("DXT3"), 74},
    {fourCC("DXT4"), 77},
    {fourCC("DXT5"), 77},
    {fourCC("YUY2"), 107},
    {fourCC("GRGB"), 69},
    {fourCC("RGBG"), 68},
};

constexpr MaskFormat kMaskFormats[] = {
    {kRGBFlag, 16, 0x7C00, 0x3E0, 0x1F, 0x8000, 86},
    {kRGBFlag, 16, 0xF800, 0x7E0, 0x1F, 0, 85},
    {kRGBFlag, 16, 0xF00, 0xF0, 0xF, 0xF000, 115},
    {kRGBFlag, 24, 0xFF0000, 0xFF00, 0xFF, 0, 88},
    {kRGBFlag, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000, 28},
    {kRGBFlag, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, 87},
    {kRGBFlag, 32, 0xFF0000, 0xFF00, 0xFF, 0, 88},
    {kRGBFlag, 32, 0x3FF00000, 0xFFC00, 0x3FF, 0xC0000000, 24},
    {kRGBFlag, 32, 0xFFFF, 0xFFFF0000, 0, 0, 35},
    {kRGBFlag, 32, 0xFFFFFFFF, 0, 0, 0, 41},
    {kLuminanceFlag, 8, 0xFF, 0, 0, 0, 61},
    {kLuminanceFlag, 16, 0xFFFF, 0, 0, 0, 56},
    {kLuminanceFlag, 8, 0xFF, 0, 0, 0xFF00, 49},
    {kLuminanceFlag, 16, 0xFF, 0, 0, 0xFF00, 49},
    {kBumpFlag, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000, 31},
    {kBumpFlag, 32, 0xFFFF, 0xFFFF0000, 0, 0, 37},
    {kBumpFlag, 16, 0xFF, 0xFF00, 0, 0, 51},
};

std::uint32_t legacyFormat(const PixelFormat& pf) {
    if (pf.flags & kFourCCFlag) {
        for (const auto& entry : kFourCCFormats) {
            if (entry.code == pf.fourCC) {
                return entry.format;
            }
        }
        return 0;
    }
    for (const auto& entry : kMaskFormats) {
        if ((pf.flags & entry.flag) && pf.bits == entry.bits && pf.r == entry.r && pf.g == entry.g && pf.b == entry.b &&
            pf.a == entry.a) {
            return entry.format;
        }
    }
    if ((pf.flags & kAlphaFlag) && pf.bits == 8) {
        return 65;
    }
    return 0;
}

bool inRange(std::uint32_t value, std::uint32_t first, std::uint32_t last) { return value >= first && value <= last; }

std::uint32_t bitsPerBlock(std::uint32_t f) {
    if (inRange(f, 1, 4) || inRange(f, 73, 78) || inRange(f, 82, 84) || inRange(f, 94, 99))
        return 128;
    if (inRange(f, 5, 8))
        return 96;
    if (inRange(f, 9, 22) || inRange(f, 70, 72) || inRange(f, 79, 81) || f == 102 || f == 108 || f == 109)
        return 64;
    if (inRange(f, 48, 59) || f == 85 || f == 86 || f == 114 || f == 115)
        return 16;
    if (inRange(f, 60, 65) || inRange(f, 111, 113))
        return 8;
    if (f == 103 || f == 106 || f == 110)
        return 12;
    if (f == 104 || f == 105)
        return 24;
    if (f == 66)
        return 1;
    return 32;
}

}  // namespace

bool decodeDDSHeader(const std::uint8_t* bytes, std::size_t size, DDSDescriptor& descriptor) {
    constexpr std::size_t kHeaderEnd = 128;
    constexpr std::size_t kDX10End = 148;
    if (size < kHeaderEnd || std::memcmp(bytes, "DDS ", 4) != 0) {
        return true;
    }
    const std::uint8_t* header = bytes + 4;
    const std::uint32_t flags = le32(header + 4);
    const PixelFormat pf{le32(header + 76), le32(header + 80), le32(header + 84), le32(header + 88),
                         le32(header + 92), le32(header + 96), le32(header + 100)};
    const std::uint32_t caps2 = le32(header + 108);
    const auto orOne = [](std::uint32_t value) { return value == 0 ? 1u : value; };
    DDSDescriptor d;
    d.height = orOne(le32(header + 8));
    d.width = orOne(le32(header + 12));
    d.depth = orOne(le32(header + 20));
    d.mipCount = orOne(le32(header + 24));
    d.type = 1;
    if ((pf.flags & kFourCCFlag) && pf.fourCC == fourCC("DX10")) {
        if (size < kDX10End) {
            return true;
        }
        const std::uint8_t* dx10 = bytes + kHeaderEnd;
        d.format = le32(dx10);
        const std::uint32_t dimension = le32(dx10 + 4);
        const std::uint32_t misc = le32(dx10 + 8);
        d.arraySize = le32(dx10 + 12);
        if (dimension == 2) {
            d.type = 0;
            d.depth = 1;
        } else if (dimension == 3) {
            d.depth = 1;
            d.type = (misc & 0x4) ? 3 : 1;
        } else if (dimension == 4) {
            d.type = 2;
            d.arraySize = 1;
        }
        d.headerSize = kDX10End;
    } else {
        d.format = legacyFormat(pf);
        if ((flags & 0x800000) || (caps2 & 0x200000)) {
            d.type = 2;
        } else if (caps2 & 0x200) {
            if ((caps2 & 0xFC00) != 0xFC00) {
                return true;
            }
            d.type = 3;
            d.depth = 1;
        }
        d.headerSize = kHeaderEnd;
    }
    d.bitsPerBlock = bitsPerBlock(d.format);
    const bool blockCompressed = inRange(d.format, 70, 84) || inRange(d.format, 94, 99);
    d.blockWidth = d.blockHeight = blockCompressed ? 4 : 1;
    d.rowPitch = static_cast<std::uint32_t>(
        ((std::uint64_t{d.width} + d.blockWidth - 1) / d.blockWidth * d.bitsPerBlock + 7) / 8);
    d.depthPitch = static_cast<std::uint32_t>(std::uint64_t{d.rowPitch} * d.height / d.blockHeight);
    descriptor = d;
    return false;
}

std::uint32_t dxgiToRenderFormat(std::uint32_t f) {
    if (inRange(f, 1, 18))
        return f;
    switch (f) {
        case 27:
            return 19;
        case 28:
            return 20;
        case 30:
            return 21;
        case 31:
            return 22;
        case 32:
            return 23;
        case 87:
            return 24;
        case 33:
            return 25;
        case 34:
            return 26;
        case 35:
            return 27;
        case 36:
            return 28;
        case 37:
            return 29;
        case 38:
            return 30;
        case 39:
            return 31;
        case 40:
            return 32;
        case 41:
            return 34;
        case 42:
            return 35;
        case 43:
            return 36;
        default:
            break;
    }
    if (inRange(f, 48, 64))
        return f - 48 + 37;
    if (inRange(f, 70, 84))
        return f - 70 + 54;
    if (inRange(f, 94, 99))
        return f - 94 + 69;
    return 0;
}

}  // namespace Prism
