#include "stage_run.h"

#include "../section03/player_room.h"
#include "enemy_world.h"
#include "game/object_kinds.h"
#include "game/section.h"
#include "game/section00/addresses.h"
#include "game/section00/controller_tables.h"
#include "game/section00/functions.h"
#include "game/section00/game_heap.h"
#include "game/section00/game_modes.h"
#include "game/section00/math.h"
#include "game/section00/model_animation.h"
#include "game/section00/model_instance.h"
#include "game/section00/object_parts.h"
#include "game/section00/progress_record.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "game/section00/rom_dma.h"
#include "game/section00/scene_reset.h"
#include "game/section00/service_wrappers.h"
#include "game/section00/sprite_anims.h"
#include "game/section01/game_state.h"
#include "game/section01/message_window.h"
#include "game/section03/addresses.h"
#include "game/section03/area_changes.h"
#include "game/section03/contact_detection.h"
#include "game/section03/contact_handling.h"
#include "game/section03/effect_creators.h"
#include "game/section03/effect_ring.h"
#include "game/section03/effect_routines.h"
#include "game/section03/functions.h"
#include "game/section03/hook_sites.h"
#include "game/section03/item_use.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_motion.h"
#include "game/section03/object_orientation.h"
#include "game/section03/object_pool.h"
#include "game/section03/object_update.h"
#include "game/section03/player_records.h"
#include "game/section03/player_state_steps.h"
#include "game/section03/projectile_creators.h"
#include "game/section03/projectile_motion.h"
#include "game/section03/projectile_slots.h"
#include "game/section03/projectile_straight_shots.h"
#include "game/section03/spawner.h"
#include "game/section03/world_globals.h"
#include "game/section03/world_module.h"
#include "game/section_definitions.h"
#include "native/enemies/enemy_float_store_hook.h"
#include "native/enemies/enemy_kinds.h"
#include "native/enemies/enemy_motion.h"
#include "native/enemies/enemy_position_sites.h"
#include "native/enemies/enemy_preview_services.h"
#include "native/enemies/enemy_recording.h"
#include "native/enemies/enemy_store_sites.h"
#include "native/enemies/enemy_stores.h"
#include "native/enemies/enemy_validity.h"
#include "native/enemies/section_enemy_tables.h"
#include "native/model_simulation.h"
#include "native/simulation_scope.h"
#include "played_world.h"
#include "players_shot.h"
#include "presented_frames.h"
#include "recorded_tick_check.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"
#include "runtime/guest_context.h"
#include "runtime/guest_memory.h"
#include "runtime/guest_write_journal.h"
#include "runtime/native_hooks/models.h"
#include "runtime/native_hooks/object_library.h"
#include "runtime/native_hooks/world_module.h"
#include "runtime/os_calls.h"
#include "runtime/sections.h"
#include "scripted_player.h"
#include "stage_overlay_fixture.h"
#include "store_row_road.h"
#include "test_support/cartridge.h"
#include "test_support/double_precision_probe.h"
#include "test_support/presented_paths.h"
#include "test_support/room_mesh.h"
#include "test_support/section_test.h"
#include "test_support/sound_recorder.h"
#include "unreviewed_store_road.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <numbers>
#include <optional>
#include <ostream>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace stage_overlay_test {

StageRunTest::StageRunTest(const game::SectionDefinition& overlay, OverlayData data, World world)
    : EnemyWorldTest(overlay, Overlay::FromCartridge, Library::Real),
      overlay_(overlay),
      data_(std::move(data)),
      world_(world) {
    object.state = 0;  // the fixture's own current object takes no part
    install_overlay_sections({{overlay_.index,
                               overlay_.rom_addr,
                               overlay_.ram_addr,
                               overlay_.size,
                               {overlay_.functions.begin(), overlay_.functions.end()},
                               overlay_.loaded_over}});
    call(velm_heap_init, {kHeap, kHeapSize});
    mem.fill(kModelData, 0, 0x100);
    const game::section00::velm_asset_record asset = game::section00::asset_records(mem)[kModelAsset];
    asset.data = kModelData;
    asset.id = kModelItem;
    asset.references = 1;
    plant_kinds();
    place_player();
    if (world_ == World::Played) {
        return;
    }
    game::section00::velm_anim_channel{mem, kAnimationChannels}.length = 30.0f;
    stand_in(game::section00::fn::velm_object_part_set_animation, [](std::uint8_t* rdram, guest_context* c) {
        const GuestMemory m{rdram};
        const GuestArgs args{rdram, c};
        const game::section00::PartSlot slot{m, args.u32(0), args.u32(1)};
        if (slot.kind == game::section00::kPartModel || slot.kind == game::section00::kPartPoolModel) {
            const game::section00::velm_model_instance model{m, slot.handle};
            model.channel_table = kAnimationChannels;
            model.channel_list = kChannelList;
        }
    });
}

