// Section 44's story points on the game image (test_support/world_run.h), on the world's own code,
// section 44's overlay and the image's data, in the areas of tests/section44/image_rows.cpp: the
// player comes from the first stage, opens the item screen with START, moves its cursor to an item
// with the stick and uses it with A, as a player does; the item's check and run hand the character
// near the player its scene. In area 190 kind 65 steps aside for item 27 (its area's flag 41 set by
// the check) and is made aside from then on, kind 24 announces a scene for item 16 (flag 79) and
// rewards the player for item 13 (flag 81); after kind 52's talk sets flag 42, kind 27 calls out
// for item 46 (flag 43). Kinds 54 and 55 hang their second model from their first's node 2 and
// hide its nodes 3 and 4, on the image's model of five nodes, and talk. In area 192 kind 25 paces,
// and in area 161 it talks; in areas 189, 194 and 237 kinds 49, 54 and 50 talk; in area 240, in a
// file of the fourth chapter, kind 24's talk sets flag 75 and item 33 hands kind 28 its
// announcement, after which areas 253, 373, 193, 250 and 251 gather what its giving waits for.
// What each kind went through is read from the game's own records every tick.
#include "game/section00/model_instance.h"
#include "game/section00/object_parts.h"
#include "game/section00/progress_record.h"
#include "game/section00/screen_fade.h"
#include "game/section01/functions.h"
#include "game/section01/message_window.h"
#include "game/section03/area_changes.h"
#include "game/section03/item_screen.h"
#include "game/section03/item_use.h"
#include "game/section03/object_pool.h"
#include "game/section03/player_records.h"
#include "game/section03/screen_frame.h"
#include "game/section03/screen_selector.h"
#include "game/section03/world_globals.h"
#include "game/section44/addresses.h"
#include "game/section_definitions.h"
#include "osemu/os_records.h"
#include "test_support/game_image.h"
#include "test_support/world_run.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace section44_world_story_test {

using game::section00::velm_game_state;
using game::section00::velm_object_record;
namespace s3 = game::section03;
namespace item = game::section03::velm_item_screen;

// The console's controller bits.
constexpr std::uint16_t kButtonA = osemu::kContButtonA;
constexpr std::uint16_t kButtonB = osemu::kContButtonB;
constexpr std::uint16_t kButtonStart = osemu::kContButtonStart;

constexpr std::int16_t kStoryArea = 190;
// The flag the first stage's opening sets, which lets the selector open; the area request's
// screen transition.
constexpr std::uint32_t kSelectorFlag = 3;
constexpr std::uint32_t kTransition = 1;
constexpr std::int16_t kPacingArea = 192;
constexpr std::int16_t kGiverArea = 161;
constexpr std::int16_t kStanderArea = 240;
// The game state's set-up of a file that starts at the fourth chapter.
constexpr std::uint32_t kChapterFour = 4;
constexpr std::int32_t kPlayScreen = 0;
constexpr std::int32_t kItemScreen = 1;
// The homes of the two kind 24s: beside the arrival, and on the line of talkers ahead.
constexpr std::int16_t kSideHome[] = {260, -340};
constexpr std::int16_t kLineHome[] = {120, 200};
// The two kind 65s beside the arrival at x -40, each by its home's z and the way its spawn value
// sends it aside: value 0 toward -x, value 1 (after its message) toward +x.
struct Stepper {
    std::int16_t home_z;
    float aside;
};
constexpr std::int16_t kStepperKind = 65;
constexpr std::int16_t kStepperHomeX = -40;
constexpr Stepper kSteppers[] = {{-340, -100.0f}, {-460, 100.0f}};

class Section44StoryTest : public test_support::WorldRun {
protected:
    // A new file in the first stage, whose opening sets flag 3, which lets the selector open the
    // item screen; then to `area`, as the game's own area requests take the player, until it
    // stands there among the characters, any message of its arrival read.
    void start_in_the_story_area(std::int16_t area = kStoryArea) {
        start(image.bytes(), kFromScreen,
              [this] {
                  call().arg(0).call_at(game::section01::fn::velm_game_state_init);
                  const velm_game_state state{mem};
                  state.current_area_number = kFirstArea;
                  state.continue_game = 0;
                  state.demo = 0;
              },
              {&velm_section44_definition()});
        ASSERT_TRUE(run_to_world(50));
        ASSERT_TRUE(run_until([this] { return flag_set(kSelectorFlag) && ready_to_play(); }, 300));
        call().arg(area).arg(kTransition).call_at(s3::fn::velm_world_request_area_number);
        ASSERT_TRUE(run_until(
            [this, area] {
                return this->area() == area && live_object(24) != 0 && live_object(54) != 0 && live_object(65) != 0;
            },
            300));
        // Areas 189 and 237 greet an arrival with a message.
        ASSERT_TRUE(read_on_until_the_use_ends());
    }

