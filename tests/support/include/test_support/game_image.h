#pragma once
// The 16 MiB cartridge image the whole program starts on in tests: what the game reads from
// power-on on, where it reads it. Section 0's data lies where the boot copy puts it (the first MiB
// from cartridge offset 0x1000 at the entry point); the kernel's tables name the microcodes and the
// video mode; the ROM item tables lead to the screens' items. Every value the game leaves to the
// cartridge is synthetic and told apart from its neighbours, so that a read from the wrong place
// shows.

#include "test_support/cartridge.h"
#include "test_support/game_image_rows.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <utility>
#include <vector>

namespace test_support {

class GameImage {
public:
    static constexpr std::uint32_t kSize = 0x1000000;
    static constexpr const char* kInternalName = "VELMARCH ROAD IMAGE";
    // The graphics microcode entry 0 of the kernel's table names, and its hashed prefixes.
    static constexpr std::uint32_t kMicrocodeText = 0x80063510;
    static constexpr std::uint32_t kMicrocodeTextSize = 0x1000;
    static constexpr std::uint32_t kMicrocodeData = 0x80078E00;
    static constexpr std::uint32_t kMicrocodeDataSize = 0x800;

    // The order the sections' rows are written in: by section number, or the other way round,
    // which gives the same image as long as no section's rows rely on another's coming first.
    enum class SectionRowOrder { by_section, reversed };

    // The audio microcode's data image (big-endian halfwords from its first byte), which the
    // audio microcode's own tests make.
    explicit GameImage(const std::vector<std::uint16_t>& audio_microcode_data,
                       SectionRowOrder order = SectionRowOrder::by_section);

    const std::vector<std::uint8_t>& bytes() { return cartridge_.bytes(); }
    // The bytes the image stores as item `number` of ROM table `table`: a part's own, or the
    // default image block.
    std::vector<std::uint8_t> item_bytes(std::uint32_t table, std::uint32_t number) const;
    // The cartridge offset of a section-0 address, as the boot copy lays the first MiB.
    static std::uint32_t boot_rom(std::uint32_t address);
    // XXH3-64 of `size` bytes at a section-0 address as they lie in guest RAM (each word in host
    // order), as the renderer identifies a microcode.
    std::uint64_t guest_ram_hash(std::uint32_t address, std::uint32_t size);
    void write(const std::filesystem::path& path);

    // The stages the image's world leads through, in the order the player walks them from the
    // first: each room's floor ends in an exit (past z = 400, straight on from the entry) to the
    // next stage; the last has none. Each names the sections its stage slots hold.
    struct StageSection {
        unsigned number;
        std::uint32_t rom;
    };
    struct StageSections {
        std::int16_t area;
        std::vector<StageSection> sections;
        // The kinds whose spawn points lie near the room's entry, so that they spawn as the player
        // arrives and run with the data they read in the image; none where the stage's spawn
        // points lie far beyond every spawn distance.
        std::vector<std::int16_t> spawned;
        // The kinds the player talks to, in the order the road meets them: the first where the
        // player arrives, the next straight ahead on the way to the exit.
        std::vector<std::int16_t> talkers;
        // Those of the talkers that have nothing to say in this stage's area: they turn to the
        // player and back while the world runs on.
        std::vector<std::int16_t> silent_talkers;
        // The kinds that answer only the player's shot, which the arriving player faces: it
        // attacks them where it arrives.
        std::vector<std::int16_t> attacked;
        // The kind whose examination takes the player on to the next stage in place of the
        // room's exit, 0 where the exit does; it stands straight ahead, past the talkers.
        std::int16_t guide = 0;
        // The talkers whose companion (their child 0) starts each animation they ask for.
        std::vector<std::int16_t> companion_led = {};
        // The kinds that stand in their first state all their life: scenery, which runs when it
        // is live.
        std::vector<std::int16_t> scenery = {};
    };
    // The part set a saved file may have on (the word of the current item), which fires the
    // spinning shot (tests/section03/image_rows.cpp).
    static constexpr std::int32_t kWornPartSet = 2;
    // The part set the game state's set-up of a later chapter's file puts on.
    static constexpr std::int32_t kLaterChapterPartSet = 6;
    // The item whose use builds section 14's column, in the item screen's first cell.
    static constexpr std::int32_t kColumnItem = 32;
    // The item screen's grid cells (counted over its pages) of items 56 and 57, which set flags
    // 98 and 97 in the story's town.
    static constexpr std::int32_t kItem56Cell = 52;
    static constexpr std::int32_t kItem57Cell = 53;
    // Table 0's model of five nodes, which the kinds that set parts on nodes 2 to 4 name.
    static constexpr std::uint32_t kNodeTreeModelItem = 3124;
    // The kind number the image's descriptors give section 9's examinable object.
    static constexpr std::int16_t kExaminableKind = 11;
    static std::vector<StageSections> stages();
    // The code the kind descriptors of the overlay at `rom` name it by, as its stage loads it.
    static std::uint8_t stage_overlay_code(std::uint32_t rom);

private:
    static constexpr double kCollisionCellsPerUnit = GameImageRows::kCollisionCellsPerUnit;

    void put_boot_word(std::uint32_t address, std::uint32_t value) { cartridge_.put_u32(boot_rom(address), value); }
    void put_boot_double(std::uint32_t address, double value);
    void put_header();
    void put_video_mode();
    void put_microcodes();
    void put_audio(const std::vector<std::uint16_t>& audio_microcode_data);
    void put_sample_conversions();
    void put_frame_lists();
    static std::vector<std::uint8_t> default_item(std::uint32_t table, std::uint32_t item);
    void put_rom_items();
    // The world's first stage (game_image_world.cpp): what the world's entry and the stage set-up
    // read from sections 1 and 3, the area's spawn list, and the items those name.
    void put_world();
    void put_math_constants();
    void put_view_constants();
    void put_collision_constants();
    void put_world_state_lists();
    void put_player_tables();
    void put_first_area();
    // Area `area` on the first area's record: its room, spawn list and exits.
    void put_area_on_the_first_room(std::int32_t area);
    // As the sections' rows write it (GameImageRows::put_area_cutscene).
    void put_area_cutscene(std::int32_t area, std::uint32_t rom,
                           const std::vector<std::vector<std::uint8_t>>& streams) {
        rows_.put_area_cutscene(area, rom, streams);
    }
    void put_stage_overlay();
    // What every stage's kinds share (game_image_stage_kinds.cpp): the items their lists name, the
    // talks' font, and the world's effect and plate lists; each stage section's rows give its own
    // kinds' descriptors and overlay data.
    void put_stage_kinds();
    void put_world_items();
    // The opening the boot screen leads to (game_image_opening.cpp).
    void put_opening();
    // Items that are not image blocks, by table and number; the rest are default_item's.
    GameImageRows::Items items_;
    // Items a part reads as the default image block, which no other part may give bytes.
    GameImageRows::DefaultItems default_items_;

    Cartridge cartridge_{kSize};
    // What every part writes its items and its overlays' data with, the sections' own rows
    // (tests/sectionNN/image_rows.cpp) too.
    GameImageRows rows_{cartridge_, items_, default_items_};
};

}  // namespace test_support