std::size_t StageRunTest::runs_of(std::int16_t kind) const {
    const std::vector<std::uint32_t> called = called_addresses();
    return static_cast<std::size_t>(std::count(called.begin(), called.end(), behaviour_of(kind)));
}

void StageRunTest::install_cartridge(const std::vector<std::int16_t>& spawned_kinds) {
    for (const JumpTableData& jumps : data_.jump_tables) {
        for (std::uint32_t k = 0; k < jumps.entries; ++k) {
            mem.set_u32(jumps.table + 4 * k, overlay_.ram_addr);
        }
    }
    for (const ListedObject& listed : data_.lists) {
        namespace description = game::section03::object_description;
        std::vector<std::uint16_t> values{description::kObject, static_cast<std::uint16_t>(listed.kind),
                                          description::kModels, 1, kModelItem};
        if (world_ == World::Played && !listed.resident_slots.empty()) {
            values.push_back(description::kAnimations);
            values.push_back(static_cast<std::uint16_t>(listed.resident_slots.size()));
            for (const std::uint16_t slot : listed.resident_slots) {
                EXPECT_LT(slot, played_world::kResidentAnimations) << "list " << std::hex << listed.list;
                values.push_back(static_cast<std::uint16_t>(played_world::kFirstAnimationItem + slot));
            }
        } else if (world_ == World::Played && listed.animations != 0) {
            values.push_back(description::kAnimations);
            values.push_back(listed.animations);
            for (std::uint16_t k = 0; k < listed.animations; ++k) {
                values.push_back(
                    static_cast<std::uint16_t>(played_world::kFirstAnimationItem + listed.first_animation + k));
            }
        }
        if (world_ == World::Played && listed.hit_shapes != 0) {
            values.push_back(description::kCollisionBoxes);
            values.push_back(listed.hit_shapes);
            for (std::uint16_t k = 0; k < listed.hit_shapes; ++k) {
                const auto item = static_cast<std::uint16_t>(listed.first_hit_shape + k);
                EXPECT_LE(item, played_world::kWideHitShape) << "list " << std::hex << listed.list;
                values.push_back(static_cast<std::uint16_t>(played_world::kFirstHitShapeItem + item));
            }
        }
        values.push_back(description::kObjectEnd);
        values.push_back(description::kListEnd);
        for (std::size_t i = 0; i < values.size(); ++i) {
            mem.set_u16(listed.list + 2 * static_cast<std::uint32_t>(i), values[i]);
        }
    }
    for (const DoubleConstant& constant : data_.doubles) {
        mem.set_f64(constant.address, constant.value);
    }
    for (const OverlayMessage& message : data_.messages) {
        mem.set_u32(message.pages, message.text);
        for (std::size_t i = 0; i < message.codes.size(); ++i) {
            mem.set_u16(message.text + 2 * static_cast<std::uint32_t>(i), message.codes[i]);
        }
    }
    mem.set_u8(kScriptFrames, 1);
    mem.set_u8(kScriptFrames + 1, 2);
    mem.set_u8(kScriptFrames + 2, game::section00::kSpriteFramesEnd);
    mem.set_u8(kScriptDelays, 4);
    mem.set_u8(kScriptDelays + 1, 4);
    for (const std::uint32_t script : data_.sprite_scripts) {
        const game::section00::velm_sprite_anim_script planted{mem, script};
        planted.frames = kScriptFrames;
        planted.delays = kScriptDelays;
    }
    cartridge.put(overlay_.rom_addr, ram.read_bytes(overlay_.ram_addr, overlay_.size));
    mem.fill(overlay_.ram_addr, 0, overlay_.size);

    mem.set_u32(data_.slot.ranges, overlay_.rom_addr);
    mem.set_u32(data_.slot.ranges + 4, overlay_.rom_addr + overlay_.size);
    mem.set_u32(game::section03::velm_world_globals::kCurrentArea, kAreaRecord);
    mem.set_u32(kAreaRecord + 4, kSpawnListOffset);
    for (const std::uint32_t section : kWorldSections) {
        const game::section00::OverlayPlacement& placed = *game::section00::overlay_placement(section);
        cartridge.put(placed.rom, ram.read_bytes(placed.ram, placed.size));
    }

    // One spawn point per entry of the list, in a row (100 units apart unless the overlay's data
    // says otherwise), near the player, unless its values place it elsewhere.
    std::vector<std::uint8_t> points;
    const auto put = [&](std::int16_t v) {
        points.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(v) >> 8));
        points.push_back(static_cast<std::uint8_t>(v));
    };
    for (std::size_t n = 0; n < spawned_kinds.size(); ++n) {
        const auto named = spawn_values.find(n);
        const SpawnValues values = named == spawn_values.end() ? SpawnValues{} : named->second;
        const SpawnPlace in_row{static_cast<std::int16_t>(data_.row_spacing * static_cast<std::int16_t>(n)), 200};
        const SpawnPlace place = values.place.value_or(in_row);
        const std::array<std::int16_t, 10> entry{
            spawned_kinds[n],     place.x, 0,           place.z, values.yaw, values.parameters[0], values.parameters[1],
            values.parameters[2], 0,       values.extra};
        for (const std::int16_t v : entry) {
            put(v);
        }
    }
    put(-1);
    cartridge.put(game::section03::kAreaSpawnLists + kSpawnListOffset, points);
    cartridge.install();
    mem.set_u32(game::section00::kCartridgeHandleWord, call(pi_handle_create_runtime).v0());
    call(message_queue_create_runtime, {game::section00::kRomDmaReplyQueue, game::section00::kRomDmaReplyBuffer, 1});
    for (const std::uint32_t section : kWorldSections) {
        const game::section00::OverlayPlacement& placed = *game::section00::overlay_placement(section);
        call(velm_rom_dma, {placed.rom, placed.ram, placed.size});
    }
}