    void watched_step(std::uint16_t pressed = 0) {
        if (pressed != 0) {
            press(pressed);
        } else {
            step();
        }
    }
    // The frame build's fade step follows every step, which the world run leaves out: a fade that
    // never ends holds every input back. Then what each kind went through is noted.
    void after_step() override {
        call().call_at(game::section00::fn::velm_fade_step);
        for (std::int32_t slot = s3::kFirstWorldObjectSlot; slot < s3::kPoolSlots; ++slot) {
            const velm_object_record record{mem, s3::object_record_address(slot)};
            if (record.state == velm_object_record::kFree || record.work == 0) {
                continue;
            }
            const s3::velm_object_work work{mem, record.work};
            states[work.kind].insert(record.state);
            std::vector<std::uint32_t> words;
            for (std::uint32_t n = 0; n < s3::velm_object_work::kCounters; ++n) {
                words.push_back(static_cast<std::uint16_t>(work.counter[n].get()));
            }
            for (std::uint32_t n = 0; n < s3::velm_object_work::kValues; ++n) {
                words.push_back(work.value[n]);
            }
            const auto last = work_words.find(record.address());
            if (last != work_words.end() && last->second != words) {
                worked.insert(work.kind);
            }
            work_words[record.address()] = words;
            if (work.kind == kStepperKind) {
                std::vector<float>& xs = stepper_xs[record.address()];
                if (xs.empty() || std::bit_cast<std::uint32_t>(xs.back()) !=
                                      std::bit_cast<std::uint32_t>(static_cast<float>(record.x))) {
                    xs.push_back(static_cast<float>(record.x));
                }
            }
        }
    }
    bool run_until(const std::function<bool()>& done, int limit) {
        for (int t = 0; t < limit; ++t) {
            if (done()) {
                return true;
            }
            watched_step();
        }
        return done();
    }
    // `buttons` pressed every few ticks until `done`.
    bool press_until(std::uint16_t buttons, const std::function<bool()>& done, int presses = 20) {
        for (int p = 0; p < presses; ++p) {
            if (done()) {
                return true;
            }
            watched_step(buttons);
            for (int t = 0; t < 3 && !done(); ++t) {
                watched_step();
            }
        }
        return done();
    }

    std::int32_t world_mode() const { return mem.s32(s3::velm_world_globals::kWorldMode); }
    bool message_pending() const { return mem.u8(s3::velm_world_globals::kMessagePending) != 0; }
    bool ready_to_play() const {
        namespace fade = game::section00::fade;
        return world_mode() == kPlayScreen && player_state() == s3::player_state::kStanding && !message_pending() &&
               mem.s8(fade::kMode) == fade::kCleared;
    }
    std::int32_t state_of(std::int16_t kind) const { return velm_object_record{mem, live_object(kind)}.state; }
    // The live object of `kind` whose home lies at (`home_x`, `home_z`), 0 while there is none.
    std::uint32_t live_object_from(std::int16_t kind, std::int16_t home_x, std::int16_t home_z) const {
        for (std::int32_t slot = s3::kFirstWorldObjectSlot; slot < s3::kPoolSlots; ++slot) {
            const velm_object_record record{mem, s3::object_record_address(slot)};
            if (record.state != velm_object_record::kFree && record.work != 0 &&
                s3::velm_object_work{mem, record.work}.kind == kind &&
                s3::velm_object_work{mem, record.work}.home_x == home_x &&
                s3::velm_object_work{mem, record.work}.home_z == home_z) {
                return record.address();
            }
        }
        return 0;
    }
    std::int32_t count_of(std::int32_t n) const { return velm_game_state{mem}.item_count(n); }
    std::int32_t use_kind() const { return s3::velm_item_use{mem}.kind; }

