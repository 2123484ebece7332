#pragma once
// The renderer's model of the console's rasteriser state: images, tiles, combiner and other mode,
// colour registers and the scissor. Setters store state and mark draw attributes changed.

#include "prism/draw_call.h"
#include "prism/framebuffers/tile_copy_records.h"
#include "prism/gbi.h"
#include "prism/load_operation.h"
#include "prism/saturating_stack.h"
#include "prism/subpixel_rect.h"

#include <array>
#include <climits>
#include <cstdint>
#include <vector>

namespace Prism {

class State;

// Horizontal alignment of rectangle and scissor edges to a fraction (origin / 1024) of the colour
// image's width; origins of 2048 and above leave an edge where it is.
struct AlignmentRecord {
    std::uint16_t leftOrigin = 2048;
    std::uint16_t rightOrigin = 2048;
    std::int32_t leftOffset = 0;
    std::int32_t topOffset = 0;
    std::int32_t rightOffset = 0;
    std::int32_t bottomOffset = 0;
    std::int32_t minX = INT32_MIN;
    std::int32_t minY = INT32_MIN;
    std::int32_t maxX = INT32_MAX;
    std::int32_t maxY = INT32_MAX;
};

struct Scissor {
    SubpixelRect rect;
    std::uint8_t mode = 0;
    std::uint16_t leftOrigin = 2048;
    std::uint16_t rightOrigin = 2048;
};

struct PrimColor {
    Color4 color{};
    std::array<float, 2> lod{};
};

class RDP {
public:
    static constexpr std::size_t kStackDepth = 16;

    explicit RDP(State& state);

    void setDefaults();
    void reset();
    void resetExtendedAlignment();
    // The handlers raw RDP command buffers run through: the GBI manager's table, bound once when
    // the renderer is set up.
    void bindRawCommandTable(const RawCommandTable& table) { rawCommandTable_ = &table; }
    const RawCommandTable& rawCommandTable() const { return *rawCommandTable_; }

    void setColorImage(std::uint8_t fmt, std::uint8_t siz, std::uint16_t width, std::uint32_t address);
    void setDepthImage(std::uint32_t address);
    void setTextureImage(std::uint8_t fmt, std::uint8_t siz, std::uint16_t width, std::uint32_t address);
    void setTile(std::uint8_t tile, const TileDescriptor& descriptor);
    void setTileSize(std::uint8_t tile, std::uint16_t uls, std::uint16_t ult, std::uint16_t lrs, std::uint16_t lrt);
    void setCombine(std::uint64_t combine);
    void setOtherMode(std::uint32_t high, std::uint32_t low);
    void setEnvColor(std::uint32_t rgba);
    void setBlendColor(std::uint32_t rgba);
    void setFogColor(std::uint32_t rgba);
    void setFillColor(std::uint32_t value);
    void setPrimColor(std::uint8_t lodFraction, std::uint8_t minLevel, std::uint32_t rgba);
    void setPrimDepth(std::uint16_t z, std::uint16_t dz);
    void setConvert(const std::array<std::int32_t, 6>& k);
    void setKeyR(std::uint8_t center, std::uint8_t scale);
    void setKeyGB(std::uint8_t centerG, std::uint8_t scaleG, std::uint8_t centerB, std::uint8_t scaleB);
    void setScissor(std::uint8_t mode, std::int32_t ulx, std::int32_t uly, std::int32_t lrx, std::int32_t lry);
    void setScissorWithAlign(std::uint8_t mode, std::int32_t ulx, std::int32_t uly, std::int32_t lrx, std::int32_t lry,
                             const AlignmentRecord& align);
    void setScissorAlign(const AlignmentRecord& align) { scissorAlign_ = align; }
    void setRectAlign(const AlignmentRecord& align) { rectAlign_ = align; }
    void setRectFlags(std::uint8_t value) { rectFlags_ = value & 3; }
    void setExtendedFlag0(bool value);
    void setExtendedFlags1(std::uint32_t value);
    void setExtendedFlag3(bool value);
    void setTileTexture(std::uint8_t tile, std::uint64_t hash);
    void clearTileTexture(std::uint8_t tile) { setTileTexture(tile, 0); }

