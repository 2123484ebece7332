#pragma once
// The overlay sections of the enemy layer by their cartridge addresses (the section table's ROM
// field), which identify the section an enemy's routines belong to.

#include <cstdint>

namespace velm::native_enemy::enemy_section {

constexpr std::uint32_t k03 = 0x70A50;
constexpr std::uint32_t k04 = 0xCEC60;
constexpr std::uint32_t k05 = 0x12FD90;
constexpr std::uint32_t k06 = 0x14D4C0;
constexpr std::uint32_t k07 = 0xEDDB0;
constexpr std::uint32_t k09 = 0x15E440;
constexpr std::uint32_t k10 = 0xEBAC0;
constexpr std::uint32_t k11 = 0x142670;
constexpr std::uint32_t k12 = 0x150C60;
constexpr std::uint32_t k13 = 0x125180;
constexpr std::uint32_t k14 = 0x14FD20;
constexpr std::uint32_t k15 = 0xE5480;
constexpr std::uint32_t k16 = 0x129A30;
constexpr std::uint32_t k17 = 0x1561E0;
constexpr std::uint32_t k18 = 0x1456C0;
constexpr std::uint32_t k19 = 0x154A90;
constexpr std::uint32_t k30 = 0xD5D10;
constexpr std::uint32_t k31 = 0xD9910;
constexpr std::uint32_t k32 = 0xDFC40;
constexpr std::uint32_t k33 = 0xF5200;
constexpr std::uint32_t k34 = 0xF8A40;
constexpr std::uint32_t k35 = 0x104AE0;
constexpr std::uint32_t k36 = 0x108730;
constexpr std::uint32_t k37 = 0x10DA30;
constexpr std::uint32_t k38 = 0x111E70;
constexpr std::uint32_t k39 = 0x11D570;
constexpr std::uint32_t k40 = 0x11F1C0;
constexpr std::uint32_t k41 = 0x121280;
constexpr std::uint32_t k42 = 0x126BA0;
constexpr std::uint32_t k43 = 0x12E230;
constexpr std::uint32_t k44 = 0x1398A0;
constexpr std::uint32_t k45 = 0x153180;
constexpr std::uint32_t k46 = 0x159780;
constexpr std::uint32_t k47 = 0x15A960;
constexpr std::uint32_t k48 = 0x15D430;

}  // namespace velm::native_enemy::enemy_section