    // START opens the selector on the item screen, A the screen; the stick takes the cursor to the
    // cell of the game's grid that holds `n`, A opens its menu and A uses it: the use begins.
    void use_item(std::int32_t n) {
        ASSERT_TRUE(run_until([this] { return ready_to_play(); }, 300)) << "never ready to play";
        ASSERT_TRUE(press_until(kButtonStart, [this] { return mem.s8(s3::velm_screen_frame::kSelectorOpen) != 0; }));
        ASSERT_EQ(mem.s8(s3::velm_selector::kCursor), 0) << "the selector opens on the item screen";
        ASSERT_TRUE(press_until(kButtonA, [this] { return world_mode() == kItemScreen; }));
        std::int32_t at = -1;
        for (std::int32_t g = 0; g < item::kPages * item::kCells; ++g) {
            if (mem.u8(item::kGridItems + static_cast<std::uint32_t>(g)) == n) {
                at = g;
            }
        }
        ASSERT_GE(at, 0) << "item " << n << " has a cell";
        const std::int8_t page = static_cast<std::int8_t>(at / item::kCells);
        const std::int8_t cell = static_cast<std::int8_t>(at % item::kCells);
        ASSERT_TRUE(move_item_cursor(page, cell))
            << "at page " << static_cast<int>(mem.s8(item::kPage)) << " cell " << static_cast<int>(mem.s8(item::kCell));
        ASSERT_TRUE(press_until(kButtonA, [this] { return mem.s8(item::kPageState) == item::kActions; }));
        ASSERT_TRUE(press_until(kButtonA, [this, n] { return use_kind() == n; })) << "item " << n << " never used";
    }

    // Until the screen has closed and the message of the use's scene (or of a talk) shows.
    bool message_shows() {
        return run_until([this] { return world_mode() == kPlayScreen && message_pending(); }, 120);
    }
    // Closes each message that shows with A, until the use in progress ends and the world is back
    // in play. A reaches the player only while a message shows.
    bool read_on_until_the_use_ends() {
        for (int t = 0; t < 600; ++t) {
            if (use_kind() == s3::kNoItemInUse && ready_to_play()) {
                return true;
            }
            if (message_pending() && t % 4 == 0) {
                watched_step(kButtonA);
            } else {
                watched_step();
            }
        }
        return false;
    }

    bool touches(std::uint32_t record) const {
        const std::int16_t contact = s3::velm_object_work{mem, s3::player_record(mem).work}.contact_slot;
        return contact >= 0 && s3::object_record_address(contact) == record;
    }
    // The player walks through the talker of `kind` until it touches it, lets the stick go and
    // presses B.
    void examine(std::int16_t kind) { examine_at(live_object(kind), kind); }
    void examine_at(std::uint32_t talker, std::int16_t kind) {
        ASSERT_NE(talker, 0u);
        const velm_object_record record{mem, talker};
        const bool reached = walk_through(
            talker, [&] { return touches(talker); }, 200);
        ASSERT_TRUE(reached) << "the player never reached kind " << kind << ": player at " << s3::player_record(mem).x
                             << ", " << s3::player_record(mem).z << ", kind " << kind << " at " << record.x << ", "
                             << record.z;
        watched_step(kButtonB);
    }

    // A file of the fourth chapter in area 240: kind 24's talk sets flag 75, and item 33 near kind
    // 28 takes flag 77 and hands it the scene it announces.
    void announce_in_the_fourth_chapter() {
        start(image.bytes(), kFromScreen,
              [this] {
                  call().arg(kChapterFour).call_at(game::section01::fn::velm_game_state_init);
                  velm_game_state{mem}.current_area_number = kStanderArea;
              },
              {&velm_section44_definition()});
        ASSERT_TRUE(run_to_world(50));
        ASSERT_TRUE(run_until([this] { return ready_to_play() && live_object(24) != 0 && live_object(28) != 0; }, 300));
        ASSERT_TRUE(flag_set(123));
        EXPECT_EQ(velm_object_record(mem, live_object_from(24, kLineHome[0], kLineHome[1])).state, 4)
            << "kind 24 stands in area 240";
        EXPECT_FALSE(flag_set(75));

        examine_at(live_object_from(24, kLineHome[0], kLineHome[1]), 24);
        EXPECT_TRUE(message_shows());
        EXPECT_TRUE(read_on_until_the_use_ends());
        EXPECT_TRUE(flag_set(75)) << "kind 24's talk after flag 123";
        EXPECT_TRUE(states[24].contains(3));

        use_item(33);
        EXPECT_TRUE(flag_set(77)) << "the check takes flag 77";
        EXPECT_TRUE(message_shows()) << "kind 28's announcement";
        EXPECT_EQ(state_of(28), 2);
        EXPECT_TRUE(read_on_until_the_use_ends());
        EXPECT_EQ(state_of(28), game::section44::kStateStand);
        EXPECT_TRUE(worked.contains(28));
    }

