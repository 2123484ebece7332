#pragma once
// The overlay sections whose enemy terms still stand in the shared files of the enemy layer, by
// their cartridge addresses (the section table's ROM field), which identify the section an enemy's
// routines belong to: each section's kRomAddress, from its addresses.h, or ahead of its translation
// from its pending folder. A section with a native home (enemy_section_home.h) names its own.

#include "game/section03/addresses.h"
#include "game/section04/addresses.h"
#include "game/section05/addresses.h"
#include "game/section06/addresses.h"
#include "game/section09/addresses.h"
#include "game/section10/addresses.h"
#include "game/section11/addresses.h"
#include "game/section12/addresses.h"
#include "game/section13/addresses.h"
#include "game/section14/addresses.h"
#include "game/section16/addresses.h"
#include "game/section17/addresses.h"
#include "game/section18/addresses.h"
#include "game/section19/addresses.h"
#include "game/section30/addresses.h"
#include "game/section31/addresses.h"
#include "game/section33/addresses.h"
#include "game/section34/addresses.h"
#include "game/section36/addresses.h"
#include "game/section37/addresses.h"
#include "game/section38/addresses.h"
#include "game/section39/addresses.h"
#include "game/section42/addresses.h"
#include "game/section44/addresses.h"
#include "game/section45/addresses.h"
#include "game/section46/addresses.h"
#include "game/section47/addresses.h"
#include "game/section48/addresses.h"

#include <cstdint>

namespace velm::native_enemy::enemy_section {

constexpr std::uint32_t k03 = game::section03::kRomAddress;
constexpr std::uint32_t k04 = game::section04::kRomAddress;
constexpr std::uint32_t k05 = game::section05::kRomAddress;
constexpr std::uint32_t k06 = game::section06::kRomAddress;
constexpr std::uint32_t k09 = game::section09::kRomAddress;
constexpr std::uint32_t k10 = game::section10::kRomAddress;
constexpr std::uint32_t k11 = game::section11::kRomAddress;
constexpr std::uint32_t k12 = game::section12::kRomAddress;
constexpr std::uint32_t k13 = game::section13::kRomAddress;
constexpr std::uint32_t k14 = game::section14::kRomAddress;
constexpr std::uint32_t k16 = game::section16::kRomAddress;
constexpr std::uint32_t k17 = game::section17::kRomAddress;
constexpr std::uint32_t k18 = game::section18::kRomAddress;
constexpr std::uint32_t k19 = game::section19::kRomAddress;
constexpr std::uint32_t k30 = game::section30::kRomAddress;
constexpr std::uint32_t k31 = game::section31::kRomAddress;
constexpr std::uint32_t k33 = game::section33::kRomAddress;
constexpr std::uint32_t k34 = game::section34::kRomAddress;
constexpr std::uint32_t k36 = game::section36::kRomAddress;
constexpr std::uint32_t k37 = game::section37::kRomAddress;
constexpr std::uint32_t k38 = game::section38::kRomAddress;
constexpr std::uint32_t k39 = game::section39::kRomAddress;
constexpr std::uint32_t k42 = game::section42::kRomAddress;
constexpr std::uint32_t k44 = game::section44::kRomAddress;
constexpr std::uint32_t k45 = game::section45::kRomAddress;
constexpr std::uint32_t k46 = game::section46::kRomAddress;
constexpr std::uint32_t k47 = game::section47::kRomAddress;
constexpr std::uint32_t k48 = game::section48::kRomAddress;

}  // namespace velm::native_enemy::enemy_section