void StageRunTest::run_stage(const std::vector<std::int16_t>& spawned) {
    install_cartridge(spawned);
    remove_overlay_functions();
    ASSERT_EQ(overlay_functions_present(), 0u);
    load_area();
    ASSERT_EQ(overlay_functions_present(), overlay_.functions.size());
    count_behaviour_runs();
    tick();
    const std::map<std::int16_t, int> first = live_kinds();
    for (const std::int16_t kind : spawned) {
        EXPECT_EQ(first.count(kind), 1u) << kind;
    }
    ticks(599);
    for (const std::int16_t kind : spawned) {
        const auto sharing = std::count_if(spawned.begin(), spawned.end(), [&](std::int16_t other) {
            return behaviour_of(other) == behaviour_of(kind);
        });
        EXPECT_EQ(runs_of(kind), 600u * static_cast<std::size_t>(sharing)) << kind;
    }
    EXPECT_FALSE(any_pending_called());
}

StoreRowRoad StageRunTest::run_store_row_road(const std::vector<std::int16_t>& spawned, int n) {
    return store_row_road_over([&] {
        install_cartridge(spawned);
        load_area();
        count_behaviour_runs();
        vary_the_world(n);
    });
}

StoreRowRoad StageRunTest::run_played_store_row_road(const std::vector<std::int16_t>& spawned, int ticks,
                                                     const std::vector<ItemUse>& items,
                                                     const std::vector<std::int16_t>& later) {
    return store_row_road_over([&] { run_played_stage(spawned, ticks, items, later); });
}

StoreRowRoad StageRunTest::run_played_store_row_road(const PlayedSetUp& set_up, int ticks) {
    return run_played_store_row_road(set_up.spawned, ticks, set_up.items, set_up.later);
}