    // The game's own area request to `area`, until the player stands there with an object of
    // `kind` about, its arrival's message read.
    void go_to(std::int16_t area, std::int16_t kind) {
        call().arg(area).arg(kTransition).call_at(s3::fn::velm_world_request_area_number);
        ASSERT_TRUE(run_until([this] { return !ready_to_play(); }, 60)) << "no change to area " << area;
        ASSERT_TRUE(run_until([this, area, kind] { return this->area() == area && live_object(kind) != 0; }, 300))
            << "never in area " << area << " with kind " << kind;
        ASSERT_TRUE(read_on_until_the_use_ends()) << "area " << area;
    }

    test_support::GameImage image{{}};
    std::map<std::int16_t, std::set<std::int32_t>> states;
    std::map<std::uint32_t, std::vector<std::uint32_t>> work_words;
    // Each kind 65's x as each tick left it, where it moved.
    std::map<std::uint32_t, std::vector<float>> stepper_xs;
    std::set<std::int16_t> worked;
};

TEST_F(Section44StoryTest, ItemsHandTheStepperAndTheWalkerTheirScenes) {
    start_in_the_story_area();
    ASSERT_EQ(count_of(27), 1) << "a new file holds the items from 18 on";
    ASSERT_EQ(count_of(16), 1) << "the cartridge's defaults give a new file item 16";
    ASSERT_EQ(count_of(13), 1) << "the cartridge's defaults give a new file item 13";
    EXPECT_FALSE(flag_set(41));

    // Item 27 near kind 65 in area 190: the check sets the area's flag 41 and the run hands every
    // kind 65 the scene; each turns aside, walks 20 steps of 5 units, turns back and reports, the
    // one of spawn value 1 after its frozen message.
    use_item(27);
    EXPECT_TRUE(flag_set(41));
    EXPECT_TRUE(message_shows()) << "the message of the stepper of spawn value 1";
    EXPECT_TRUE(read_on_until_the_use_ends());
    for (const Stepper& aside : kSteppers) {
        SCOPED_TRACE(aside.home_z);
        const velm_object_record stepper{mem, live_object_from(65, kStepperHomeX, aside.home_z)};
        EXPECT_TRUE(run_until([&] { return stepper.state == game::section44::kStateStand; }, 200));
        // From its home, 20 steps, each on the aside's side of the last: the step's length is its
        // heading's sine at the console's rounding, which the made-again place below does not
        // depend on.
        const std::vector<float>& xs = stepper_xs[stepper.address()];
        ASSERT_FALSE(xs.empty());
        EXPECT_EQ(xs.front(), static_cast<float>(kStepperHomeX));
        EXPECT_EQ(xs.size(), 21u) << "steps taken";
        for (std::size_t n = 1; n < xs.size(); ++n) {
            EXPECT_EQ(xs[n] < xs[n - 1], aside.aside < 0.0f) << "step " << n << " to " << xs[n];
        }
        EXPECT_EQ(s3::velm_object_work(mem, stepper.work).heading, 0.0f) << "it turned back to its facing";
    }
    EXPECT_TRUE(states[65].contains(game::section44::kStateScene));
    EXPECT_EQ(count_of(27), 1) << "item 27 is not used up";

    // Item 16 near kind 24: it announces the scene in its talk (flag 79) and reports at the end.
    use_item(16);
    EXPECT_TRUE(message_shows()) << "kind 24's announcement";
    EXPECT_TRUE(flag_set(79));
    EXPECT_TRUE(read_on_until_the_use_ends());
    EXPECT_TRUE(states[24].contains(3)) << "the announcement is a talk";
    EXPECT_EQ(count_of(16), 0);

    // Item 13 near kind 24: its reward message, then flag 81 and the standing state.
    use_item(13);
    EXPECT_TRUE(message_shows()) << "kind 24's reward";
    const velm_object_record walker{mem, live_object_from(24, kSideHome[0], kSideHome[1])};
    EXPECT_EQ(walker.state, game::section44::kStateSecondScene);
    EXPECT_FALSE(flag_set(81)) << "the reward waits for its message";
    EXPECT_TRUE(read_on_until_the_use_ends());
    EXPECT_TRUE(flag_set(81));
    EXPECT_EQ(walker.state, 4);
    EXPECT_EQ(count_of(13), 0);
    EXPECT_TRUE(worked.contains(24));
    EXPECT_TRUE(worked.contains(65));

    // Each kind 65 is made at its spawn point in area 192, where its scene has no flag, and back in
    // area 190 with flag 41 set where its scene left it: 100 to its side of its spawn point.
    go_to(kPacingArea, kStepperKind);
    for (const Stepper& aside : kSteppers) {
        EXPECT_EQ(velm_object_record(mem, live_object_from(65, kStepperHomeX, aside.home_z)).x, kStepperHomeX);
    }
    go_to(kStoryArea, kStepperKind);
    for (const Stepper& aside : kSteppers) {
        const velm_object_record stood_aside{mem, live_object_from(65, kStepperHomeX, aside.home_z)};
        EXPECT_EQ(stood_aside.x, kStepperHomeX + aside.aside);
        EXPECT_EQ(stood_aside.state, game::section44::kStateStand);
    }
}

