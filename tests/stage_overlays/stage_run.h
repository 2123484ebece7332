#pragma once
// A stage overlay brought in as the world brings it and run as the world runs it: the overlay's
// code and data lie in a synthetic cartridge, the area's spawn list names its kinds, and the
// spawner's set-up loads the overlay into its stage slot (A unless its data names another) through
// the kernel's ROM copy, whose commit puts the overlay's functions into the function map. Each tick then runs the spawner and the object
// update with the player close by. The object library is the real one, in a thin world: the
// player stands still, there is no room mesh, and an animation set on a part's model is a plain
// one of 30 ticks that never ends; hits come only from touch_every_object. A played run
// (World::Played, run_played_stage) plays the stage instead: the world of played_world.h, the
// world's own tick with its contact pass, and the scripted player of scripted_player.h.

#include "enemy_world.h"
#include "game/section.h"
#include "game/section00/addresses.h"
#include "game/section00/functions.h"
#include "game/section00/game_heap.h"
#include "game/section00/game_modes.h"
#include "game/section00/model_animation.h"
#include "game/section00/model_instance.h"
#include "game/section00/object_parts.h"
#include "game/section00/resource_manager.h"
#include "game/section00/rom_dma.h"
#include "game/section00/sprite_anims.h"
#include "game/section01/game_state.h"
#include "game/section01/message_window.h"
#include "game/section03/addresses.h"
#include "game/section03/area_changes.h"
#include "game/section03/contact_detection.h"
#include "game/section03/contact_handling.h"
#include "game/section03/effect_ring.h"
#include "game/section03/item_use.h"
#include "game/section03/object_pool.h"
#include "game/section03/object_update.h"
// The player's held and free states, which a stop and a start of the world enter (world_stopped).
#include "game/section03/player_items.h"
#include "game/section03/player_records.h"
#include "game/section03/projectile_slots.h"
#include "game/section03/spawner.h"
#include "game/section03/world_globals.h"
#include "game/section03/world_module.h"
#include "played_world.h"
#include "players_shot.h"
#include "presented_frames.h"
#include "recorded_tick_check.h"
#include "runtime/os_calls.h"
#include "runtime/sections.h"
#include "scripted_player.h"
#include "store_row_road.h"
#include "test_support/cartridge.h"
#include "test_support/double_precision_probe.h"
#include "test_support/sound_recorder.h"
#include "unreviewed_store_road.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace stage_overlay_test {

// A description list of the overlay's data and the kind of the one object it creates; in a played
// run the list names as many animation slots as `animations` and hit-shape entries as
// `hit_shapes` (what the list's room allows), the resident ones from `first_hit_shape` on (the
// wide one of played_world.h for a body that wraps its creature). Its animations are the resident
// ones from `first_animation` on, so that a list with room for one can name a long one; a list of more
// animation ids than the world holds names the resident slot of each id in `resident_slots`
// instead (the kind's animations that share a slot share its length).
struct ListedObject {
    std::uint32_t list;
    std::int16_t kind;
    std::uint16_t animations = 0;
    std::uint16_t hit_shapes = 0;
    std::uint16_t first_animation = 0;
    std::vector<std::uint16_t> resident_slots{};
    std::uint16_t first_hit_shape = 0;
};

// Where a spawn point lies on the floor.
struct SpawnPlace {
    std::int16_t x;
    std::int16_t z;
};

// A jump table of the overlay's data and its number of entries.
struct JumpTableData {
    std::uint32_t table;
    std::uint32_t entries;
};

// The stage slot an overlay loads into: the spawner's table of the slot's cartridge ranges, and
// the code of the slot's first overlay that a kind descriptor names (+0x33).
struct StageSlot {
    std::uint32_t ranges;
    std::int8_t first_overlay_code;
};
inline constexpr StageSlot kStageSlotA{game::section03::kOverlayRangesA, 2};
inline constexpr StageSlot kStageSlotB{game::section03::kOverlayRangesB, 19};
inline constexpr StageSlot kStageSlotC{game::section03::kOverlayRangesC, 30};

// The states each kind's behaviour routine ran in, by kind.
using StatesReached = std::map<std::int16_t, std::set<std::int32_t>>;

// How a routine takes a double of the overlay's data: as the factor of a double product or
// quotient, which a plain played run holds to double precision (double_precision_probe.h), or
// otherwise (a sum, a compare).
enum class DoubleUse { unstated, factor };