StoreRowRoad StageRunTest::store_row_road_over(const std::function<void()>& run) {
    StoreRowRoad road{overlay_};
    g_store_row_road = &road;
    velm_native_enemy_equation_hook.install(
        [](std::uint8_t* rdram, guest_context* c, std::uint32_t site) { g_store_row_road->at_site(rdram, c, site); });
    run();
    road.settle(ram.rdram());
    g_store_row_road = nullptr;
    return road;
}

void StageRunTest::vary_the_world(int n, const std::function<void(int)>& each_tick) {
    for (int t = 0; t < n; ++t) {
        if (t == n - n / 4) {
            touch_every_object(0);
        } else if (t % 97 == 50) {
            touch_every_object(t % 2 == 0 ? 1 : 3);
        }
        if (each_tick) {
            each_tick(t);
        }
        tick();
    }
}

void StageRunTest::walk_and_shoot(int t, std::span<const PlayerStop> stops, std::span<const int> hits) {
    for (const PlayerStop& stop : stops) {
        if (stop.from == t) {
            const game::section00::velm_object_record player = game::section03::player_record(mem);
            player.x = stop.x;
            player.z = stop.z;
        }
    }
    if (std::find(hits.begin(), hits.end(), t) == hits.end()) {
        return;
    }
    for_each_live_object([&](const game::section00::velm_object_record& record) {
        hit_by_players_shot(ram.rdram(), &ctx, record.address());
        return true;
    });
}

void StageRunTest::touch_every_object(std::uint32_t code) {
    for_each_live_object([&](const game::section00::velm_object_record& record) {
        const std::int16_t kind = game::section03::velm_object_work{mem, record.work}.kind;
        for (const game::ObjectKindRoutines& routines : overlay_.object_kinds) {
            const guest_func contact = runtime::g_function_map.find(routines.contact);
            if (routines.kind == kind && routines.contact != 0 && contact != nullptr) {
                mem.set_u32(game::section03::kCurrentObject, record.address());
                mem.set_u32(game::section03::kCurrentWork, record.work);
                mem.set_u32(game::section03::kContactCode, code);
                contact(ram.rdram(), &ctx);
            }
        }
        return true;
    });
}

StatesReached StageRunTest::run_state_road(const std::vector<std::int16_t>& spawned, int n,
                                           const std::function<void(int)>& each_tick) {
    install_cartridge(spawned);
    load_area();
    count_behaviour_runs();
    states_reached_.clear();
    vary_the_world(n, each_tick);
    return states_reached_;
}

StatesReached StageRunTest::run_played_stage(const std::vector<std::int16_t>& spawned, int ticks,
                                             const std::vector<ItemUse>& items,
                                             const std::vector<std::int16_t>& later) {
    begin_played_stage(spawned, items);
    // A plain played run holds the overlay's planted factors to the double steps they feed
    // (double_precision_probe.h); a run another check rides on keeps its routines' runs as
    // that check has them.
    const bool plain = recorded_check_ == nullptr && presented_ == nullptr && g_store_row_road == nullptr &&
                       g_unreviewed_store_road == nullptr;
    if (sounds_ && !plain) {
        ADD_FAILURE() << "the sounds heard are a plain played run's: a check that runs routines again adds its own";
    }
    std::optional<test_support::DoublePrecisionProbe> probe;
    if (plain) {
        std::vector<test_support::ProbedDouble> watched;
        for (const DoubleConstant& constant : data_.doubles) {
            if (constant.use == DoubleUse::factor && constant.value != 0.0 && std::isfinite(constant.value)) {
                watched.push_back({constant.address, constant.value});
            }
        }
        probe.emplace(std::move(watched), [this](bool paused) {
            calls.pause(paused);
            if (sounds_) {
                sounds_->pause(paused);
            }
        });
        precision_probe_ = &*probe;
    }
    std::vector<std::int16_t> visited = spawned;
    visited.insert(visited.end(), later.begin(), later.end());
    ScriptedPlayer player{visited, items, played_waits_by};
    for (int t = 0; t < ticks; ++t) {
        if (played_until && played_until()) {
            break;
        }
        if (recorded_check_ != nullptr) {
            recorded_check_->next_tick();
        }
        if (played_each_tick) {
            played_each_tick(t);
        }
        if (presented_ != nullptr) {
            presented_->before_tick(
                ram.rdram(), static_cast<std::size_t>(t), [this] { played_world_before_objects(); },
                [this] { call(velm_objects_update); });
        }
        played_tick(player);
        hear_what_was_asked(t);
    }
    if (presented_ != nullptr) {
        presented_->after_run(ram.rdram());
    }
    precision_probe_ = nullptr;
    if (probe) {
        for (const std::string& fault : test_support::doubles_rounded_to_single(*probe)) {
            ADD_FAILURE() << fault;
        }
    }
    EXPECT_FALSE(any_pending_called());
    return states_reached_;
}