    void pushScissor() { scissors_.push(); }
    void pushCombine() { combines_.push(); }
    void pushEnvColor() { envColors_.push(); }
    void pushPrimColor() { primColors_.push(); }
    void pushBlendColor() { blendColors_.push(); }
    void pushFogColor() { fogColors_.push(); }
    void pushFillColor() { fillColors_.push(); }
    void popScissor() { popMarking(scissors_, kAttributeScissor); }
    void popCombine() { popMarking(combines_, kAttributeCombine); }
    void popEnvColor() { popMarking(envColors_, kAttributeEnvColor); }
    void popPrimColor() { popMarking(primColors_, kAttributePrimColor); }
    void popBlendColor() { popMarking(blendColors_, kAttributeBlendColor); }
    void popFogColor() { popMarking(fogColors_, kAttributeFogColor); }
    void popFillColor() { popMarking(fillColors_, kAttributeFillColor); }

    // Texture-memory loads: recorded now (the tile's size fields, a load operation in the
    // workload), written into TMEM when full sync replays them.
    void loadBlock(std::uint8_t tile, std::uint16_t uls, std::uint16_t ult, std::uint16_t lrs, std::uint16_t dxt);
    void loadTile(std::uint8_t tile, std::uint16_t uls, std::uint16_t ult, std::uint16_t lrs, std::uint16_t lrt);
    void loadTLUT(std::uint8_t tile, std::uint16_t uls, std::uint16_t ult, std::uint16_t lrs, std::uint16_t lrt);
    void replayLoad(const LoadOperation& operation);
    // A load reading RDRAM [start, end) into `words` TMEM words at `tmemAddress` whose bytes a
    // framebuffer holds: the TMEM span is recorded as sourced from it and, with `tileCopy`, the
    // region read gets a GPU tile copy ("Copy with GPU").
    void checkLoadFromFramebuffer(std::uint32_t tmemAddress, std::uint32_t words, std::uint32_t mask,
                                  std::uint32_t start, std::uint32_t end, std::uint32_t lineWidth, std::uint32_t rows,
                                  bool rgba32, bool tileCopy);
    // Whether such a tile load would read a framebuffer region a tile copy can stand in for.
    bool tileLoadFromFramebuffer(std::uint8_t tile, std::uint16_t uls, std::uint16_t ult, std::uint16_t lrs,
                                 std::uint16_t lrt);
    // Whether the texture cache replaces what such a tile load would read: the hash covers its
    // RDRAM bytes in console order followed by a, b, c and d (c and d low byte first).
    bool tileLoadHasReplacement(std::uint8_t tile, std::uint16_t uls, std::uint16_t ult, std::uint16_t lrs,
                                std::uint16_t lrt, std::uint8_t a, std::uint8_t b, std::uint16_t c, std::uint16_t d,
                                std::uint64_t& hash);
    const Tmem& tmem() const { return tmem_; }
    const LoadOperation& loadTableEntry(std::size_t word) const { return loadTable_[word & 511]; }
    const LoadOperation* loadTable() const { return loadTable_.data(); }

    // Rectangles and raw triangles, each rectangle a draw call of its own.
    void texRect(std::int32_t ulx, std::int32_t uly, std::int32_t lrx, std::int32_t lry, std::uint8_t tile,
                 std::int16_t s, std::int16_t t, std::int16_t dsdx, std::int16_t dtdy, bool flip);
    void texRectWithAlign(std::int32_t ulx, std::int32_t uly, std::int32_t lrx, std::int32_t lry, std::uint8_t tile,
                          std::int16_t s, std::int16_t t, std::int16_t dsdx, std::int16_t dtdy, bool flip,
                          const AlignmentRecord& align);
    void fillRect(std::int32_t ulx, std::int32_t uly, std::int32_t lrx, std::int32_t lry);
    void fillRectWithAlign(std::int32_t ulx, std::int32_t uly, std::int32_t lrx, std::int32_t lry,
                           const AlignmentRecord& align);
    void drawRect(std::int32_t ulx, std::int32_t uly, std::int32_t lrx, std::int32_t lry, std::int16_t s,
                  std::int16_t t, std::int16_t dsdx, std::int16_t dtdy, bool flip, const AlignmentRecord& align);
    void drawTriangles(std::uint32_t count, const std::array<float, 4>* positions,
                       const std::array<float, 2>* texcoords, const std::array<float, 4>* colors, std::uint8_t tile,
                       std::uint8_t levels);

    // x in quarter pixels moved by origin / 1024 of the colour image's width.
    std::int32_t movedFromOrigin(std::int32_t x, std::uint16_t origin) const;
    // Before every primitive: an image change ends the current framebuffer pair and starts one.
    void checkFramebufferPair();
    // Starts the workload's first pair from the current images when it has none yet.
    void ensureFramebufferPair();
    void markImagesChanged() { colorChanged_ = depthChanged_ = true; }
    void extendTileTexcoordBounds(float s, float t);
    // A texture load reading [start, end) of guest RAM that the current pair already drew into ends
    // the pair, so the load sees the rendered pixels.
    void checkImageOverlap(std::uint32_t start, std::uint32_t end);