// A double of the overlay's data and the value a run gives it.
struct DoubleConstant {
    std::uint32_t address;
    double value;
    DoubleUse use = DoubleUse::unstated;
};

// What a kind's descriptor gives beyond the overlay's kind table: a spawn routine the table does
// not name, its own squared distance from the view within which its spawn points make it and
// beyond which it is culled, its hit points (0 for any keeps what the table and the defaults
// give: 3 hit points), and whether a part of the kind takes hits on its own hit points rather than
// its owner's (byte +0x27). A kind whose number only the cartridge's descriptors hold (none of the
// table's) names its behaviour and contact routines too.
struct KindDescriptor {
    std::int16_t kind;
    std::uint32_t spawn_routine = 0;
    std::uint32_t distance_squared = 0;
    std::int8_t hit_points = 0;
    bool parts_own_hit_points = false;
    std::uint32_t per_frame_routine = 0;
    std::uint32_t contact_routine = 0;
};

// A message of one page that a kind shows: its page list in the overlay's data, the page's text
// and the text's codes.
struct OverlayMessage {
    std::uint32_t pages;
    std::uint32_t text;
    std::vector<std::uint16_t> codes;
};

// The overlay's data that its kinds read as the cartridge would hold it. The constants stay 0 but
// for `doubles` (a played run gives the ones its kinds' motion needs to end).
struct OverlayData {
    std::vector<ListedObject> lists;
    std::vector<std::uint32_t> sprite_scripts;
    std::vector<JumpTableData> jump_tables;
    StageSlot slot = kStageSlotA;
    std::vector<DoubleConstant> doubles = {};
    // The kinds the player examines with the action button instead of being hurt by them.
    std::vector<std::int16_t> examined = {};
    std::vector<KindDescriptor> descriptors = {};
    // How far apart the row's spawn points lie along x. The player's contact scan stops at the
    // first record it touches, lowest slot first, so where two neighbours' hit spheres both reach
    // the player at a touch, the one spawned earlier takes the touch and the later one is never
    // examined: characters whose spheres are that wide need a wider row.
    std::int16_t row_spacing = 100;
    // The messages its kinds show; a text outside the overlay's range stays where it is planted.
    std::vector<OverlayMessage> messages = {};
};

// One played stage as a section's case sets it up: a spawn point for each kind of `spawned`, the
// items the party holds, and the kinds other objects bring into the world, which the player visits
// too. A set-up several cases play is one named constant of the section's test.
struct PlayedSetUp {
    std::vector<std::int16_t> spawned;
    std::vector<ItemUse> items{};
    std::vector<std::int16_t> later{};
};

class StageRunTest : public EnemyWorldTest {
protected:
    static constexpr std::uint32_t kHeap = 0x80500000;
    static constexpr std::uint32_t kHeapSize = 0x80000;
    static constexpr std::uint32_t kModelData = 0x80480000;
    static constexpr std::uint32_t kModelAsset = 5;
    static constexpr std::uint16_t kModelItem = 77;
    static constexpr std::uint32_t kAreaRecord = 0x80310000;
    static constexpr std::uint32_t kSpawnListOffset = 0x400;
    static constexpr std::int32_t kPlayerSlot = 1;
    // What the world's freeze and resume read of the player as they put it in the held and the free
    // state: its work block, parameters, character record and main model (one node, no meshes).
    static constexpr std::uint32_t kPlayerBlocks = 0x80460000;
    static constexpr std::uint32_t kPlayerWork = kPlayerBlocks;
    static constexpr std::uint32_t kPlayerParameters = kPlayerBlocks + 0x400;
    static constexpr std::uint32_t kPlayerModel = kPlayerBlocks + 0x800;
    static constexpr std::uint32_t kPlayerModelRoot = kPlayerBlocks + 0x900;
    static constexpr std::uint32_t kPlayerCharacter = kPlayerBlocks + 0xA00;
    static constexpr std::uint32_t kPlayerBlocksSize = 0xC00;
    static constexpr std::array<std::uint32_t, 2> kWorldSections{1, 3};