StatesReached StageRunTest::run_recorded_played_stage(RecordedTickCheck& check,
                                                      const std::vector<std::int16_t>& spawned, int ticks,
                                                      const std::vector<ItemUse>& items,
                                                      const std::vector<std::int16_t>& later) {
    recorded_check_ = &check;
    const StatesReached reached = run_played_stage(spawned, ticks, items, later);
    recorded_check_ = nullptr;
    return reached;
}

StatesReached StageRunTest::run_recorded_played_stage(RecordedTickCheck& check, StoreRowRoad& rows,
                                                      const std::vector<std::int16_t>& spawned, int ticks,
                                                      const std::vector<ItemUse>& items,
                                                      const std::vector<std::int16_t>& later) {
    check.check_store_rows_too(&rows);
    const StatesReached reached = run_recorded_played_stage(check, spawned, ticks, items, later);
    rows.settle(ram.rdram());
    check.check_store_rows_too(nullptr);
    return reached;
}

StoreRowRoad StageRunTest::store_row_road() const { return StoreRowRoad{overlay_}; }

StatesReached StageRunTest::run_presented_played_stage(RecordedTickCheck& check, PresentedFrames& frames,
                                                       const std::vector<std::int16_t>& spawned, int ticks,
                                                       const std::vector<ItemUse>& items,
                                                       const std::vector<std::int16_t>& later) {
    presented_ = &frames;
    const StatesReached reached = run_recorded_played_stage(check, spawned, ticks, items, later);
    presented_ = nullptr;
    return reached;
}

StatesReached StageRunTest::run_presented_played_stage(RecordedTickCheck& check, PresentedFrames& frames,
                                                       const PlayedSetUp& set_up, int ticks) {
    return run_presented_played_stage(check, frames, set_up.spawned, ticks, set_up.items, set_up.later);
}

StatesReached StageRunTest::run_played_stage(const PlayedSetUp& set_up, int ticks) {
    return run_played_stage(set_up.spawned, ticks, set_up.items, set_up.later);
}

StatesReached StageRunTest::run_recorded_played_stage(RecordedTickCheck& check, const PlayedSetUp& set_up, int ticks) {
    return run_recorded_played_stage(check, set_up.spawned, ticks, set_up.items, set_up.later);
}

void StageRunTest::begin_played_stage(const std::vector<std::int16_t>& spawned, const std::vector<ItemUse>& items) {
    install_cartridge(spawned);
    call(velm_object_table_reset);
    place_player();
    played_world::plant(mem, kModelItem);
    const game::section00::velm_game_state state{mem};
    state.current_item = played_weapon;
    // A party plays the stage: the first character has joined and lives, unless the section's
    // case names a party of its own. The encounters' endings ask for the next area only while
    // a party member lives.
    bool any_joined = false;
    for (std::int32_t c = 0; c < game::section00::kCharacters; ++c) {
        any_joined = any_joined || state.joined(c) != 0;
    }
    if (!any_joined) {
        state.joined(0) = 1;
        state.health(0) = kPlayedPartyHealth;
    }
    bind_played_player();
    for (const ItemUse& use : items) {
        call().arg(use.item).arg(use.count).call_at(game::section01::fn::velm_item_count_add);
    }
    load_area();
    count_behaviour_runs();
    states_reached_.clear();
}

void StageRunTest::hear_sounds() {
    sounds_.emplace(mem);
    heard_.clear();
}

const std::vector<test_support::TickSound>& StageRunTest::sounds_heard() const { return heard_; }

void StageRunTest::keep_playing(std::vector<std::int32_t> ids) {
    if (!sounds_) {
        ADD_FAILURE() << "keep_playing before hear_sounds";
        return;
    }
    sounds_->keep_playing(std::move(ids));
}