// Model node `id` of the tree under `node`, 0 where it has none.
std::uint32_t find_node(GuestMemory mem, std::uint32_t node, std::int32_t id, int depth = 0) {
    const game::section00::velm_model_node n{mem, node};
    if (n.id == id) {
        return node;
    }
    for (std::int32_t c = 0; c < n.child_count && depth < 4; ++c) {
        if (const std::uint32_t found =
                find_node(mem, mem.u32(n.children + 4u * static_cast<std::uint32_t>(c)), id, depth + 1)) {
            return found;
        }
    }
    return 0;
}

TEST_F(Section44StoryTest, TalkersOnTheirModelsAndTheCallOutAfterFlag42) {
    start_in_the_story_area();
    const std::vector<std::uint8_t> model_item = image.item_bytes(0, test_support::GameImage::kNodeTreeModelItem);
    for (const std::int16_t kind : {54, 55}) {
        const velm_object_record talker{mem, live_object(kind)};
        const game::section00::velm_model_instance body{mem, talker.part_handle(0)};
        const std::uint32_t second = talker.part_handle(1);
        std::vector<std::uint8_t> loaded;
        for (std::uint32_t b = 0; b < model_item.size(); ++b) {
            loaded.push_back(mem.u8(body.model_data + b));
        }
        EXPECT_EQ(loaded, model_item) << "kind " << kind << "'s body model is the image's own bytes";
        const std::uint32_t node2 = find_node(mem, body.root, 2);
        const std::uint32_t node3 = find_node(mem, body.root, 3);
        const std::uint32_t node4 = find_node(mem, body.root, 4);
        ASSERT_NE(node2 * node3 * node4, 0u) << "kind " << kind;
        EXPECT_EQ(game::section00::velm_model_node(mem, node2).follow_model, second) << "kind " << kind;
        EXPECT_NE(second, 0u);
        EXPECT_EQ(game::section00::velm_model_node(mem, node3).hidden, 1) << "kind " << kind;
        EXPECT_EQ(game::section00::velm_model_node(mem, node4).hidden, 1) << "kind " << kind;
        EXPECT_EQ(game::section00::velm_model_node(mem, find_node(mem, body.root, 1)).hidden, 0) << "kind " << kind;
    }

    // Kind 52's talk sets flag 42; item 46 near kind 27 then hands it its scene: 50 ticks on it
    // calls out with a frozen message, sets flag 43 and talks; its talk's end reports.
    examine(52);
    EXPECT_TRUE(message_shows());
    EXPECT_TRUE(read_on_until_the_use_ends());
    EXPECT_TRUE(flag_set(42));
    EXPECT_FALSE(flag_set(43));
    use_item(46);
    EXPECT_TRUE(message_shows()) << "kind 27 never called out";
    EXPECT_TRUE(states[27].contains(game::section44::kStateScene));
    EXPECT_EQ(state_of(27), 2);
    EXPECT_TRUE(flag_set(43));
    EXPECT_TRUE(read_on_until_the_use_ends());
    EXPECT_EQ(state_of(27), game::section44::kStateStand);

    // Kind 55 gives the common reply; kinds 54, 49 and 50 have nothing to say outside their own
    // areas and only turn.
    examine(55);
    EXPECT_TRUE(message_shows());
    EXPECT_TRUE(read_on_until_the_use_ends());
    for (const std::int16_t kind : {54, 49, 50}) {
        examine(kind);
        EXPECT_FALSE(message_shows()) << "kind " << kind;
        EXPECT_TRUE(run_until([this, kind] { return state_of(kind) == game::section44::kStateStand; }, 200));
    }
    for (const std::int16_t kind : {27, 52, 54, 55, 49, 50}) {
        EXPECT_TRUE(states[kind].contains(2)) << "kind " << kind << " talked";
        EXPECT_TRUE(worked.contains(kind)) << "kind " << kind;
    }
    EXPECT_TRUE(states[27].contains(game::section44::kStateScene));
}