    // The overlay's sprite scripts all show frames 1 and 2 for 4 ticks each.
    static constexpr std::uint32_t kScriptFrames = 0x80470000;
    static constexpr std::uint32_t kScriptDelays = 0x80470010;
    // The drop class of a played run's kinds: their trails and sparks would fill the pool with
    // pickups otherwise (which class each kind has is cartridge data).
    static constexpr std::uint8_t kDropsNothing = 3;
    // Every animation a part is set to: no channels, 30 ticks long.
    static constexpr std::uint32_t kAnimationChannels = 0x80470100;
    static constexpr std::uint32_t kChannelList = 0x80470200;

    enum class World { Thin, Played };

    StageRunTest(const game::SectionDefinition& overlay, OverlayData data, World world = World::Thin);

    // How often the object update ran the behaviour routine of `kind` (kinds may share one).
    std::size_t runs_of(std::int16_t kind) const;

    // Writes the overlay image and the area's spawn list into the cartridge; the guest RAM of its
    // slot stays empty until the load. Every jump-table word of the image names the overlay's first
    // routine, every sprite script shows the same two frames. The common overlay and the world
    // module, which the stage overlay needs loaded before it, come in by the kernel's ROM copy as
    // the world mode's entry brings them, their data as planted.
    void install_cartridge(const std::vector<std::int16_t>& spawned_kinds);

    // The whole road, one spawn point per kind of `spawned`: none of the overlay's functions
    // answers before the load and all of them after it, each kind is live after the first tick,
    // its behaviour routine runs on each of the 600 ticks, and nothing reaches a function that is
    // not translated yet (a call to an address without a function ends the program). The
    // behaviour routines are counted as the object update calls them.
    void run_stage(const std::vector<std::int16_t>& spawned);

    // The overlay's store rows on its own routines (store_row_road.h), over `n` ticks of a
    // changing world.
    StoreRowRoad run_store_row_road(const std::vector<std::int16_t>& spawned, int n);
    // The same rows on the played stage of run_played_stage, which leads the kinds where the thin
    // world never does.
    StoreRowRoad run_played_store_row_road(const std::vector<std::int16_t>& spawned, int ticks,
                                           const std::vector<ItemUse>& items = {},
                                           const std::vector<std::int16_t>& later = {});
    StoreRowRoad run_played_store_row_road(const PlayedSetUp& set_up, int ticks);
    // The store rows' road over `run`, a stage run from its set-up to its last tick.
    StoreRowRoad store_row_road_over(const std::function<void()>& run);

    // `n` ticks of the thin world, touched now and then, and in the last quarter every kind's
    // defeat. The real library answers its queries (the player does not move and no animation
    // ends): what a section's kinds wait for beyond that, `each_tick` stages.
    void vary_the_world(int n, const std::function<void(int)>& each_tick = {});

    // Where the player stands from a tick on, in the horizontal plane.
    struct PlayerStop {
        int from;
        float x;
        float z;
    };

    // A state road's staging on tick `t`: the player moved to the stop that begins on it, and
    // every live object hit by the player's shot, through the world's contact handling, on each
    // tick of `hits`.
    void walk_and_shoot(int t, std::span<const PlayerStop> stops, std::span<const int> hits);

    // Each live object of the overlay's kinds runs its contact routine with `code`, as the
    // player's contact handlers call it (the code in velm_contact_code, the object current).
    void touch_every_object(std::uint32_t code);

    // The states each kind's behaviour routine ran in over `n` ticks of the changing world: every
    // state is reached when this equals the kinds' states as the game's code names them.
    // `each_tick` stages what a section's kinds wait for beyond the common world (before each tick).
    StatesReached run_state_road(const std::vector<std::int16_t>& spawned, int n,
                                 const std::function<void(int)>& each_tick = {});

    // The states each kind's behaviour routine ran in over `ticks` ticks of the played stage (a
    // fixture built with World::Played), one spawn point per kind of `spawned`; nothing may reach
    // a function that is not translated yet. The object records start as the scene's reset leaves
    // them (unit scale, the default transform orders), which the record matrices need. The party
    // holds `items`, which the player uses where it can. The player visits the
    // spawned kinds and those of `later` (kinds that other objects bring into the world).
    StatesReached run_played_stage(const std::vector<std::int16_t>& spawned, int ticks,
                                   const std::vector<ItemUse>& items = {}, const std::vector<std::int16_t>& later = {});

    // run_played_stage with every enemy recorded by the native enemy layer on every tick and each
    // recorded float checked at u = 0 and u = 1 (recorded_tick_check.h). The recording rolls back
    // what it wrote, so the run reaches the states the plain run reaches; it returns them.
    StatesReached run_recorded_played_stage(RecordedTickCheck& check, const std::vector<std::int16_t>& spawned,
                                            int ticks, const std::vector<ItemUse>& items = {},
                                            const std::vector<std::int16_t>& later = {});

