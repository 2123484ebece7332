#include "prism/rdp.h"

#include "prism/state.h"
#include "runtime/guest_address_map.h"

#include <algorithm>

namespace Prism {

std::uint32_t rdpCommandLength(std::uint8_t id) {
    if (id == 0x24 || id == 0x25) {
        return 2;  // texture rectangles
    }
    if (id >= 0x08 && id <= 0x0F) {
        return 4 + ((id & 4) != 0 ? 8 : 0) + ((id & 2) != 0 ? 8 : 0) + ((id & 1) != 0 ? 2 : 0);
    }
    return 1;
}

RDP::RDP(State& state) : state_(state) {}

void RDP::mark(std::uint32_t attribute) { state_.setChangedAttribute(attribute); }

void RDP::setDefaults() {
    combines_.reset(0);
    otherModeLow_ = otherModeHigh_ = 0;
    envColors_.reset({});
    primColors_.reset({});
    primDepth_.reset({});
    blendColors_.reset({});
    fogColors_.reset({});
    fillColors_.reset(0);
    scissors_.reset(Scissor{SubpixelRect(0, 0, 8192, 8192), 0, 2048, 2048});
    convert_ = {};
    keyCenter_ = {};
    keyScale_ = {};
    rectAlign_ = AlignmentRecord{};
    scissorAlign_ = AlignmentRecord{};
    rectFlags_ = 0;
    extendedFlags_ = 0;
}

void RDP::reset() {
    textureImage_ = ImageRecord{};
    tiles_.fill(TileDescriptor{});
    tileTextures_.fill(0);
    colorImage_ = ImageRecord{};
    colorChanged_ = false;
    depthAddress_ = 0;
    depthChanged_ = false;
    depthImageSet_ = false;
    setDefaults();
}

void RDP::resetExtendedAlignment() {
    rectAlign_ = AlignmentRecord{};
    scissorAlign_ = AlignmentRecord{};
    scissors_.top().leftOrigin = scissors_.top().rightOrigin = 2048;
    rectFlags_ = 0;
    extendedFlags_ = 0;
}

void RDP::setExtendedFlag0(bool value) {
    extendedFlags_ = (extendedFlags_ & ~1u) | (value ? 1u : 0u);
    mark(kAttributeExtendedFlags);
}

void RDP::setExtendedFlags1(std::uint32_t value) {
    extendedFlags_ = (extendedFlags_ & ~6u) | ((value * 2) & 6u);
    mark(kAttributeExtendedFlags);
}

void RDP::setExtendedFlag3(bool value) {
    extendedFlags_ = (extendedFlags_ & ~8u) | (value ? 8u : 0u);
    mark(kAttributeExtendedFlags);
}

std::uint32_t RDP::imageAddress(std::uint32_t address) const {
    return state_.directAddressing() && (address & kGuestRamBase) != 0 ? address - kGuestRamBase : address & 0xFFFFFFu;
}

void RDP::setColorImage(std::uint8_t fmt, std::uint8_t siz, std::uint16_t width, std::uint32_t address) {
    const ImageRecord image{imageAddress(address), fmt, siz, width};
    // Framebuffers are read and written in guest RAM: an image that does not start with a whole
    // row inside it is refused.
    if (!state_.fromRDRAM(image.address, std::max(1u, (static_cast<std::uint32_t>(width) << siz) >> 1))) {
        return;
    }
    if (!(image == colorImage_)) {
        state_.countWork(WorkKind::ColorImages);
        colorImage_ = image;
        colorChanged_ = true;
    }
}

void RDP::setDepthImage(std::uint32_t address) {
    const std::uint32_t translated = imageAddress(address);
    if (!state_.fromRDRAM(translated, 2)) {
        return;
    }
    depthImageSet_ = true;
    if (translated != depthAddress_) {
        depthAddress_ = translated;
        depthChanged_ = true;
    }
}

void RDP::setTextureImage(std::uint8_t fmt, std::uint8_t siz, std::uint16_t width, std::uint32_t address) {
    textureImage_ = {imageAddress(address), fmt, siz, width};
    mark(kAttributeTexture);
}

void RDP::setTile(std::uint8_t tile, const TileDescriptor& descriptor) {
    TileDescriptor& target = tiles_[tile & 7];
    const TileDescriptor sizes = target;
    target = descriptor;
    target.uls = sizes.uls;
    target.ult = sizes.ult;
    target.lrs = sizes.lrs;
    target.lrt = sizes.lrt;
    mark(kAttributeTexture);
}

void RDP::setTileSize(std::uint8_t tile, std::uint16_t uls, std::uint16_t ult, std::uint16_t lrs, std::uint16_t lrt) {
    TileDescriptor& target = tiles_[tile & 7];
    target.uls = uls;
    target.ult = ult;
    target.lrs = lrs;
    target.lrt = lrt;
    mark(kAttributeTexture);
}

void RDP::setCombine(std::uint64_t combine) {
    if (combines_.top() != combine) {
        combines_.top() = combine;
        mark(kAttributeCombine);
    }
}

void RDP::setOtherMode(std::uint32_t high, std::uint32_t low) {
    if (high != otherModeHigh_ || low != otherModeLow_) {
        otherModeHigh_ = high;
        otherModeLow_ = low;
        mark(kAttributeOtherMode);
    }
}

namespace {

// Each byte's colour component, byte / 255 rounded as the division rounds at run time: a list heavy
// in state changes sets a colour for nearly every draw, and four loads cost less than four
// divisions.
constexpr auto kByteComponents = [] {
    std::array<float, 256> components{};
    for (std::uint32_t byte = 0; byte < 256; ++byte) {
        components[byte] = static_cast<float>(byte) / 255.0f;
    }
    return components;
}();

Color4 colorFromRGBA8(std::uint32_t rgba) {
    return {kByteComponents[rgba >> 24], kByteComponents[(rgba >> 16) & 0xFF], kByteComponents[(rgba >> 8) & 0xFF],
            kByteComponents[rgba & 0xFF]};
}

}  // namespace

void RDP::setEnvColor(std::uint32_t rgba) {
    envColors_.top() = colorFromRGBA8(rgba);
    mark(kAttributeEnvColor);
}

void RDP::setBlendColor(std::uint32_t rgba) {
    blendColors_.top() = colorFromRGBA8(rgba);
    mark(kAttributeBlendColor);
}

void RDP::setFogColor(std::uint32_t rgba) {
    fogColors_.top() = colorFromRGBA8(rgba);
    mark(kAttributeFogColor);
}

void RDP::setFillColor(std::uint32_t value) {
    fillColors_.top() = value;
    mark(kAttributeFillColor);
}

void RDP::setPrimColor(std::uint8_t lodFraction, std::uint8_t minLevel, std::uint32_t rgba) {
    primColors_.top() = {colorFromRGBA8(rgba), {lodFraction / 256.0f, (minLevel & 0x1F) / 32.0f}};
    mark(kAttributePrimColor);
}

void RDP::setPrimDepth(std::uint16_t z, std::uint16_t dz) {
    const double zValue = static_cast<double>((z & 0x7FFFu) * 0x8001u) / 1073741824.0;
    const double dzValue = static_cast<double>(dz * 0x10001u) / 4294967296.0;
    primDepth_.top() = {static_cast<float>(zValue), static_cast<float>(dzValue)};
    mark(kAttributePrimDepth);
}

void RDP::setConvert(const std::array<std::int32_t, 6>& k) {
    convert_ = k;
    mark(kAttributeConvert);
}

void RDP::setKeyR(std::uint8_t center, std::uint8_t scale) {
    keyCenter_[0] = center / 255.0f;
    keyScale_[0] = scale / 255.0f;
    mark(kAttributeKey);
}

void RDP::setKeyGB(std::uint8_t centerG, std::uint8_t scaleG, std::uint8_t centerB, std::uint8_t scaleB) {
    keyCenter_[1] = centerG / 255.0f;
    keyScale_[1] = scaleG / 255.0f;
    keyCenter_[2] = centerB / 255.0f;
    keyScale_[2] = scaleB / 255.0f;
    mark(kAttributeKey);
}

void RDP::setScissor(std::uint8_t mode, std::int32_t ulx, std::int32_t uly, std::int32_t lrx, std::int32_t lry) {
    setScissorWithAlign(mode, ulx, uly, lrx, lry, scissorAlign_);
}

void RDP::setScissorWithAlign(std::uint8_t mode, std::int32_t ulx, std::int32_t uly, std::int32_t lrx, std::int32_t lry,
                              const AlignmentRecord& align) {
    auto moved = [&](std::int32_t x, std::uint16_t origin) { return origin < 2048 ? movedFromOrigin(x, origin) : x; };
    const std::int32_t left = std::clamp(moved(ulx + align.leftOffset, align.leftOrigin), align.minX, align.maxX);
    const std::int32_t top = std::clamp(uly + align.topOffset, align.minY, align.maxY);
    const std::int32_t right = std::clamp(moved(lrx + align.rightOffset, align.rightOrigin), align.minX, align.maxX);
    const std::int32_t bottom = std::clamp(lry + align.bottomOffset, align.minY, align.maxY);
    scissors_.top() = {SubpixelRect(left, top, right, bottom), static_cast<std::uint8_t>(mode & 3), align.leftOrigin,
                       align.rightOrigin};
    mark(kAttributeScissor);
}

void RDP::setTileTexture(std::uint8_t tile, std::uint64_t hash) {
    tileTextures_[tile & 7] = hash;
    mark(kAttributeTexture);
}

std::int32_t RDP::movedFromOrigin(std::int32_t x, std::uint16_t origin) const {
    if (origin >= 2048) {
        return x;
    }
    return x + (static_cast<std::int32_t>(colorImage_.width) * origin * 4) / 1024;
}

void RDP::startFramebufferPair() {
    state_.workload().addFramebufferPair(colorImage_.address, colorImage_.fmt, colorImage_.siz, colorImage_.width,
                                         depthAddress_);
    if (depthImageSet_ && colorImage_.address == depthAddress_) {
        state_.workload().currentFramebufferPair().flags |= FramebufferPairFlag::ColorIsDepth;
    }
    colorChanged_ = depthChanged_ = false;
    mark(kAttributeFramebufferPair);
}

void RDP::ensureFramebufferPair() {
    if (state_.workload().framebufferPairs.empty()) {
        startFramebufferPair();
    }
}

void RDP::checkFramebufferPair() {
    if (!colorChanged_ && !depthChanged_) {
        ensureFramebufferPair();
        return;
    }
    state_.flush();
    if (!state_.workload().framebufferPairs.empty()) {
        state_.submitFramebufferPair(colorChanged_ ? PairEndReason::ColorImageChanged
                                                   : PairEndReason::DepthImageChanged);
    }
    startFramebufferPair();
}

void RDP::checkImageOverlap(std::uint32_t start, std::uint32_t end) {
    Workload& workload = state_.workload();
    if (workload.framebufferPairs.empty()) {
        return;
    }
    const FramebufferPair& pair = workload.currentFramebufferPair();
    if (pair.drawColorRect.isEmpty()) {
        return;
    }
    const std::int64_t rowBytes = (static_cast<std::int64_t>(pair.colorWidth) << pair.colorSiz) / 2;
    const std::int64_t top = pair.drawColorRect.uly >> 2;
    const std::int64_t bottom = (static_cast<std::int64_t>(pair.drawColorRect.lry) + 3) >> 2;
    const std::int64_t colour = pair.colorAddress;
    if (start < colour + bottom * rowBytes && colour + top * rowBytes < end) {
        colorChanged_ = true;
    } else if (pair.usesDepth() && !pair.drawDepthRect.isEmpty()) {
        const std::int64_t depthRowBytes = static_cast<std::int64_t>(pair.colorWidth) * 2;
        const std::int64_t depthTop = pair.drawDepthRect.uly >> 2;
        const std::int64_t depthBottom = (static_cast<std::int64_t>(pair.drawDepthRect.lry) + 3) >> 2;
        const std::int64_t m = pair.depthAddress + depthRowBytes * depthTop;
        if (start < m + (depthBottom - depthTop) * depthRowBytes && m < end) {
            depthChanged_ = true;
        }
    }
    if (colorChanged_ || depthChanged_) {
        state_.flush();
        state_.submitFramebufferPair(colorChanged_ ? PairEndReason::NextSamplesColor : PairEndReason::NextSamplesDepth);
    }
}

void RDP::extendTileTexcoordBounds(float s, float t) {
    const DrawCall& drawCall = state_.drawCall();
    Workload& workload = state_.workload();
    const auto si = static_cast<std::int32_t>(s);
    const auto ti = static_cast<std::int32_t>(t);
    for (std::uint32_t i = 0; i < drawCall.tileCount; ++i) {
        const std::size_t k = drawCall.firstTile + i;
        if (k >= workload.textureTiles.size()) {
            break;
        }
        TextureTile& tile = workload.textureTiles[k];
        tile.minS = std::min(tile.minS, si);
        tile.minT = std::min(tile.minT, ti);
        tile.maxS = std::max(tile.maxS, si);
        tile.maxT = std::max(tile.maxT, ti);
    }
}

}  // namespace Prism
