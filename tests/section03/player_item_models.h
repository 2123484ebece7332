#pragma once
// What the player's parts routines reach when they run for real (the item models and the held
// model): a game heap; the player's model list, a block of that heap as the player's own lists
// are, so that a release of the lists frees it, whose held-item slot names one empty model already
// loaded; item parts entries that name that model's item; the held model's two sprite scripts.
// Every item model and held model is made from that model on that heap. What the routines did is
// read from the part slots: a heap model, and a new one each time it is made.

#include "game/section00/functions.h"
#include "game/section00/object_parts.h"
#include "game/section00/sprite_anims.h"
#include "game/section03/object_pool.h"
#include "game/section03/player_parts.h"
#include "game/section03/player_records.h"
#include "player_resources.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"

#include <cstdint>

namespace section03_test {

class PlayerItemModels {
public:
    static constexpr std::uint32_t kListSlots = 8;
    static constexpr std::uint32_t kListBytes = 2 * kListSlots;
    static constexpr std::uint32_t kModelData = 0x80382100;
    static constexpr std::uint32_t kModelAsset = 3001;
    static constexpr std::int16_t kModelItem = 2998;
    static constexpr std::uint32_t kSpriteDelays = 0x80382200;

    // The game heap the models and the list come from, set up here.
    static constexpr std::uint32_t kHeap = 0x80390000;
    static constexpr std::uint32_t kHeapSize = 0x40000;

    PlayerItemModels(std::uint8_t* rdram, guest_context* ctx, std::uint32_t player) : mem(rdram), player_(mem, player) {
        GuestCall{rdram, ctx}.arg(kHeap).arg(kHeapSize).call(velm_heap_init);
        const std::uint32_t list = GuestCall{rdram, ctx}.arg(kListBytes).call(velm_heap_alloc).v0();
        mem.fill(kModelData, 0, 0x100);
        plant_loaded_asset(mem, kModelAsset, kModelItem, kModelData);
        for (std::uint32_t slot = 0; slot < kListSlots; ++slot) {
            mem.set_s16(list + 2 * slot, -1);
        }
        mem.set_s16(list + 2 * game::section03::kPlayerPartHeldItem, static_cast<std::int16_t>(kModelAsset));
        player_.list(game::section00::kListModels) = list;
        mem.fill(kSpriteDelays, 1, 8);
        for (const std::uint32_t script :
             {game::section03::kHeldSpriteScript, game::section03::kHeldSpriteScriptCharacter5}) {
            game::section00::velm_sprite_anim_script{mem, script}.delays = kSpriteDelays;
        }
    }

    // Item `item` shows a model in part slot 1, slot 2, both or neither.
    void give_item(std::int32_t item, bool first, bool second) const {
        const game::section03::velm_player_item_parts parts{mem, item};
        parts.first_model = first ? kModelItem : std::int16_t{0};
        parts.second_model = second ? kModelItem : std::int16_t{0};
        parts.hide = 0;
    }

    bool holds_model(std::uint32_t part) const {
        return (player_.part_kind(part) & 0x7F) == game::section00::kPartModel;
    }
    std::uint32_t handle(std::uint32_t part) const { return player_.part_handle(part); }

private:
    GuestMemory mem;
    game::section03::velm_object_record player_;
};

}  // namespace section03_test