    // run_recorded_played_stage with the store rows' road of run_played_store_row_road riding on
    // the game's own runs of the routines (RecordedTickCheck::check_store_rows_too), so that a long
    // played run feeds both checks; `rows` is the fixture's store_row_road().
    StatesReached run_recorded_played_stage(RecordedTickCheck& check, StoreRowRoad& rows,
                                            const std::vector<std::int16_t>& spawned, int ticks,
                                            const std::vector<ItemUse>& items = {},
                                            const std::vector<std::int16_t>& later = {});
    StoreRowRoad store_row_road() const;

    // run_recorded_played_stage with the enemies presented between its ticks (presented_frames.h):
    // the frames of the tick to come before each of the game's ticks, rolled back before it runs,
    // so that the recorded check and the states reached are the plain run's.
    StatesReached run_presented_played_stage(RecordedTickCheck& check, PresentedFrames& frames,
                                             const std::vector<std::int16_t>& spawned, int ticks,
                                             const std::vector<ItemUse>& items = {},
                                             const std::vector<std::int16_t>& later = {});
    StatesReached run_presented_played_stage(RecordedTickCheck& check, PresentedFrames& frames,
                                             const PlayedSetUp& set_up, int ticks);

    // The same over one of a section's played set-ups.
    StatesReached run_played_stage(const PlayedSetUp& set_up, int ticks);
    StatesReached run_recorded_played_stage(RecordedTickCheck& check, const PlayedSetUp& set_up, int ticks);

    // The played stage as run_played_stage sets it up, before its first tick.
    void begin_played_stage(const std::vector<std::int16_t>& spawned, const std::vector<ItemUse>& items = {});

    // From now on the calls a plain played run makes to the sound entry points are heard, tick by
    // tick (the run's ticks from 0), on a sound system planted for them (sound_recorder.h); the
    // probe's own runs of a tick are not heard.
    void hear_sounds();
    const std::vector<test_support::TickSound>& sounds_heard() const;
    // While the sounds are heard: test_support::SoundRecorder::keep_playing.
    void keep_playing(std::vector<std::int32_t> ids);

    // The item the player shoots with in a played run.
    std::int32_t played_weapon = played_world::kShootingItem;
    // What the played party's one member starts with: more than the hits of any run take.
    static constexpr std::int8_t kPlayedPartyHealth = 100;
    // The kinds the player of a played run waits by at a touch (the ones that answer only at times).
    std::vector<std::int16_t> played_waits_by;
    // What a section's played run stages before each tick beyond the scripted player (its shots
    // where a fight waits for hit points to fall in its own order), as `each_tick` in run_state_road.
    std::function<void(int)> played_each_tick;
    // Where a played run may end before its last tick: before the first tick on which this holds
    // (a fight over, with nothing left in the world that a check would still see change).
    std::function<bool()> played_until;

    // The player as the world's set-up leaves it: a fresh work block with no hit-shape list of its
    // own (the objects' default shapes), able to touch, a model in part 0 with the resident
    // animations (which a stop of the world sets), and no item in use.
    void bind_played_player();

    // The world's main update in play (the item in use, then the objects, their contacts and the
    // projectiles), the scripted player in the player update's place, then the frame's record
    // matrices.
    void played_tick(ScriptedPlayer& player);

    // What the world's main update in play runs before its object update: the item in use, the
    // spawner, and the contact pass with its handling.
    void played_world_before_objects();

    // The stores the native enemy layer has no term for (unreviewed_store_road.h), over `n` ticks
    // of the same changing world as the store rows' road, with a section's `each_tick` as in
    // run_state_road.
    UnreviewedStores run_unreviewed_store_road(const std::vector<std::int16_t>& spawned, int n,
                                               const std::function<void(int)>& each_tick = {});
    // The same stores on the played stage of run_played_stage.
    UnreviewedStores run_played_unreviewed_store_road(const std::vector<std::int16_t>& spawned, int ticks,
                                                      const std::vector<ItemUse>& items = {},
                                                      const std::vector<std::int16_t>& later = {});
    UnreviewedStores run_played_unreviewed_store_road(const PlayedSetUp& set_up, int ticks);
    // The unreviewed stores' road over `run`, a stage run from its set-up to its last tick.
    UnreviewedStores unreviewed_store_road_over(const std::function<void()>& run);

