#include "localization/image_hooks.h"

#include "game/section00/image_draw.h"
#include "game/section00/service_wrappers.h"
#include "localization/localization_tables.h"
#include "localization/text_hooks.h"
#include "runtime/guest_function_lookup.h"
#include "runtime/guest_memory.h"
#include "runtime/heap.h"
#include "runtime/native_hooks/library_routines.h"
#include "runtime/native_hooks/object_parts.h"
#include "runtime/native_hooks/screen_layers.h"

#include <new>
#include <stdexcept>

namespace velm::localization {

namespace image_hooks {

constexpr std::uint32_t kHighestStack = 0x807FFFDCu;
constexpr std::uint32_t kPixelsArg = 24;
constexpr std::uint32_t kPaletteArg = 28;
constexpr std::uint32_t kFormatArg = 32;
constexpr std::uint32_t kHighestImageBlock = 0x807FFFF0u;
constexpr std::uint32_t kImageHeaderBytes = 16;
constexpr std::uint8_t kFourBitFormat = 5;
constexpr std::uint8_t kEightBitFormat = 6;
constexpr std::uint32_t kPhysicalLow = 0x00800000u;
constexpr std::uint32_t kPhysicalHigh = 0x1FFFFFFFu;

std::uint32_t install_block(std::uint8_t* rdram, const std::vector<std::uint8_t>& bytes, const char* too_high) {
    void* block = runtime::guest_heap_alloc(rdram, static_cast<std::uint32_t>(bytes.size()));
    if (block == nullptr)
        throw std::bad_alloc();
    const std::uint64_t address = kGuestRamBase + static_cast<std::uint64_t>(static_cast<std::uint8_t*>(block) - rdram);
    if (address + bytes.size() > kExtendedRamEnd)
        throw std::runtime_error(too_high);
    const GuestMemory mem{rdram};
    for (std::size_t i = 0; i < bytes.size(); ++i)
        mem.set_u8(static_cast<std::uint32_t>(address + i), bytes[i]);
    return static_cast<std::uint32_t>(address);
}

// The Japanese palette and pixels of the record lie at these addresses.
bool holds_record(GuestMemory mem, const LocalizedTextureRecord& record, std::uint32_t pixels, std::uint32_t palette) {
    const std::size_t pixel_bytes = record.data.size() - record.palette_bytes;
    if (!guest_range_in_rdram(pixels, pixel_bytes) || !guest_range_in_rdram(palette, record.palette_bytes))
        return false;
    for (std::uint32_t i = 0; i < record.palette_bytes; ++i) {
        if (mem.u8(palette + i) != record.palette[i])
            return false;
    }
    for (std::size_t i = 0; i < pixel_bytes; ++i) {
        // data keeps guest RAM's byte order: each 4-byte group reversed.
        if (mem.u8(pixels + static_cast<std::uint32_t>(i)) != record.data[(record.palette_bytes + i) ^ 3])
            return false;
    }
    return true;
}

// The image block's palette and pixels, from its header on, are exactly the record's.
bool block_holds_record(GuestMemory mem, const LocalizedTextureRecord& record, std::uint32_t block) {
    const std::uint32_t data = block + kImageHeaderBytes;
    if (!guest_range_in_rdram(data, record.data.size()))
        return false;
    for (std::size_t i = 0; i < record.data.size(); ++i) {
        if (mem.u8(data + static_cast<std::uint32_t>(i)) != record.data[i ^ 3])
            return false;
    }
    return true;
}

// The selected language's pictures, or none for the original language.
const std::vector<LocalizedTextureImage>* selected_pictures() {
    const auto& tables = localization_tables();
    const std::uint32_t language = selected_language().load();
    if (language == 0 || language >= tables.texture_tables.size() || tables.texture_tables[language].empty())
        return nullptr;
    return &tables.texture_tables[language];
}

}  // namespace image_hooks

void native_localized_assets_install(std::uint8_t* rdram) {
    auto& tables = localization_tables();
    const GuestMemory mem{rdram};
    for (std::uint32_t i = 0; i < kDialogueFontAtlasBytes; ++i)
        mem.set_u8(kDialogueFontAtlas + i, tables.font_atlas[i]);
    for (auto& images : tables.texture_tables) {
        for (auto& image : images) {
            if (image.pixels.empty())
                continue;
            image.pixels_address =
                image_hooks::install_block(rdram, image.pixels, "Localized sprite outside extended RDRAM");
            image.palette_address =
                image_hooks::install_block(rdram, image.palette, "Localized palette outside extended RDRAM");
            if (!image.material_pixels.empty()) {
                image.material_address = image_hooks::install_block(rdram, image.material_pixels,
                                                                    "Localized material outside extended RDRAM");
            }
        }
    }
}

void forget_installed_pictures() {
    for (auto& images : localization_tables().texture_tables) {
        for (auto& image : images)
            image.pixels_address = image.palette_address = image.material_address = 0;
    }
}

bool velm_native_localized_draw_image(std::uint8_t* rdram, guest_context* ctx) {
    using namespace image_hooks;
    const auto* pictures = selected_pictures();
    if (pictures == nullptr)
        return false;
    const auto sp = static_cast<std::uint32_t>(ctx->r[reg::sp]);
    if (sp < kGuestRamBase || sp > kHighestStack)
        return false;
    const GuestMemory mem{rdram};
    const std::uint32_t format = mem.u32(sp + kFormatArg);
    if (format > 1)
        return false;
    const auto found = localized_texture_tables().keys.find(
        texture_key(static_cast<std::uint32_t>(ctx->r[reg::a2]), static_cast<std::uint32_t>(ctx->r[reg::a3]), format));
    if (found == localized_texture_tables().keys.end())
        return false;
    const std::uint32_t pixels = mem.u32(sp + kPixelsArg);
    const std::uint32_t palette = mem.u32(sp + kPaletteArg);
    const auto& images = *pictures;
    for (const std::uint32_t index : found->second) {
        if (index >= images.size() || images[index].pixels_address == 0)
            continue;
        const auto& record = localized_texture_tables().records[index];
        if (!holds_record(mem, record, pixels, palette))
            continue;
        guest_context copy = *ctx;
        guest_context_set_fr_mode(&copy, ctx->fr_mode != 0);
        mem.set_u32(sp + kPixelsArg, images[index].pixels_address);
        mem.set_u32(sp + kPaletteArg, images[index].palette_address);
        mem.set_u32(sp + kFormatArg, 1);
        get_function(game::section00::fn::velm_draw_image)(rdram, &copy);
        mem.set_u32(sp + kPixelsArg, pixels);
        mem.set_u32(sp + kPaletteArg, palette);
        mem.set_u32(sp + kFormatArg, format);
        *ctx = copy;
        guest_context_set_fr_mode(ctx, copy.fr_mode != 0);
        return true;
    }
    return false;
}

bool velm_native_localized_image_pixels(std::uint8_t* rdram, guest_context* ctx) {
    using namespace image_hooks;
    const auto* pictures = selected_pictures();
    const auto block = static_cast<std::uint32_t>(ctx->r[reg::a0]);
    if (pictures == nullptr || block < kGuestRamBase || block > kHighestImageBlock)
        return false;
    const GuestMemory mem{rdram};
    const game::section00::velm_image_block header{mem, block};
    const std::uint8_t format = header.kind;
    if (format != kFourBitFormat && format != kEightBitFormat)
        return false;
    const auto found = localized_texture_tables().keys.find(
        texture_key(header.width, header.height, format == kEightBitFormat ? 1 : 0));
    if (found == localized_texture_tables().keys.end())
        return false;
    for (const std::uint32_t index : found->second) {
        const auto& record = localized_texture_tables().records[index];
        if (!record.material || index >= pictures->size() || (*pictures)[index].material_address == 0)
            continue;
        if (block_holds_record(mem, record, block)) {
            ctx->r[reg::v0] = guest_sext32((*pictures)[index].material_address);
            return true;
        }
    }
    return false;
}

void velm_native_localized_texture_address(std::uint8_t*, guest_context* ctx) {
    const auto s0 = static_cast<std::uint32_t>(ctx->r[reg::s0]);
    if (s0 < image_hooks::kPhysicalLow || s0 > image_hooks::kPhysicalHigh)
        return;
    for (const auto& images : localization_tables().texture_tables) {
        for (const auto& image : images) {
            if (image.material_address != 0 && image.material_address - kGuestRamBase == s0) {
                ctx->r[reg::s0] = guest_sext32(image.material_address);
                return;
            }
        }
    }
}

void install_image_hooks() {
    ::velm_native_localized_image_hook.install(velm_native_localized_draw_image);
    ::velm_native_localized_texture_address.install(velm_native_localized_texture_address);
    ::velm_native_image_block_pixels.install(velm_native_localized_image_pixels);
}

}  // namespace velm::localization
