#pragma once
// Object kinds 75 and 76, the traders: for 30 (kind 75) or 50 (kind 76) of item 3 the player gets
// one item 1 or one item 2. They bob in place; the native preview, not the enemy layer, follows
// them.

#include "game/function_table.h"
#include "game/section03/object_kinds.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h). Their state 1
// is the object library's start-once routine, of which the overlay carries its own copy.
#define VELM_SECTION07_TRADERS(F, ALIAS)                    \
    F(velm_s7_kind75_spawn, 0x80223BDC, 0xF8)               \
    F(velm_s7_kind75_contact, 0x80223CD4, 0xD0)             \
    ALIAS(velm_current_object_start_once, 0x80223DA4, 0x40) \
    F(velm_s7_kind75_trade, 0x80223DE4, 0x1D8)              \
    F(velm_s7_kind75_behaviour, 0x80223FBC, 0x104)

VELM_SECTION_FUNCTIONS(section07, VELM_SECTION07_TRADERS)

namespace game::section07 {

enum TraderState : std::int32_t { kTraderBob = 1, kTraderTrade = 2 };

// The traders' price, goods and the event flags that place them.
struct TraderTerms {
    std::int16_t kind;
    std::uint32_t event_flag;
    std::uint32_t list;
    std::int16_t price;
    std::uint32_t goods;
    std::uint32_t offer;
    std::uint32_t refusal;
};
// Item 3 is the traders' currency; the lists, offers and refusals are overlay data.
constexpr std::uint32_t kTraderCurrency = 3;
inline constexpr TraderTerms kTraders[] = {
    {75, 12, 0x80224630, 30, 1, 0x802245E8, 0x80224600},
    {76, 13, 0x8022464C, 50, 2, 0x8022460C, 0x80224624},
};
// Overlay double: the bob's phase factor.
constexpr std::uint32_t kTraderBobFactor = 0x80224B10;

}  // namespace game::section07