// A file of the fourth chapter, as the game state's set-up gives it (flag 123 among the earlier
// chapters' flags, the selector's flag 3 too, and a part set on), in area 240: kind 24 stands
// there, and its talk sets flag 75; item 33 near kind 28 then takes flag 77 and hands it the
// scene it announces in a talk, whose end reports.
TEST_F(Section44StoryTest, AfterKind24sTalkOfTheFourthChapterKind28Announces) { announce_in_the_fourth_chapter(); }

// Kind 28's giving waits on flags 84, 93 and 44 and item 17, which a fourth chapter's file gathers
// through a chain of areas after the announcement in area 240 (flag 77): in area 253 kind 26's
// first talk sets flag 91 and sends the player to area 373; back in 253 its talk sets flag 92, which
// brings it to area 193, where its talk gives item 17 and sets flags 47 and 44; the pickups of
// areas 250 and 251 set flags 84 and 93 and give item 17 twice more. Item 17 near kind 28 then
// starts its giving, whose end sets flag 78, reports, and gives item 15; the use takes three of
// item 17.
TEST_F(Section44StoryTest, TheChainOfAreasLeadsKind28ToItsGiving) {
    constexpr std::int16_t kPickupKind = 123;
    announce_in_the_fourth_chapter();
    ASSERT_FALSE(HasFatalFailure());
    const std::int32_t held_15 = count_of(15);
    ASSERT_EQ(count_of(17), 0);

    go_to(253, 26);
    examine(26);
    ASSERT_TRUE(message_shows()) << "kind 26's frozen message";
    EXPECT_FALSE(flag_set(91));
    ASSERT_TRUE(read_on_until_the_use_ends());
    ASSERT_TRUE(run_until([this] { return area() == 373 && ready_to_play(); }, 300)) << "kind 26's scene";
    EXPECT_TRUE(flag_set(91));

    go_to(253, 26);
    examine(26);
    ASSERT_TRUE(message_shows());
    ASSERT_TRUE(read_on_until_the_use_ends());
    EXPECT_TRUE(flag_set(92)) << "kind 26's talk once flag 77 is set";

    go_to(193, 26);
    examine(26);
    ASSERT_TRUE(message_shows());
    ASSERT_TRUE(read_on_until_the_use_ends());
    EXPECT_TRUE(run_until([this] { return state_of(26) == game::section44::kStateStand; }, 200));
    EXPECT_TRUE(flag_set(47));
    EXPECT_TRUE(flag_set(44));
    EXPECT_EQ(count_of(17), 1) << "kind 26's gift";

    for (const auto& [area, flag] : {std::pair<std::int16_t, std::uint32_t>{250, 84}, {251, 93}}) {
        SCOPED_TRACE(area);
        go_to(area, kPickupKind);
        EXPECT_FALSE(flag_set(flag));
        ASSERT_TRUE(walk_through(
            live_object(kPickupKind), [this, flag] { return flag_set(flag); }, 200));
    }
    EXPECT_EQ(count_of(17), 3);
    EXPECT_FALSE(flag_set(78));

    use_item(17);
    ASSERT_TRUE(message_shows()) << "kind 28's giving";
    EXPECT_EQ(state_of(28), game::section44::kStateSecondScene);
    EXPECT_FALSE(flag_set(78)) << "the giving ends with its talk";
    ASSERT_TRUE(read_on_until_the_use_ends());
    EXPECT_TRUE(flag_set(78));
    EXPECT_EQ(count_of(15), held_15 + 1);
    EXPECT_EQ(count_of(17), 0);
    EXPECT_EQ(state_of(28), game::section44::kStateStand);
}

