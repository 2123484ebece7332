// The text slots. Each frame a slot's whole text is read again from its start and drawn up to the
// characters revealed so far; a continue code moves to the next text number on the next line.
// Texts may come from translations, so a slot draws at most a bounded number of characters a
// frame, which stops a text whose page-end code is missing.
#include "game/section01/text_slots.h"

#include "game/section01/message_window.h"
#include "game/section01/text_drawing.h"
#include "runtime/guest_call.h"
#include "runtime/native_hook_site.h"
#include "runtime/native_hooks/windows_and_text.h"

#include <cstdint>

using namespace game::section01;

namespace {

// Far more than a screen of 12-pixel glyphs holds.
constexpr std::int32_t kMaxSlotCharacters = 512;

bool at_page_end(GuestMemory mem) { return text_code(mem, mem.u32(kTextSlotText)) == text::kPageEnd; }

void draw_char(std::uint8_t* rdram, guest_context* ctx, const velm_text_slot& slot) {
    GuestCall{rdram, ctx}.arg(slot.address()).call(velm_text_slot_draw_char);
}

}  // namespace

void velm_text_slot_clear(std::uint8_t* rdram, guest_context* ctx) {
    const velm_text_slot slot = text_slots(GuestMemory{rdram})[GuestArgs{rdram, ctx}.u32(0)];
    slot.active = 0;
    for (std::uint32_t offset = 0x14; offset <= 0x22; offset += 2) {
        GuestMemory{rdram}.set_s16(slot.address() + offset, 0);
    }
    slot.x = 0;
    slot.y = 0;
    slot.spacing = 0;
    slot.kept = 0;
}

void velm_text_slots_clear_all(std::uint8_t* rdram, guest_context* ctx) {
    for (std::uint32_t slot = 0; slot < kTextSlotCount; ++slot) {
        GuestCall{rdram, ctx}.arg(slot).call(velm_text_slot_clear);
    }
}

// Every argument but the text number as a 16-bit signed value.
void velm_text_slot_open(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const auto half = [&](unsigned i) { return static_cast<std::int16_t>(args.u32(i)); };
    const velm_text_slot slot = text_slots(GuestMemory{rdram})[static_cast<std::uint32_t>(half(0))];
    slot.active = 1;
    slot.text_number = static_cast<std::int16_t>(args.u32(1));
    slot.x = half(2);
    slot.y = half(3);
    slot.spacing = half(4);
    slot.kept = half(5);
    slot.lifetime = half(6);
    slot.frames_per_char = half(7);
    slot.frames_shown = 0;
    slot.reveal_counter = 0;
    slot.column = 0;
    slot.revealed = 0;
    slot.line = 0;
}

void velm_message_set_source(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const std::uint32_t table = args.u32(0);
    const std::uint32_t base = args.u32(1);
    {
        NativeHookSite site{ctx};
        site.a0 = table;
        site.a1 = base;
        velm_native_text_source_note(rdram, ctx);
    }
    const GuestMemory mem{rdram};
    mem.set_u32(kTextSourceTable, table);
    mem.set_u32(kTextSourceBase, base);
}

void velm_s1_801B6B10(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const auto number = static_cast<std::int16_t>(GuestArgs{rdram, ctx}.u32(0));
    const std::uint32_t offset = mem.u32(mem.u32(kTextSourceTable) + 4 * static_cast<std::uint32_t>(number));
    mem.set_u32(kTextSlotText, text_variant(mem, mem.u32(kTextSourceBase) + offset));
    velm_native_text_slot_redirect(rdram, ctx);
}

void velm_text_slot_draw_char(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_text_slot slot{mem, GuestArgs{rdram, ctx}.u32(0)};
    if (text_code(mem, mem.u32(kTextSlotText)) == text::kContinue) {
        slot.line = static_cast<std::int16_t>(slot.line + 1);
        slot.column = 0;
        GuestCall{rdram, ctx}.arg(static_cast<std::int32_t>(slot.text_number + slot.line)).call(velm_s1_801B6B10);
    }
    std::uint32_t address = mem.u32(kTextSlotText);
    const std::uint16_t code = text_code(mem, address);
    if (code == text::kColourA || code == text::kColourB) {
        mem.set_u32(kFontPalette, text_palette(mem, code == text::kColourA ? kPaletteAHandle : kPaletteBHandle));
        address += 2;
    }
    const std::int32_t cell = GuestCall{rdram, ctx}.arg(address).call(velm_text_code_to_cell).s_v0();
    if (cell != -1) {
        const float x = static_cast<float>(slot.x + slot.spacing * slot.column);
        const float y = static_cast<float>(slot.y + slot.spacing * slot.line);
        draw_cell_glyph(rdram, ctx, cell, x, y);
        slot.column = static_cast<std::int16_t>(slot.column + 1);
    }
    mem.set_u32(kTextSlotText, address + 2);
}

// A revealed text grows by one character every so many frames until its page end, after which the
// counter keeps counting without effect. A slot with lifetime L is drawn in L frames.
void velm_text_slots_draw(std::uint8_t* rdram, guest_context* ctx) {
    velm_native_ui_draw_boundary(rdram, ctx, game::section01::fn::velm_text_slots_draw, 0);
    const GuestMemory mem{rdram};
    bool first = true;
    for (std::uint32_t i = 0; i < kTextSlotCount; ++i) {
        const velm_text_slot slot = text_slots(mem)[i];
        if (slot.active == 0) {
            continue;
        }
        if (first) {
            GuestCall{rdram, ctx}.call(velm_dl_emit_2d_setup);
            mem.set_u32(kFontPalette, text_palette(mem, kPaletteAHandle));
            first = false;
        }
        GuestCall{rdram, ctx}.arg(static_cast<std::int32_t>(slot.text_number)).call(velm_s1_801B6B10);
        const std::int16_t per_char = slot.frames_per_char;
        if (per_char != 0) {
            slot.reveal_counter = static_cast<std::int16_t>(slot.reveal_counter + 1);
            const std::int16_t revealed = slot.revealed;
            for (std::int32_t drawn = 0; drawn <= revealed && drawn < kMaxSlotCharacters && !at_page_end(mem);
                 ++drawn) {
                draw_char(rdram, ctx, slot);
            }
            slot.line = 0;
            slot.column = 0;
            if (!at_page_end(mem) && slot.reveal_counter >= per_char) {
                slot.reveal_counter = 0;
                slot.revealed = static_cast<std::int16_t>(revealed + 1);
            }
        } else {
            for (std::int32_t drawn = 0; drawn < kMaxSlotCharacters && !at_page_end(mem); ++drawn) {
                draw_char(rdram, ctx, slot);
            }
            slot.line = 0;
            slot.column = 0;
        }
        if (slot.lifetime != 0) {
            slot.frames_shown = static_cast<std::int16_t>(slot.frames_shown + 1);
            if (slot.frames_shown >= slot.lifetime) {
                GuestCall{rdram, ctx}.arg(i).call(velm_text_slot_clear);
            }
        }
    }
    velm_native_ui_draw_boundary(rdram, ctx, game::section01::fn::velm_text_slots_draw, 1);
}