void StageRunTest::bind_played_player() {
    const std::uint32_t player = game::section03::kPlayerRecord;
    call(velm_object_work_init, {section03_test::kPlayerWorkBlock});
    game::section03::velm_object_work{mem, section03_test::kPlayerWorkBlock}.hit_flash = 1;
    call(velm_s0_8002E5D0, {player, game::section00::kListModels, 1});
    call(velm_s0_8002E214, {player, game::section00::kListModels, 0, 0, kModelItem});
    call(velm_object_part_create_model, {player, 0, 0});
    call(velm_s0_8002E5D0, {player, game::section00::kListAnimations, played_world::kAnimationSlots});
    for (std::uint32_t k = 0; k < played_world::kAnimationSlots; ++k) {
        call(velm_s0_8002E214, {player, game::section00::kListAnimations, k, 0, played_world::kFirstAnimationItem + k});
    }
    call(velm_item_use_end);
}

void StageRunTest::played_tick(ScriptedPlayer& player) {
    played_world_before_objects();
    call(velm_objects_update);
    player.step(rdram, &ctx);
    call(velm_projectiles_update);
    call().call_at(game::section01::fn::velm_message_update);
    call(velm_world_message_poll);
    player.end_tick(mem);
    const game::section00::velm_object_record at{mem, game::section03::kPlayerRecord};
    call().f12(at.x).f14(at.y).arg_float_bits(at.z).call(velm_view_point_set);
    played_world::build_record_matrices(rdram, &ctx);
}

void StageRunTest::played_world_before_objects() {
    call(velm_s3_801D4E30);
    call(velm_objects_spawn_and_cull);
    call(velm_effect_ring_reset);
    call(velm_contacts_clear);
    call(velm_contacts_detect);
    call(velm_effect_ring_age);
    call(velm_player_contact_dispatch);
    call(velm_projectile_contacts_handle);
}

UnreviewedStores StageRunTest::run_unreviewed_store_road(const std::vector<std::int16_t>& spawned, int n,
                                                         const std::function<void(int)>& each_tick) {
    return unreviewed_store_road_over([&] {
        install_cartridge(spawned);
        load_area();
        vary_the_world(n, each_tick);
    });
}

UnreviewedStores StageRunTest::run_played_unreviewed_store_road(const std::vector<std::int16_t>& spawned, int ticks,
                                                                const std::vector<ItemUse>& items,
                                                                const std::vector<std::int16_t>& later) {
    return unreviewed_store_road_over([&] { run_played_stage(spawned, ticks, items, later); });
}

UnreviewedStores StageRunTest::run_played_unreviewed_store_road(const PlayedSetUp& set_up, int ticks) {
    return run_played_unreviewed_store_road(set_up.spawned, ticks, set_up.items, set_up.later);
}

UnreviewedStores StageRunTest::unreviewed_store_road_over(const std::function<void()>& run) {
    UnreviewedStoreRoad road{overlay_};
    g_unreviewed_store_road = &road;
    velm_native_enemy_equation_hook.install([](std::uint8_t* rdram, guest_context* c, std::uint32_t site) {
        g_unreviewed_store_road->at_site(rdram, c, site);
    });
    run();
    g_unreviewed_store_road = nullptr;
    return road.found();
}

std::size_t StageRunTest::overlay_functions_present() const {
    return static_cast<std::size_t>(
        std::count_if(overlay_.functions.begin(), overlay_.functions.end(), [&](const runtime::FunctionEntry& e) {
            return runtime::g_function_map.find(overlay_.ram_addr + e.offset) == e.func;
        }));
}

void StageRunTest::remove_overlay_functions() {
    for (const runtime::FunctionEntry& entry : overlay_.functions) {
        remove_function(overlay_.ram_addr + entry.offset);
    }
}

void StageRunTest::load_area() { call(velm_objects_init_area); }

void StageRunTest::tick() {
    call(velm_objects_spawn_and_cull);
    call(velm_objects_update);
}

void StageRunTest::ticks(int n) {
    for (int t = 0; t < n; ++t) {
        tick();
    }
}