    // How many of the overlay's functions answer at their addresses in the function map.
    std::size_t overlay_functions_present() const;
    void remove_overlay_functions();

    void load_area();
    void tick();
    void ticks(int n);

    // The record of the first live world object of `kind`, 0 when there is none.
    std::uint32_t live_record_of(std::int16_t kind) const;

    // The change of area the run left requested (the world's update has not taken it yet): the
    // destination's area number and the transition; none while no change is requested.
    struct AreaRequest {
        std::int32_t area;
        std::uint32_t transition;
        bool operator==(const AreaRequest&) const = default;
        friend void PrintTo(const AreaRequest& r, std::ostream* os) {
            *os << "area " << r.area << ", transition " << r.transition;
        }
    };
    std::optional<AreaRequest> area_requested() const;

    // True while the world is stopped: the stop holds the player, the start lets it go.
    bool world_stopped() const;

    // From here on the overlay's calls of the world's stop and start (the routine at its address)
    // are counted, each made by the real routine.
    void count_world_stops_and_starts();
    // Their arguments in order: 0 a stop, 1 a start.
    std::vector<std::uint32_t> world_stops_and_starts() const;

    // `tick_world`, which leaves the view point out of the kind's reach, until the culler has
    // released the live object of `kind`: the world stays stopped or running as it was while the
    // object still shows, its shrink-out not yet run down.
    void tick_until_culled(std::int16_t kind, const std::function<void()>& tick_world);

    // `visit` on each world object that is live when the walk reaches its slot (a state and a work
    // block), in pool order, while it answers true: what one visit releases or spawns further on is
    // seen as the world's own pass would see it.
    template <typename Visit>
    void for_each_live_object(Visit&& visit) const {
        for (std::int32_t slot = game::section03::kFirstWorldObjectSlot; slot < game::section03::kPoolSlots; ++slot) {
            const game::section00::velm_object_record record{mem, game::section03::object_record_address(slot)};
            if (record.state != 0 && record.work != 0 && !visit(record)) {
                return;
            }
        }
    }

    // The kinds of the live world objects.
    std::map<std::int16_t, int> live_kinds() const;

    test_support::Cartridge cartridge{0x700000};

    // What a spawn point hands its kind's spawn routine besides its place: the yaw and the three
    // parameters (spawn context 0x8021BE08-0x8021BE0E) and the extra value (0x8021BE10); and its
    // place, when it lies off the row.
    struct SpawnValues {
        std::int16_t yaw = 90;
        std::array<std::int16_t, 3> parameters{1, 2, 3};
        std::int16_t extra = 0;
        std::optional<SpawnPlace> place = std::nullopt;
    };
    // By the spawn point's place in the spawned list; the points not named take SpawnValues{}.
    std::map<std::size_t, SpawnValues> spawn_values;

private:
    // The current object's kind and state as the object update hands it to a behaviour routine.
    void note_state_run();
    // The overlay's kind table and the kinds only the descriptors name.
    std::vector<game::ObjectKindRoutines> kind_routines() const;
    std::uint32_t behaviour_of(std::int16_t kind) const;
    // Each behaviour routine of the loaded overlay, recorded on its way in.
    void count_behaviour_runs();
    // The kind descriptors as the world module's data holds them: the routines of the overlay's
    // kind table and of the kinds only the descriptors name. Every contact word names a routine of the overlay (kind_contacts_check.h), so
    // the played run's touches and shots run the overlay's own code, its empty routines too.
    void plant_kinds();
    // The player stands at the spawn points, where the view point is.
    void place_player() const;

    const game::SectionDefinition& overlay_;
    OverlayData data_;
    World world_;
    StatesReached states_reached_;
    RecordedTickCheck* recorded_check_ = nullptr;
    PresentedFrames* presented_ = nullptr;
    test_support::DoublePrecisionProbe* precision_probe_ = nullptr;
    std::optional<test_support::SoundRecorder> sounds_;
    std::vector<test_support::TickSound> heard_;

    void hear_what_was_asked(int tick);
};

// Each kind's states as its code names them against those a run reached: a state left out names
// the kind and the state, and so does one the run reached that the expectation does not hold.
void expect_states_reached(const StatesReached& reached, const StatesReached& expected);

}  // namespace stage_overlay_test
