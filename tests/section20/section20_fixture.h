#pragma once
// Section 20's tests on the one section fixture (test_support/section_test.h): the minigame
// framework, resident beside section 0 and the common overlay, with a display list to write into,
// pictures already loaded into asset records (a load of their item finds them there), the image
// draws and the played sounds read back as events.

#include "game/section00/addresses.h"
#include "game/section00/resource_manager.h"
#include "game/section00/sound_interface.h"
#include "game/section_definitions.h"
#include "osemu/os_records.h"
#include "runtime/native_hooks.h"
#include "test_support/section_test.h"

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace section20_test {

using Words = std::vector<std::uint32_t>;
using Events = std::vector<std::string>;

// The pads' buttons and directions, as the pad tables hold them.
namespace buttons {
constexpr std::uint16_t kA = osemu::kContButtonA;
constexpr std::uint16_t kB = osemu::kContButtonB;
constexpr std::uint16_t kStart = osemu::kContButtonStart;
constexpr std::uint16_t kUp = osemu::kContButtonUp;
constexpr std::uint16_t kDown = osemu::kContButtonDown;
constexpr std::uint16_t kLeft = osemu::kContButtonLeft;
constexpr std::uint16_t kRight = osemu::kContButtonRight;
}  // namespace buttons

// The first effect slot's number before anything played.
constexpr std::int32_t kNoEffect = -1;

class Section20Test : public test_support::SectionTest {
protected:
    static constexpr std::uint32_t kDisplayList = 0x80300000;
    // Where the planted pictures' image blocks lie, one every 0x100 bytes.
    static constexpr std::uint32_t kPictureBlocks = 0x80400000;
    static constexpr std::uint32_t kPictureBlockStride = 0x100;
    // An image block of kind 5 keeps its 16-colour palette behind the 16-byte header and its
    // texels behind the palette.
    static constexpr std::uint32_t kPaletteOffset = 16;
    static constexpr std::uint32_t kTexelOffset = 48;

    Section20Test()
        : SectionTest(velm_section20_definition(), {&velm_section01_definition(), &velm_section00_definition()}) {
        events().clear();
        mem.set_u32(game::section00::kDisplayListPointer, kDisplayList);
        velm_native_localized_image_hook.install([](std::uint8_t* rdram, guest_context* ctx) {
            const GuestArgs args{rdram, ctx};
            std::ostringstream event;
            event << "image " << std::hex << args.u32(6) << std::dec << " at " << args.f12() << "," << args.f14()
                  << " size " << args.u32(2) << "x" << args.u32(3);
            events().push_back(event.str());
            return true;
        });
        clear_effect();
    }
    ~Section20Test() override { uninstall_native_hooks(); }

    static Events& events() {
        static Events log;
        return log;
    }

    // Item `item` of ROM table 0 as already loaded into asset record `asset`.
    void plant_picture(std::uint32_t asset, std::uint32_t item) const {
        const std::uint32_t block = picture_block(asset);
        const game::section00::velm_asset_record record = game::section00::asset_records(mem)[asset];
        record.data = block;
        record.id = static_cast<std::int32_t>(item);
        record.references = 1;
        mem.set_u8(block + 3, 5);
        mem.set_u16(block + 6, 16);
    }
    static std::uint32_t picture_block(std::uint32_t asset) { return kPictureBlocks + kPictureBlockStride * asset; }
    static std::uint32_t texels_of(std::uint32_t asset) { return picture_block(asset) + kTexelOffset; }
    static std::uint32_t palette_of(std::uint32_t asset) { return picture_block(asset) + kPaletteOffset; }
    std::uint16_t pending_releases_of(std::uint32_t asset) const {
        return game::section00::asset_records(mem)[asset].pending_releases;
    }

    // With no sound player, a played effect keeps its number in the first effect slot.
    std::int32_t last_effect() const { return game::section00::velm_sound_slot{mem, game::section00::kEffectSlots}.id; }
    void clear_effect() const { game::section00::velm_sound_slot{mem, game::section00::kEffectSlots}.id = kNoEffect; }

    Words display_list() const {
        return ram.read_words(kDisplayList, (mem.u32(game::section00::kDisplayListPointer) - kDisplayList) / 4);
    }
    void restart_list() const { mem.set_u32(game::section00::kDisplayListPointer, kDisplayList); }
};

}  // namespace section20_test