std::uint32_t StageRunTest::live_record_of(std::int16_t kind) const {
    std::uint32_t found = 0;
    for_each_live_object([&](const game::section00::velm_object_record& record) {
        if (game::section03::velm_object_work{mem, record.work}.kind == kind) {
            found = record.address();
        }
        return found == 0;
    });
    return found;
}

auto StageRunTest::area_requested() const -> std::optional<AreaRequest> {
    namespace globals = game::section03::velm_world_globals;
    if (mem.s32(globals::kAreaChangeState) != game::section03::kChangeRequested) {
        return std::nullopt;
    }
    return AreaRequest{mem.s32(mem.u32(globals::kAreaChangeDestination)), mem.u32(globals::kAreaChangeTransition)};
}

bool StageRunTest::world_stopped() const {
    const game::section00::velm_object_record player{mem, mem.u32(game::section03::kPlayerObject)};
    return player.state == game::section03::player_state::kFrozen;
}

void StageRunTest::count_world_stops_and_starts() {
    const guest_func routine = runtime::g_function_map.find(game::section03::fn::velm_world_set_running);
    stand_in(game::section03::fn::velm_world_set_running,
             [routine](std::uint8_t* rdram, guest_context* c) { routine(rdram, c); });
}

std::vector<std::uint32_t> StageRunTest::world_stops_and_starts() const {
    std::vector<std::uint32_t> runs;
    for (const test_support::RecordedCall& c : calls_to(game::section03::fn::velm_world_set_running)) {
        runs.push_back(c.args[0]);
    }
    return runs;
}

void StageRunTest::tick_until_culled(std::int16_t kind, const std::function<void()>& tick_world) {
    const bool stopped = world_stopped();
    for (int t = 0; t < kShrinkOutTicks + 2 && live_record_of(kind) != 0; ++t) {
        tick_world();
        const game::section00::velm_object_record shrinking{mem, live_record_of(kind)};
        if (shrinking.address() != 0 && game::section03::velm_object_work{mem, shrinking.work}.grow_scale > 0.0f) {
            EXPECT_EQ(world_stopped(), stopped) << "the world changed while kind " << kind << " shrinks out";
        }
    }
    EXPECT_EQ(live_record_of(kind), 0u) << "the culler released kind " << kind;
}

std::map<std::int16_t, int> StageRunTest::live_kinds() const {
    std::map<std::int16_t, int> found;
    for_each_live_object([&](const game::section00::velm_object_record& record) {
        ++found[game::section03::velm_object_work{mem, record.work}.kind];
        return true;
    });
    return found;
}

void StageRunTest::note_state_run() {
    const game::section00::velm_object_record record{mem, mem.u32(game::section03::kCurrentObject)};
    const std::int16_t kind = game::section03::velm_object_work{mem, mem.u32(game::section03::kCurrentWork)}.kind;
    states_reached_[kind].insert(record.state);
}

std::vector<game::ObjectKindRoutines> StageRunTest::kind_routines() const {
    std::vector<game::ObjectKindRoutines> kinds(overlay_.object_kinds.begin(), overlay_.object_kinds.end());
    for (const KindDescriptor& given : data_.descriptors) {
        if (given.per_frame_routine != 0) {
            kinds.push_back({given.kind, given.spawn_routine, given.per_frame_routine, given.contact_routine});
        }
    }
    return kinds;
}

std::uint32_t StageRunTest::behaviour_of(std::int16_t kind) const {
    for (const game::ObjectKindRoutines& routines : kind_routines()) {
        if (routines.kind == kind) {
            return routines.per_frame;
        }
    }
    return 0;
}

void StageRunTest::count_behaviour_runs() {
    std::set<std::uint32_t> counted;
    for (const game::ObjectKindRoutines& routines : kind_routines()) {
        if (counted.insert(routines.per_frame).second) {
            const guest_func routine = runtime::g_function_map.find(routines.per_frame);
            stand_in(routines.per_frame, [this, routine](std::uint8_t* rdram, guest_context* c) {
                if (PresentedFrames::presenting()) {
                    routine(rdram, c);
                    return;
                }
                note_state_run();
                if (presented_ != nullptr) {
                    presented_->before_routine(rdram);
                }
                if (g_store_row_road != nullptr) {
                    g_store_row_road->begin_routine(rdram);
                }
                if (recorded_check_ != nullptr) {
                    recorded_check_->run(rdram, c, routine);
                } else if (precision_probe_ != nullptr) {
                    precision_probe_->run(rdram, c, routine);
                } else {
                    routine(rdram, c);
                }
                if (g_store_row_road != nullptr) {
                    g_store_row_road->end_routine(rdram);
                }
                if (presented_ != nullptr) {
                    presented_->after_routine(rdram);
                }
            });
        }
    }
}