// A standing talker with nothing to say outside its own area talks there: the player walks up the
// line of talkers, examines it and a message shows; kind 54's first talk sets flag 46.
struct OwnAreaCase {
    const char* name;
    std::int16_t area;
    std::int16_t kind;
    std::uint32_t flag;  // 0: none
};
const OwnAreaCase kOwnAreaCases[] = {
    {"Kind49InArea189", 189, 49, 0},
    {"Kind54InArea194", 194, 54, 46},
    {"Kind50InArea237", 237, 50, 0},
};

class Section44OwnAreaTest : public Section44StoryTest, public ::testing::WithParamInterface<OwnAreaCase> {};

TEST_P(Section44OwnAreaTest, TheTalkerWithNothingToSayElsewhereTalksInItsOwnArea) {
    const OwnAreaCase& c = GetParam();
    start_in_the_story_area(c.area);
    if (c.flag != 0) {
        EXPECT_FALSE(flag_set(c.flag));
    }
    examine(c.kind);
    EXPECT_TRUE(message_shows());
    EXPECT_TRUE(read_on_until_the_use_ends());
    if (c.flag != 0) {
        EXPECT_TRUE(flag_set(c.flag));
    }
    EXPECT_TRUE(states[c.kind].contains(2));
    EXPECT_TRUE(worked.contains(c.kind));
    EXPECT_TRUE(run_until([&] { return state_of(c.kind) == game::section44::kStateStand; }, 200));
}

INSTANTIATE_TEST_SUITE_P(Areas, Section44OwnAreaTest, ::testing::ValuesIn(kOwnAreaCases),
                         [](const auto& info) { return std::string(info.param.name); });

// In area 192 kind 25 is made pacing: it walks 100 along +x from home, is placed a unit short of
// the end, rests and paces back.
TEST_F(Section44StoryTest, TheGiverPacesInArea192) {
    start_in_the_story_area(kPacingArea);
    const velm_object_record giver{mem, live_object(25)};
    ASSERT_NE(giver.address(), 0u);
    const float home_x = static_cast<float>(s3::velm_object_work{mem, giver.work}.home_x);
    EXPECT_TRUE(run_until([&] { return giver.state == game::section44::kStateScene; }, 100)) << "it never rested";
    EXPECT_EQ(giver.x, home_x + 99.0f);
    EXPECT_TRUE(run_until([&] { return giver.state == 101; }, 200)) << "it never paced again";
    EXPECT_TRUE(states[25].contains(101));
    EXPECT_TRUE(worked.contains(25));
    EXPECT_EQ(state_of(65), game::section44::kStateStand) << "kind 65 stands outside its areas' scenes";
}

// Whether the message window reads the text the image put at `text` for one of section 44's
// replies (16 bytes each).
bool window_reads(GuestMemory mem, std::uint32_t text) {
    const std::uint32_t at = game::section01::velm_message_window{mem, game::section01::kMessageWindow}.text;
    return at >= text && at < text + 16;
}

// In area 161 kind 25 stands, and the player's first talk with it gives its first reply and sets
// flag 26; the next talk gives the reply for a player it has met.
TEST_F(Section44StoryTest, TheGiverTalksInArea161) {
    constexpr std::uint32_t kFirstReplyText = 0x80236410;
    constexpr std::uint32_t kAgainReplyText = 0x80236420;
    start_in_the_story_area(kGiverArea);
    ASSERT_EQ(state_of(25), game::section44::kStateStand) << "it stands in area 161";
    EXPECT_FALSE(flag_set(26));
    for (const std::uint32_t reply : {kFirstReplyText, kAgainReplyText}) {
        SCOPED_TRACE(reply);
        examine(25);
        ASSERT_TRUE(message_shows());
        EXPECT_TRUE(window_reads(mem, reply));
        EXPECT_EQ(state_of(25), 2) << "it talks";
        EXPECT_TRUE(flag_set(26));
        EXPECT_TRUE(read_on_until_the_use_ends());
        EXPECT_TRUE(run_until([this] { return state_of(25) == game::section44::kStateStand; }, 200));
    }
    EXPECT_TRUE(worked.contains(25));
}

}  // namespace section44_world_story_test
