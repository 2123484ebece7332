#include "localization/text_hooks.h"

#include "game/section00/text_codes.h"
#include "game/section01/message_window.h"
#include "game/section01/text_drawing.h"
#include "game/section01/text_slots.h"
#include "localization/image_hooks.h"
#include "localization/text_compiler.h"
#include "runtime/boot_resets.h"
#include "runtime/guest_call.h"
#include "runtime/guest_function_lookup.h"
#include "runtime/guest_memory.h"
#include "runtime/native_hooks/windows_and_text.h"
#include "runtime/native_hooks/world_module.h"
#include "runtime/overlays.h"

#include <bit>

namespace velm::localization {

namespace text_hooks {

constexpr std::uint32_t kHighestPointerVariable = 0x807FFFFCu;
constexpr std::uint32_t kCellPixels = 12;
constexpr std::uint32_t kSheetSide = 192;
constexpr std::uint32_t kSheetColumns = 16;
constexpr std::uint32_t kFirstPairCell = 0x100;
constexpr unsigned kGlyphSheetArgument = 4;  // the glyph routine's fifth argument, on the stack
constexpr float kGlyphAdvance = 6.0f;

// Per run of the game; the two latches hold the language a message opened or its source was set in.
struct TextHookState {
    std::uint32_t message_open_language = 0;
    std::uint32_t message_source_language = 0;
    std::uint32_t pending_script = 0;
    std::uint32_t active_script = 0;
    std::uint32_t script_base = 0;
};

TextHookState& state() {
    static TextHookState s;
    return s;
}

bool section_loaded(std::uint32_t section_rom) { return native_overlay_section_is_loaded(section_rom) != 0; }

void reset_on_boot(std::uint8_t*, guest_context*) { native_localization_reset(); }

}  // namespace text_hooks

bool native_text_entry_matches_guest(GuestMemory mem, std::uint32_t address, const LocalizationTextEntry& entry) {
    if (!guest_range_in_rdram(address, entry.source.size())) {
        return false;
    }
    for (std::size_t i = 0; i < entry.source.size(); ++i) {
        if (mem.u8(address + static_cast<std::uint32_t>(i)) != entry.source[i])
            return false;
    }
    return true;
}

const LocalizationTextEntry* native_text_entry_find(GuestMemory mem, std::uint32_t address) {
    const auto& tables = localization_tables();
    if (const auto found = tables.address_map.find(address); found != tables.address_map.end()) {
        for (const std::uint32_t index : found->second) {
            const auto& entry = tables.text_entries[index];
            if (text_hooks::section_loaded(entry.section_rom) && native_text_entry_matches_guest(mem, address, entry)) {
                return &entry;
            }
        }
    }
    const auto& s = text_hooks::state();
    if (s.script_base != 0 && address >= s.script_base) {
        const std::uint64_t rom = std::uint64_t{s.active_script} + (address - s.script_base);
        if (rom > 0xFFFFFFFFu)
            return nullptr;
        const auto found = tables.rom_map.find(static_cast<std::uint32_t>(rom));
        if (found != tables.rom_map.end()) {
            const auto& entry = tables.text_entries[found->second];
            if (entry.section_rom == 0 && native_text_entry_matches_guest(mem, address, entry))
                return &entry;
        }
    }
    return nullptr;
}

std::uint32_t native_localize_text(GuestMemory mem, std::uint32_t address, std::uint32_t language, std::uint32_t window,
                                   std::uint32_t context) {
    const auto& tables = localization_tables();
    if (language == 0 || language >= tables.languages.size() || language >= tables.translations.size() ||
        !tables.font_loaded) {
        return address;
    }
    const LocalizationTextEntry* entry = nullptr;
    if (context != 0) {
        if (const auto found = tables.context_map.find(context); found != tables.context_map.end()) {
            const auto& candidate = tables.text_entries[found->second];
            if (text_hooks::section_loaded(candidate.section_rom) &&
                native_text_entry_matches_guest(mem, address, candidate)) {
                entry = &candidate;
            }
        }
    }
    if (entry == nullptr)
        entry = native_text_entry_find(mem, address);
    if (entry == nullptr)
        return address;
    const auto& translations = tables.translations[language].translations;
    const auto translation = translations.find(entry->key);
    if (translation == translations.end())
        return address;
    // At most kMaxCompiledTextBytes, the size of a window.
    for (std::size_t i = 0; i < translation->second.size(); ++i) {
        mem.set_u8(window + static_cast<std::uint32_t>(i), translation->second[i]);
    }
    return window;
}

void native_localization_reset() {
    auto& s = text_hooks::state();
    const std::uint32_t selected = selected_language().load();
    s = text_hooks::TextHookState{selected, selected, 0, 0, 0};
    forget_installed_pictures();
}

void velm_native_localize_draw_string(std::uint8_t* rdram, guest_context* ctx) {
    const auto text = static_cast<std::uint32_t>(ctx->r[reg::a0]);
    const std::uint32_t shown =
        native_localize_text(GuestMemory{rdram}, text, selected_language().load(), kDrawStringWindow, 0);
    if (shown != text)
        ctx->r[reg::a0] = guest_sext32(shown);
}

// The pointer variable names the text's context; a variable changed since the game read it
// no longer vouches for the text.
void velm_native_localize_text_pointer(std::uint8_t* rdram, guest_context* ctx) {
    const auto variable = static_cast<std::uint32_t>(ctx->r[reg::v1]);
    const auto text = static_cast<std::uint32_t>(ctx->r[reg::a0]);
    if (variable < kGuestRamBase || variable > text_hooks::kHighestPointerVariable)
        return;
    const GuestMemory mem{rdram};
    if (mem.u32(variable) != text)
        return;
    const std::uint32_t shown =
        native_localize_text(mem, text, selected_language().load(), kDrawStringWindow, variable);
    if (shown != text)
        ctx->r[reg::a0] = guest_sext32(shown);
}

void velm_native_localize_message_slot(std::uint8_t* rdram, guest_context* ctx) {
    const auto record = static_cast<std::uint32_t>(ctx->r[reg::a0]);
    if (record < kGuestRamBase || record > 0x807FFFE8u)
        return;
    const GuestMemory mem{rdram};
    const game::section01::velm_message_window slot{mem, record};
    slot.text = native_localize_text(mem, slot.text, text_hooks::state().message_open_language, kMessageSlotWindow, 0);
}

void velm_native_localize_message_source(std::uint8_t* rdram, guest_context*) {
    const GuestMemory mem{rdram};
    const std::uint32_t word = game::section01::kTextSlotText;
    mem.set_u32(word, native_localize_text(mem, mem.u32(word), text_hooks::state().message_source_language,
                                           kMessageSourceWindow, 0));
}

void velm_native_message_open_hook(std::uint8_t*, guest_context*) {
    text_hooks::state().message_open_language = selected_language().load();
}

void velm_native_message_source_hook(std::uint8_t*, guest_context* ctx) {
    auto& s = text_hooks::state();
    s.active_script = s.pending_script;
    s.script_base = s.pending_script != 0 ? static_cast<std::uint32_t>(ctx->r[reg::a1]) : 0;
    s.message_source_language = selected_language().load();
}

void velm_native_script_load_hook(std::uint32_t rom, std::uint32_t end) {
    auto& s = text_hooks::state();
    s.pending_script = 0;
    for (const auto& script : localization_tables().scripts) {
        if (script.rom == rom && script.end == end) {
            s.pending_script = script.rom;
            return;
        }
    }
}

bool velm_native_text_code_cell(std::uint8_t* rdram, guest_context* ctx) {
    const auto address = static_cast<std::uint32_t>(ctx->r[reg::a0]);
    if (address < kDrawStringWindow || std::uint64_t{address} + 2 > kTextWindowsEnd)
        return false;
    const GuestMemory mem{rdram};
    const std::uint32_t code = game::section00::text_code(mem, address);
    if (code < kFirstPairCode || code - kFirstPairCode >= localization_tables().glyph_pairs.size())
        return false;
    ctx->r[reg::v0] = guest_sext32(code - (kFirstPairCode - text_hooks::kFirstPairCell));
    return true;
}

bool velm_native_text_glyph_pair(std::uint8_t* rdram, guest_context* ctx) {
    using namespace text_hooks;
    const auto cx = static_cast<std::uint32_t>(ctx->r[reg::a0]);
    const auto cy = static_cast<std::uint32_t>(ctx->r[reg::a1]);
    if (cy < kSheetSide || cx >= kSheetSide || cx % kCellPixels != 0 || cy % kCellPixels != 0)
        return false;
    const std::uint64_t index = cx / kCellPixels + std::uint64_t{cy / kCellPixels} * kSheetColumns - kFirstPairCell;
    const auto& pairs = localization_tables().glyph_pairs;
    if (index >= pairs.size())
        return false;
    const std::uint16_t pair = pairs[index];
    const GuestMemory mem{rdram};
    const std::uint32_t sheet_word = GuestArgs{rdram, ctx}.slot_address(kGlyphSheetArgument);
    const std::uint32_t saved_sheet = mem.u32(sheet_word);
    mem.set_u32(sheet_word, kDialogueFontAtlas);
    const float x = std::bit_cast<float>(static_cast<std::uint32_t>(ctx->r[reg::a2]));
    const guest_func draw_glyph = get_function(game::section01::fn::velm_text_draw_glyph);
    const std::uint8_t glyphs[] = {static_cast<std::uint8_t>(pair >> 8), static_cast<std::uint8_t>(pair & 0xFF)};
    for (int i = 0; i < 2; ++i) {
        const std::uint8_t g = glyphs[i];
        if (g == 0)
            continue;
        guest_context copy = *ctx;
        guest_context_set_fr_mode(&copy, ctx->fr_mode != 0);
        copy.r[reg::a0] = (g & 15u) * kCellPixels;
        copy.r[reg::a1] = (g >> 4u) * kCellPixels;
        copy.r[reg::a2] = guest_sext32(std::bit_cast<std::uint32_t>(x + kGlyphAdvance * static_cast<float>(i)));
        draw_glyph(rdram, &copy);
    }
    mem.set_u32(sheet_word, saved_sheet);
    return true;
}

void velm_native_localized_choice_cell(std::uint8_t*, guest_context* ctx) {
    const auto& tables = localization_tables();
    const std::uint32_t language = text_hooks::state().message_open_language;
    const auto choice = static_cast<std::uint32_t>(ctx->r[reg::s0]);
    if (!tables.font_loaded || language == 0 || language >= tables.translations.size() ||
        !tables.translations[language].has_choice_cells || choice >= 8) {
        return;
    }
    const std::uint32_t cell = tables.translations[language].choice_cells[choice];
    ctx->r[reg::a0] = (cell & 15u) * text_hooks::kCellPixels;
    ctx->r[reg::a1] = (cell >> 4u) * text_hooks::kCellPixels;
}

void install_text_hooks() {
    // The sites in the game's text routines know these slots by their older names.
    ::velm_native_localize_string.install(velm_native_localize_draw_string);
    ::velm_native_localize_text_pointer.install(velm_native_localize_text_pointer);
    ::velm_native_message_text_redirect.install(velm_native_localize_message_slot);
    ::velm_native_text_slot_redirect.install(velm_native_localize_message_source);
    ::velm_native_message_open_note.install(velm_native_message_open_hook);
    ::velm_native_text_source_note.install(velm_native_message_source_hook);
    ::velm_native_cutscene_script_identify.install(velm_native_script_load_hook);
    ::velm_native_localized_code_cell.install(velm_native_text_code_cell);
    ::velm_native_localized_glyph.install(velm_native_text_glyph_pair);
    ::velm_native_localized_choice_cell.install(velm_native_localized_choice_cell);
    runtime::register_boot_reset(runtime::BootResetOrder::kLocalization, "localization", text_hooks::reset_on_boot);
}

}  // namespace velm::localization