void StageRunTest::plant_kinds() {
    for (const game::ObjectKindRoutines& routines : kind_routines()) {
        const game::section03::velm_object_kind kind{mem, game::section03::object_kind_address(routines.kind)};
        kind.spawn_routine = routines.spawn;
        kind.per_frame_routine = routines.per_frame;
        kind.contact_routine = routines.contact;
        kind.hit_points = 3;
        kind.overlay = data_.slot.first_overlay_code;  // the slot's first overlay
        kind.examined = std::count(data_.examined.begin(), data_.examined.end(), routines.kind) != 0 ? 1 : 0;
        if (world_ == World::Played) {
            kind.drop_class = kDropsNothing;
        }
        for (const KindDescriptor& given : data_.descriptors) {
            if (given.kind == routines.kind && given.spawn_routine != 0) {
                kind.spawn_routine = given.spawn_routine;
            }
            if (given.kind == routines.kind && given.distance_squared != 0) {
                kind.spawn_distance_sq = given.distance_squared;
            }
            if (given.kind == routines.kind && given.hit_points != 0) {
                kind.hit_points = given.hit_points;
            }
            if (given.kind == routines.kind && given.parts_own_hit_points) {
                kind.parts_own_hit_points = 1;
            }
        }
    }
}

void StageRunTest::place_player() const {
    const game::section00::velm_object_record player{mem, game::section03::object_record_address(kPlayerSlot)};
    player.state = 1;
    player.x = 150.0f;
    player.y = 0.0f;
    player.z = 0.0f;
    mem.fill(kPlayerBlocks, 0, kPlayerBlocksSize);
    player.work = kPlayerWork;
    mem.set_u32(game::section03::velm_player_globals::kWork, kPlayerWork);
    mem.set_u32(game::section03::kPlayerParameters, kPlayerParameters);
    mem.set_u32(game::section03::velm_player_globals::kCharacter, kPlayerCharacter);
    game::section00::velm_model_instance{mem, kPlayerModel}.root = kPlayerModelRoot;
    game::section00::PartSlot{mem, player.address(), 0}.set(game::section00::kPartModel, kPlayerModel);
    mem.set_u32(game::section03::kPlayerObject, player.address());
    mem.set_f32(game::section03::kViewPointX, 150.0f);
    mem.set_f32(game::section03::kViewPointY, 0.0f);
    mem.set_f32(game::section03::kViewPointZ, 0.0f);
}

void StageRunTest::hear_what_was_asked(int tick) {
    if (sounds_) {
        for (const test_support::HeardSound& sound : sounds_->take()) {
            heard_.push_back({tick, sound});
        }
    }
}

void expect_states_reached(const StatesReached& reached, const StatesReached& expected) {
    // A kind the run made that the table leaves out would have its states go unchecked.
    for (const auto& [kind, states] : reached) {
        if (expected.count(kind) == 0) {
            std::string ran;
            for (const std::int32_t state : states) {
                ran += " " + std::to_string(state);
            }
            ADD_FAILURE() << "kind " << kind << " ran in states" << ran << ", but the table names none of its states";
        }
    }
    for (const auto& [kind, states] : expected) {
        const auto found = reached.find(kind);
        const std::set<std::int32_t> none;
        const std::set<std::int32_t>& got = found == reached.end() ? none : found->second;
        for (const std::int32_t state : states) {
            EXPECT_EQ(got.count(state), 1u) << "kind " << kind << " never ran in state " << state;
        }
        for (const std::int32_t state : got) {
            EXPECT_EQ(states.count(state), 1u) << "kind " << kind << " ran in state " << state << ", which it has not";
        }
    }
}

}  // namespace stage_overlay_test