    const ImageRecord& colorImage() const { return colorImage_; }
    bool colorChanged() const { return colorChanged_; }
    std::uint32_t depthAddress() const { return depthAddress_; }
    bool depthChanged() const { return depthChanged_; }
    const ImageRecord& textureImage() const { return textureImage_; }
    const TileDescriptor& tile(std::size_t index) const { return tiles_[index & 7]; }
    std::uint64_t tileTexture(std::size_t index) const { return tileTextures_[index & 7]; }
    std::uint64_t combine() const { return combines_.top(); }
    std::size_t combineStackSize() const { return combines_.size(); }
    OtherMode otherMode() const { return {otherModeLow_, otherModeHigh_}; }
    // Other-mode-high bits 20-21: 0 one cycle, 1 two cycles, 2 copy, 3 fill.
    std::uint32_t cycleType() const;
    const Color4& envColor() const { return envColors_.top(); }
    const Color4& blendColor() const { return blendColors_.top(); }
    const Color4& fogColor() const { return fogColors_.top(); }
    std::uint32_t fillColor() const { return fillColors_.top(); }
    const PrimColor& primColor() const { return primColors_.top(); }
    const std::array<float, 2>& primDepth() const { return primDepth_.top(); }
    const std::array<std::int32_t, 6>& convert() const { return convert_; }
    const std::array<float, 3>& keyCenter() const { return keyCenter_; }
    const std::array<float, 3>& keyScale() const { return keyScale_; }
    const Scissor& scissor() const { return scissors_.top(); }
    const AlignmentRecord& rectAlign() const { return rectAlign_; }
    const AlignmentRecord& scissorAlign() const { return scissorAlign_; }
    std::uint32_t extendedFlags() const { return extendedFlags_; }
    std::uint8_t rectFlags() const { return rectFlags_; }

private:
    template <typename Stack>
    void popMarking(Stack& stack, std::uint32_t attribute) {
        if (stack.pop()) {
            mark(attribute);
        }
    }
    void mark(std::uint32_t attribute);
    void recordLoad(LoadType type, std::uint8_t tile, std::uint16_t uls, std::uint16_t ult, std::uint16_t lrs,
                    std::uint16_t fourth);
    bool setTextureState(std::uint8_t on, std::uint8_t tile, std::uint8_t levels);
    void growDrawnAreas(const SubpixelRect& rect);
    void startFramebufferPair();
    std::uint32_t imageAddress(std::uint32_t address) const;

    State& state_;
    const RawCommandTable* rawCommandTable_ = nullptr;
    Tmem tmem_{};
    std::array<LoadOperation, 512> loadTable_{};
    std::vector<TMEMRegion*> pendingTileCopies_;
    ImageRecord textureImage_;
    std::array<TileDescriptor, 8> tiles_{};
    std::array<std::uint64_t, 8> tileTextures_{};
    ImageRecord colorImage_;
    bool colorChanged_ = false;
    std::uint32_t depthAddress_ = 0;
    bool depthChanged_ = false;
    bool depthImageSet_ = false;  // an image at address 0 is the depth image only once one was set there
    AlignmentRecord rectAlign_;
    AlignmentRecord scissorAlign_;
    std::uint8_t rectFlags_ = 0;
    std::uint32_t extendedFlags_ = 0;
    std::uint32_t otherModeLow_ = 0;
    std::uint32_t otherModeHigh_ = 0;
    SaturatingStack<std::uint64_t, kStackDepth> combines_;
    SaturatingStack<Color4, kStackDepth> envColors_;
    SaturatingStack<PrimColor, kStackDepth> primColors_;
    SaturatingStack<std::array<float, 2>, kStackDepth> primDepth_;
    SaturatingStack<Color4, kStackDepth> blendColors_;
    SaturatingStack<Color4, kStackDepth> fogColors_;
    SaturatingStack<std::uint32_t, kStackDepth> fillColors_;
    SaturatingStack<Scissor, kStackDepth> scissors_;
    std::array<std::int32_t, 6> convert_{};
    std::array<float, 3> keyCenter_{};
    std::array<float, 3> keyScale_{};
};

// Length of a raw RDP command in 8-byte units, by its six-bit command id.
std::uint32_t rdpCommandLength(std::uint8_t id);

}  // namespace Prism
