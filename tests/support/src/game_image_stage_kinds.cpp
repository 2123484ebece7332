// What the kinds of the image's stages with near spawn points read: for each of their overlays,
// the descriptor of every kind it holds in section 3's kind table (its routines, its hit points,
// the overlay's code, and for a talker its examined mark), and in the overlay's own data the
// kinds' description lists, sprite scripts, jump tables, messages and the constants their motion
// needs. Every list names the same empty model and animations of distinct lengths, so that a kind
// that waits for an animation's end gets it.
#include "test_support/game_image.h"

#include "test_support/image_bytes.h"

#include "game/section00/math.h"
#include "game/section00/sprite_anims.h"
#include "game/section01/message_window.h"
#include "game/section01/text_drawing.h"
#include "game/section03/effect_creators.h"
#include "game/section03/effect_routines.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_pool.h"
#include "game/section04/addresses.h"
#include "game/section04/hover_charger.h"
#include "game/section04/kind_table.h"
#include "game/section05/addresses.h"
#include "game/section05/kind_table.h"
#include "game/section05/walkers.h"
#include "game/section06/addresses.h"
#include "game/section06/kind_table.h"
#include "game/section06/plate_and_lift.h"
#include "game/section07/addresses.h"
#include "game/section07/chaser.h"
#include "game/section07/first_creature.h"
#include "game/section07/flying_shooter.h"
#include "game/section07/hanging_child.h"
#include "game/section07/kind_table.h"
#include "game/section07/path_runner.h"
#include "game/section08/addresses.h"
#include "game/section08/kind_table.h"
#include "game/section08/linked_pair.h"
#include "game/section08/simple_characters.h"
#include "game/section08/townsfolk.h"
#include "game/section09/addresses.h"
#include "game/section09/examinable.h"
#include "game/section09/kind_table.h"
#include "game/section09/scenery.h"
#include "game/section09/town_exit.h"
#include "game/section10/addresses.h"
#include "game/section10/cave_shots.h"
#include "game/section10/charging_shooter.h"
#include "game/section10/kind_table.h"
#include "game/section10/sliding_shooter.h"
#include "game/section11/addresses.h"
#include "game/section11/diving_flier.h"
#include "game/section11/kind_table.h"
#include "game/section12/addresses.h"
#include "game/section12/kind_table.h"
#include "game/section12/plates_and_risers.h"
#include "game/section13/addresses.h"
#include "game/section13/kind_table.h"
#include "game/section14/addresses.h"
#include "game/section14/column.h"
#include "game/section14/kind_table.h"
#include "game/section14/shuttle.h"
#include "game/section15/addresses.h"
#include "game/section15/kind_table.h"
#include "game/section15/launching_charger.h"
#include "game/section15/riding_shot.h"
#include "game/section15/wandering_flier.h"
#include "game/section16/addresses.h"
#include "game/section16/hovering_creatures.h"
#include "game/section16/kind_table.h"
#include "game/section17/addresses.h"
#include "game/section17/kind_table.h"
#include "game/section17/lift_and_block.h"
#include "game/section18/addresses.h"
#include "game/section18/event_talkers.h"
#include "game/section18/figures_and_flyers.h"
#include "game/section18/jumping_and_hidden.h"
#include "game/section18/kind_table.h"
#include "game/section18/standing_talkers.h"
#include "game/section18/table_talkers.h"
#include "game/section18/walking_talkers.h"
#include "game/section19/addresses.h"
#include "game/section19/flag_objects.h"
#include "game/section19/kind_table.h"
#include "game/section30/addresses.h"
#include "game/section30/group_leader.h"
#include "game/section30/kind_table.h"
#include "game/section31/addresses.h"
#include "game/section31/biters.h"
#include "game/section31/kind_table.h"
#include "game/section31/shared_routines.h"
#include "game/section32/addresses.h"
#include "game/section32/kind_table.h"
#include "game/section32/shared_routines.h"
#include "game/section33/addresses.h"
#include "game/section33/creature.h"
#include "game/section33/kind_table.h"
#include "game/section34/addresses.h"
#include "game/section34/cast.h"
#include "game/section34/companions.h"
#include "game/section34/creature.h"
#include "game/section34/kind_table.h"
#include "game/section34/subordinates.h"
#include "game/section35/addresses.h"
#include "game/section35/creature.h"
#include "game/section35/creature_leaps.h"
#include "game/section35/kind_table.h"
#include "game/section35/risers_and_markers.h"
#include "game/section36/addresses.h"
#include "game/section36/creature.h"
#include "game/section36/kind_table.h"
#include "game/section37/addresses.h"
#include "game/section37/alternate_body_state.h"
#include "game/section37/back_parts.h"
#include "game/section37/creature.h"
#include "game/section37/decoy_sweep.h"
#include "game/section37/defeat_effect.h"
#include "game/section37/kind_table.h"
#include "game/section37/rider.h"
#include "game/section38/addresses.h"
#include "game/section38/cast.h"
#include "game/section38/companions.h"
#include "game/section38/creature.h"
#include "game/section38/kind_table.h"
#include "game/section38/satellites.h"
#include "game/section38/subordinates.h"
#include "game/section39/addresses.h"
#include "game/section39/creature.h"
#include "game/section39/kind_table.h"
#include "game/section40/addresses.h"
#include "game/section40/kind_table.h"
#include "game/section41/addresses.h"
#include "game/section41/kind_table.h"
#include "game/section42/addresses.h"
#include "game/section42/kind_table.h"
#include "game/section43/addresses.h"
#include "game/section43/kind_table.h"
#include "game/section44/addresses.h"
#include "game/section44/circle_pacers.h"
#include "game/section44/kind_table.h"
#include "game/section44/standing_characters.h"
#include "game/section44/standing_talkers.h"
#include "game/section44/stepping_aside.h"
#include "game/section44/walking_characters.h"
#include "game/section45/addresses.h"
#include "game/section45/animated_doors.h"
#include "game/section45/kind_table.h"
#include "game/section45/sliding_doors.h"
#include "game/section46/addresses.h"
#include "game/section46/kind_table.h"
#include "game/section46/switch_and_swingers.h"
#include "game/section47/addresses.h"
#include "game/section47/kind_table.h"
#include "game/section47/sequence.h"
#include "game/section47/timed_mechanisms.h"
#include "game/section48/addresses.h"
#include "game/section48/bobbing_objects.h"
#include "game/section48/breakable_and_movers.h"
#include "game/section48/kind_table.h"
#include "game/stage_overlays/character_talk.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <iterator>
#include <map>
#include <numbers>
#include <span>
#include <stdexcept>

namespace test_support {

namespace {
// Named after the file: the library compiles in batches, and each file gives its own names.
namespace game_image_stage_kinds {

using namespace image_bytes;

// The kinds' empty model in table 0, and the model of five nodes (a root and four children) for
// the kinds that hang a second model from node 2 of their first and flag its nodes 3 and 4.
constexpr std::uint32_t kKindModelItem = 3115;
constexpr std::uint32_t kKindNodeTreeModelItem = GameImage::kNodeTreeModelItem;

// A description list of an overlay's data, the kind it makes, the animation slots it names,
// whether it names the sprite image (a list the game keeps short has no room for it), its model
// slots and the slots of its own hit shapes (a kind that switches between them as it opens a
// mouth or a door needs one for each), and the model its slots name.
struct KindList {
    std::uint32_t list;
    std::int16_t kind;
    std::uint16_t animations;
    bool sprite_image = true;
    std::uint16_t models = 1;
    std::uint16_t hit_shapes = 0;
    std::uint32_t model = kKindModelItem;
};

struct JumpTable {
    std::uint32_t table;
    std::uint32_t entries;
};

struct Constant {
    std::uint32_t address;
    double value;
};

// A message of one page in the overlay's data: its page list and the page's text; for one that a
// message table names, the table entry's address.
struct Message {
    std::uint32_t pages;
    std::uint32_t text;
    std::uint32_t table_entry = 0;
};

// One overlay's part of the image: where it lies, its kinds' routines and its data. The kinds'
// descriptors name the overlay by the code its stage gives it; those the player talks to are
// marked examined.
struct StageKindData {
    std::uint32_t rom;
    std::uint32_t ram;
    std::uint32_t size;
    std::span<const game::ObjectKindRoutines> kinds;
    std::span<const KindList> lists;
    std::span<const std::uint32_t> sprite_scripts;
    std::span<const JumpTable> jump_tables;
    std::span<const Constant> constants;
    std::span<const std::int16_t> examined = {};
    std::span<const Message> messages = {};
    // Kinds left without hit points, which the player passes through: their lists have no room
    // for the hit shapes their routines switch between.
    std::span<const std::int16_t> intangible = {};
};

constexpr double kDegree = std::numbers::pi / 180.0;

#define VELM_STAGE_KIND_ROUTINES(kind, spawn, per_frame, contact) {kind, spawn, per_frame, contact},

// A kind's row of its overlay's kind table. Overlays that share a kind number with another
// overlay's code (section 46 runs section 9's first routines under section 9's kinds) give only
// the rows of the kinds their stage runs, so that the other's descriptors stay as its stage needs.
template <std::size_t N>
constexpr game::ObjectKindRoutines kind_row(const game::ObjectKindRoutines (&table)[N], std::int16_t kind) {
    for (const game::ObjectKindRoutines& row : table) {
        if (row.kind == kind) {
            return row;
        }
    }
    throw std::out_of_range("no such kind in the overlay's table");
}

// The kind the world's plate child and sinking effect lists make, section 47's pulse group and
// section 18's figures' companions: it does nothing, and is born without hit points. A kind number
// no overlay's table names.
constexpr std::int16_t kQuietKind = 589;
// The kind of the world's effect B (the burst section 36's minions leave): it plays its first
// animation and is released at its end. Another kind number no overlay's table names.
constexpr std::int16_t kEffectKind = 591;

namespace s7 {
using namespace game::section07;
constexpr game::ObjectKindRoutines kKinds[] = {VELM_SECTION07_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
constexpr KindList kLists[] = {{kKind359List, 359, 6},        {kHangingChildList, 361, 6}, {kKind360List, 360, 6},
                               {kKind360RemainsList, 311, 6}, {kKind362List, 362, 6},      {kKind362ShotList, 363, 1}};
constexpr std::uint32_t kScripts[] = {kSlot2Script,
                                      kSlot3Script,
                                      kSlot4Script,
                                      kSlot2TurnScript,
                                      kSlot3TurnScript,
                                      kSlot4TurnScript,
                                      kKind359Slot5Scripts,
                                      kKind359Slot5Scripts + 12,
                                      kKind359Slot5Scripts + 24,
                                      kKind359Slot5Scripts + 36,
                                      kKind360WaitScripts[0],
                                      kKind360WaitScripts[1],
                                      kKind360WaitScripts[2],
                                      kKind360WaitScripts[3],
                                      kKind311Slot2Script,
                                      kKind311Slot3Script,
                                      kKind362ChaseScript,
                                      kKind362WanderScript};
constexpr JumpTable kJumps[] = {{kKind359PathJumps, 6}};
constexpr Constant kConstants[] = {
    {kKind359RiseSlowing, 0.5},      {kKind359SineFactor, kDegree}, {kKind359TurnShare, 0.5},
    {kKind359RiseAgainSlowing, 0.5}, {kKind360RiseSlowing, 0.5},    {kKind361Shrink, 0.05},
    {kKind361LastScale, 0.1},        {kKind311Shrink, 0.05},        {kKind362NearWeight, 0.5}};
const StageKindData kData{kRomAddress, kRamAddress, kSize, kKinds, kLists, kScripts, kJumps, kConstants};
}  // namespace s7

namespace s8 {
using namespace game::section08;
constexpr game::ObjectKindRoutines kKinds[] = {VELM_SECTION08_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
// The standing talker (kind 7) and the companion its spawn makes, of kind 19; its message's text
// in a stretch of the overlay's data past its tables. The walking townsfolk (kinds 13 to 17 and
// 20 to 22) walk their stretch in their first look and wait at its ends. Kind 18 in its first
// look stands with its companion of kind 19, whose list has room for the four animations kind 18
// asks it for (standing, greeting, talking, turning back) and no sprite image; examined, it gives
// its first message. The guide (kind 9) shows its face.
constexpr KindList kLists[] = {
    {kKind7List, 7, 6},        {kKind7CompanionList, 19, 6}, {kTownsfolk13List, 13, 6},
    {kTownsfolk14List, 14, 6}, {kTownsfolk15List, 15, 6},    {kTownsfolk16List, 16, 6},
    {kTownsfolk17List, 17, 6}, {kTownsfolk20List, 20, 6},    {kTownsfolk21List, 21, 6},
    {kTownsfolk22List, 22, 6}, {kKind18List, 18, 6},         {kKind18CompanionList, 19, 4, false},
    {kKind9List, 9, 6}};
constexpr std::uint32_t kScripts[] = {kKind7RestingFace,
                                      kKind7TalkingFace,
                                      kTownsfolk13WalkingFace,
                                      kTownsfolk14WalkingFace,
                                      kTownsfolk15WalkingFace,
                                      kTownsfolk16WalkingFace,
                                      kTownsfolk17WalkingFace,
                                      kTownsfolk20WalkingFace,
                                      kTownsfolk21WalkingFace,
                                      kTownsfolk22WalkingFace,
                                      kKind18StandingFaces,
                                      kKind18TalkingFaces,
                                      kKind9Face};
constexpr std::int16_t kExamined[] = {7, 18, 9};
constexpr Message kMessages[] = {{kKind7Message, 0x80233F00}, {kKind18Message, 0x80233F20}};
const StageKindData kData{kRomAddress, kRamAddress, kSize, kKinds, kLists, kScripts, {}, {}, kExamined, kMessages};
}  // namespace s8

namespace s9 {
using namespace game::section09;
// The examinable object, whose kind number only its descriptor gives, made by the spawn that starts
// its animation 0; examined, it shows the first character's message or the others', whose texts
// lie past the overlay's lists.
// Kind 587, which the town has once event flag 1 is set, plays its animation 0 and stands, as do
// the scenery kinds 521 and 541 beside it, whose lists' room holds a model and an animation. Kind
// 590, the way to area 374 in the story's town, slides off when touched once flag 126 is set.
constexpr game::ObjectKindRoutines kTable[] = {VELM_SECTION09_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
constexpr game::ObjectKindRoutines kKinds[] = {
    {GameImage::kExaminableKind, fn::velm_s9_8023D8A8, fn::velm_s9_8023DF3C, fn::velm_s9_8023DD00},
    kind_row(kTable, 587),
    kind_row(kTable, 590),
    kind_row(kTable, 521),
    kind_row(kTable, 541)};
constexpr KindList kLists[] = {{kAnimatedList, GameImage::kExaminableKind, 3},
                               {kKind587List, 587, 1},
                               {kKind590List, 590, 1},
                               {kScenery521List, 521, 1, false},
                               {kScenery541List, 541, 1, false}};
constexpr std::int16_t kExamined[] = {GameImage::kExaminableKind};
constexpr Message kMessages[] = {{kFirstCharacterMessage, 0x8023E2B0}, {kOtherCharacterMessage, 0x8023E2C0}};
const StageKindData kData{kRomAddress, kRamAddress, kSize, kKinds, kLists, {}, {}, {}, kExamined, kMessages};
}  // namespace s9

namespace s18 {
using namespace game::section18;
constexpr game::ObjectKindRoutines kKinds[] = {VELM_SECTION18_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
// The standing talker (kind 29) in its first look: flag 35 clear, it gives the message before it.
// The walkers of kinds 31, 32, 37, 38 and 41 walk their line through home and pause at its end,
// with the face of their first variant. The talkers the road meets on its way on, every story flag
// clear: kind 30 as kind 29; kind 35 before flag 67; kinds 39 and 46 before flag 113, greeting over
// animations 4 to 6, whose last times the turn back; kind 68 shown (its spawn mode past the hidden
// ones), with the sixth entry of its first table; kind 69 before flag 97, kind 70 before flag 100,
// and kind 70's scene, which item 46 starts; in the story's town past flags 97 and 98 (tests/
// section03/world_story_test.cpp), kind 69's leaving and the first entry of kind 68's table after
// flag 98; in the town past flags 112 and 113, kind 46's jump (its list has room for its landing
// animation) and its looks and messages around it. Kinds 36 and 40 run the routines of kinds 35
// and 39 from lists of their own, given here too. The figures of kinds 33, 34, 42 and 43, scenery
// in the event area 351, show their sprite and make their companion from section 3's list. The flyers of kinds 44 and 45 circle their spawn
// points, wide enough to cross the player's way; their lists have room for one animation, and they are intangible (their
// contact routine is empty), so that one that sweeps by does not knock the player off its walk.
constexpr KindList kLists[] = {{kKind29List, 29, 6}, {kKind31List, 31, 6}, {kKind32List, 32, 6},
                               {kKind37List, 37, 6}, {kKind38List, 38, 6}, {kKind41List, 41, 6},
                               {kKind30List, 30, 6}, {kKind35List, 35, 6}, {kKind36List, 36, 6},
                               {kKind39List, 39, 7}, {kKind40List, 40, 7}, {kKind46List, 46, kLandAnimation + 1},
                               {kKind68List, 68, 6}, {kKind69List, 69, 6}, {kKind70List, 70, 6},
                               {kKind44List, 44, 1}, {kKind45List, 45, 1}, {kKind33List, 33, 1},
                               {kKind34List, 34, 1}, {kKind42List, 42, 1}, {kKind43List, 43, 1}};
constexpr std::uint32_t kScripts[] = {
    kStandingIdleSprites,   kStandingTalkSprites,  kGiverIdleSprites,     kTableWalkerIdleSprites,
    kKind41Sprite,          kTableIdleSprites,     kTableTalkSprites,     kGreeterLateIdleSprite,
    kGreeterLateTalkSprite, kJumperLateIdleSprite, kJumperLateTalkSprite, kHiddenShownFace,
    kHiddenSecondSprite,    kKind69Face,           kKind69Sprite,         kKind70Faces,
    kKind70SceneFace,       kKind70Sprite,         kFlyerSprite,          kJumperEarlyIdleSprite,
    kJumperEarlyTalkSprite, kSmallFigureSprite,    kFigureSprite};
constexpr Constant kConstants[] = {{kStandingTurnBackFactor, 0.5}, {kGiverRadians, kDegree},
                                   {kTableWalkerRadians, kDegree}, {kKind41Radians, kDegree},
                                   {kTableTurnBackFactor, 0.5},    {kHiddenTurnBackFactor, 0.5},
                                   {kFlyerRadians, kDegree},       {kJumpRadians, kDegree}};
constexpr std::int16_t kExamined[] = {29, 30, 35, 36, 39, 40, 46, 68, 69, 70};
// Kind 68's sixth message lies past the overlay's tables, with the texts.
constexpr std::uint32_t kHiddenSixthEntry = kHiddenFirstTable + 4 * 5;
constexpr Message kMessages[] = {
    {kBeforeFlagMessage, 0x80235000},  {kBeforeFlag67Message, 0x80235010},           {kKind39Before113, 0x80235020},
    {kKind40Before113, 0x80235030},    {kJumperBefore113Message, 0x80235040},        {kBefore97Message, 0x80235050},
    {kKind70FirstMessage, 0x80235060}, {0x80235070, 0x80235080, kHiddenSixthEntry},  {kSceneMessage, 0x80235090},
    {kLeavingMessage, 0x802350A0},     {0x802350B0, 0x802350C0, kHiddenFlag98Table}, {kJumpOfferMessage, 0x802350D0},
    {kJumperGiftMessage, 0x802350E0}};
constexpr std::int16_t kIntangible[] = {44, 45};
const StageKindData kData{kRomAddress, kRamAddress, kSize,     kKinds,    kLists,     kScripts,
                          {},          kConstants,  kExamined, kMessages, kIntangible};
}  // namespace s18

namespace s44 {
using namespace game::section44;
constexpr game::ObjectKindRoutines kKinds[] = {VELM_SECTION44_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
// The standing talker of kind 47, outside the contact's table, gives the common reply; its talk
// plays animations 1 to 3.
// Kinds 24 and 25 and the circle pacers of kinds 56 to 64 pace out from home and rest at the end;
// the pacers from kind 60 on hang a second model from their first. Kind 24 standing plays
// animations 6 to 9.
// The talkers the road meets on its way on, every story flag clear: kind 52 (spawn value 1) gives
// its message and sets flag 42, after which kind 27 gives its second message before its call-out,
// over animations 4 to 6, whose last times the turn back; kind 28 its first; kinds 51 (the common
// reply before flag 79) and 53 theirs for spawn value 1, the three with a second model. Kinds 26,
// 48 and 65 have nothing to say outside their own areas. Kinds 54 and 55 hang their second model
// from node 2 of their first and flag its nodes 3 and 4: both are the model of five nodes. The
// scenes the items hand over show kind 27's first call-out, kind 24's announcement and reward and
// kind 28's announcement and the step aside of a kind 65 of spawn value 1; kind 24 talks once flag 123 is set, and kinds 49, 50 and 54 in their own
// areas.
constexpr KindList kLists[] = {{kKind47List, 47, 6},
                               {kKind24List, 24, 10},
                               {kGiverList, 25, 6},
                               {kPacerLists[0], 56, 6},
                               {kPacerLists[1], 57, 6},
                               {kPacerLists[2], 58, 6},
                               {kPacerLists[3], 59, 6},
                               {kPacerLists[4], 60, 6, true, 2},
                               {kPacerLists[5], 61, 6, true, 2},
                               {kPacerLists[6], 62, 6, true, 2},
                               {kPacerLists[7], 63, 6, true, 2},
                               {kPacerLists[8], 64, 6, true, 2},
                               {kWalkerList, 26, 6},
                               {kCallerList, 27, 7},
                               {kAnnouncerList, 28, 1},
                               {kKind48List, 48, 4},
                               {kKind49List, 49, 4},
                               {kKind50List, 50, 4},
                               {kKind51List, 51, 4, true, 2},
                               {kKind52List, 52, 4, true, 2},
                               {kKind53List, 53, 4, true, 2},
                               {kKind54List, 54, 4, true, 2, 0, kKindNodeTreeModelItem},
                               {kKind55List, 55, 4, true, 2, 0, kKindNodeTreeModelItem},
                               {kStepperList, 65, 6}};
constexpr std::uint32_t kScripts[] = {kStandingIdleFace,  kStandingTalkFace, kPacerIdleFace,  kWalkerIdleFace,
                                      kWalkerTalkFace,    kCallerIdleFace,   kCallerTalkFace, kAnnouncerIdleFace,
                                      kAnnouncerTalkFace, kStepperIdleFace,  kStepperTalkFace};
constexpr Constant kConstants[] = {{kPacerRadians, kDegree}, {kAnnouncerTurnBackFactor, 0.2}};
constexpr std::int16_t kExamined[] = {24, 47, 26, 27, 28, 48, 49, 50, 51, 52, 53, 54, 55, 65};
constexpr Message kMessages[] = {
    {kStandingCommonReply, 0x80236300},   {kCallerFirstMessage, 0x80236310},    {kCallerFlag42Message, 0x80236320},
    {kAnnouncerFirstMessage, 0x80236330}, {kKind52Message, 0x80236340},         {kKind53Value1Message, 0x80236360},
    {kCallOutFirstMessage, 0x80236380},   {kKind24AnnounceMessage, 0x80236390}, {kRewardMessage, 0x802363A0},
    {kKind24Flag123Message, 0x802363B0},  {kAnnouncerSceneMessage, 0x802363C0}, {kKind49Message, 0x802363D0},
    {kKind50Message, 0x802363E0},         {kKind54Message, 0x802363F0},         {kStepperSceneMessage, 0x80236400}};
const StageKindData kData{kRomAddress, kRamAddress, kSize,      kKinds,    kLists,
                          kScripts,    {},          kConstants, kExamined, kMessages};
}  // namespace s44

namespace s10 {
using namespace game::section10;
constexpr game::ObjectKindRoutines kKinds[] = {VELM_SECTION10_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
constexpr KindList kLists[] = {
    {kKind312List, 312, 5}, {kKind312ChildList, 313, 1}, {kKind314List, 314, 5}, {kShotList, 315, 1}};
constexpr std::uint32_t kScripts[] = {kKind312WaitScript, kKind312MoveScript, kKind314WaitScript, kKind314MoveScript};
constexpr JumpTable kJumps[] = {{kKind312AttackJumps, 5}, {kKind314AttackJumps, 5}};
constexpr Constant kConstants[] = {{kKind312GrownScale, 1.0},     {kKind312Growth, 0.05}, {kKind312SizeGrowth, 0.25},
                                   {kKind312SineFactor, kDegree}, {kKind313Growth, 0.05}, {kKind313Shrink, 0.05},
                                   {kKind313LastScale, 0.1},      {kKind314Growth, 0.05}, {kKind314SizeGrowth, 0.25},
                                   {kShotLaunchFactor, 1.0}};
const StageKindData kData{kRomAddress, kRamAddress, kSize, kKinds, kLists, kScripts, kJumps, kConstants};
}  // namespace s10

namespace s15 {
using namespace game::section15;
constexpr game::ObjectKindRoutines kKinds[] = {VELM_SECTION15_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
constexpr KindList kLists[] = {{kKind330List, 330, 6}, {kKind332List, 332, 6}, {kKind332RiderList, 333, 1}};
constexpr std::uint32_t kScripts[] = {kKind330WanderScript, kKind330ChaseScript};
constexpr Constant kConstants[] = {
    {kKind330WanderTurnShare, 0.5}, {kKind330ChaseTurnShare, 0.5}, {kKind330RollShare, 0.5},
    {kKind332LastScale, 0.1},       {kKind332ShrinkStep, 0.05},    {kKind332SizeStep, 0.05},
    {kKind333Growth, 0.05},         {kKind333WaveFactor, kDegree}, {kKind333PulseShrink, 0.05},
    {kKind333PulseFloor, 0.5},      {kKind333PulseGrowth, 0.05}};
const StageKindData kData{kRomAddress, kRamAddress, kSize, kKinds, kLists, kScripts, {}, kConstants};
}  // namespace s15

namespace s30 {
using namespace game::section30;
constexpr game::ObjectKindRoutines kKinds[] = {VELM_SECTION30_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
constexpr KindList kLists[] = {{kLeaderList, 348, 6}, {kPairBaseList, 349, 6}, {kFollowerList, 353, 4}};
constexpr std::uint32_t kScripts[] = {kPairBaseScripts[0], kPairBaseScripts[1]};
const StageKindData kData{kRomAddress, kRamAddress, kSize, kKinds, kLists, kScripts, {}, {}};
}  // namespace s30

namespace s11 {
using namespace game::section11;
constexpr game::ObjectKindRoutines kKinds[] = {VELM_SECTION11_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
constexpr KindList kLists[] = {{kKind319List, 319, 6}};
constexpr Constant kConstants[] = {{kCircleTurnDamping, 0.5},
                                   {kBobRadians, kDegree},
                                   {kCorrectionDamping, 0.5},
                                   {kDiveRadians, kDegree},
                                   {kDiveTurnDamping, 0.5}};
const StageKindData kData{kRomAddress, kRamAddress, kSize, kKinds, kLists, {}, {}, kConstants};
}  // namespace s11

namespace s12 {
using namespace game::section12;
constexpr game::ObjectKindRoutines kKinds[] = {VELM_SECTION12_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
constexpr KindList kLists[] = {{kGroupOneRiserList, 497, 0}};
const StageKindData kData{kRomAddress, kRamAddress, kSize, kKinds, kLists, {}, {}, {}};
}  // namespace s12

namespace s31 {
using namespace game::section31;
constexpr game::ObjectKindRoutines kKinds[] = {VELM_SECTION31_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
constexpr KindList kLists[] = {{kKind277List, 277, 6, true, 1, 3}};
constexpr Constant kConstants[] = {{kBiterTurnFactor, 1.0}, {kBiterLastScale, 0.1}, {kBiterShrinkShare, 0.05}};
const StageKindData kData{kRomAddress, kRamAddress, kSize, kKinds, kLists, {}, {}, kConstants};
}  // namespace s31

namespace s32 {
using namespace game::section32;
constexpr game::ObjectKindRoutines kKinds[] = {VELM_SECTION32_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
constexpr KindList kLists[] = {{kKind293List, 293, 2}};
// The sweller chases the player about the town, whose talks keep the player there a while: it is
// intangible, so that it does not knock the player off its walk from one talker to the next (its
// contact answers only a shot, which the road fires in other stages).
constexpr std::int16_t kIntangible[] = {293};
const StageKindData kData{kRomAddress, kRamAddress, kSize, kKinds, kLists, {}, {}, {}, {}, {}, kIntangible};
}  // namespace s32

namespace s41 {
using namespace game::section41;
constexpr game::ObjectKindRoutines kKinds[] = {VELM_SECTION41_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
constexpr KindList kLists[] = {{kKind274List, 274, 2}};
constexpr Constant kConstants[] = {{kChaserDropFactor, 0.5}, {kChaserBounceFactor, 0.5}, {kChaserSlopeFactor, 0.1}};
const StageKindData kData{kRomAddress, kRamAddress, kSize, kKinds, kLists, {}, {}, kConstants};
}  // namespace s41

namespace s16 {
using namespace game::section16;
constexpr game::ObjectKindRoutines kKinds[] = {VELM_SECTION16_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
constexpr KindList kLists[] = {{kKind366List, 366, 0}, {kCreatureShotList, 369, 4}};
constexpr Constant kConstants[] = {{kKind366TiltFactor, 0.5}, {kKind366YawFactor, 0.5}};
const StageKindData kData{kRomAddress, kRamAddress, kSize, kKinds, kLists, {}, {}, kConstants};
}  // namespace s16

namespace s13 {
using namespace game::section13;
constexpr game::ObjectKindRoutines kKinds[] = {VELM_SECTION13_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
constexpr KindList kLists[] = {{kKind327List, 327, 0}, {kStraightShotList, 328, 2}, {kHeldShotList, 329, 2}};
constexpr Constant kConstants[] = {{kLauncherEffectThreshold, 0.5}, {kLauncherEffectScale, 1.0},
                                   {kLauncherEndThreshold, 0.1},    {kLauncherShrinkStep, 0.05},
                                   {kStraightShotGrowth, 0.05},     {kStraightShotApproach, 0.5},
                                   {kHeldShotGrowth, 0.05}};
// The trap (kind 327) switches between two hit shapes as it opens, which its list, full with its
// model and sprite image, cannot name.
constexpr std::int16_t kIntangible[] = {327};
const StageKindData kData{kRomAddress, kRamAddress, kSize, kKinds, kLists, {}, {}, kConstants, {}, {}, kIntangible};
}  // namespace s13

namespace s42 {
using namespace game::section42;
constexpr game::ObjectKindRoutines kKinds[] = {VELM_SECTION42_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
constexpr KindList kLists[] = {{kKind364List, 364, 0, true, 1, 2}};
constexpr Constant kConstants[] = {{kRecoilTurnFraction, 0.5}};
const StageKindData kData{kRomAddress, kRamAddress, kSize, kKinds, kLists, {}, {}, kConstants};
}  // namespace s42

namespace s35 {
using namespace game::section35;
constexpr game::ObjectKindRoutines kKinds[] = {VELM_SECTION35_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
constexpr KindList kLists[] = {{kCreatureList, 428, 8, true, 2}};
constexpr std::uint32_t kScripts[] = {kPart2Scripts,         kPart2Scripts + 12,         kPart2Scripts + 24,
                                      kPart2ShootingScripts, kPart2ShootingScripts + 12, kPart2ShootingScripts + 24,
                                      kPart3Scripts,         kPart3Scripts + 12,         kPart3Scripts + 24,
                                      kPart4Scripts,         kPart4Scripts + 12,         kPart4Scripts + 24};
constexpr JumpTable kJumps[] = {{kStateTable, 10}, {kRiserAttackSteps, 6}, {kLeapSteps, 6}, {kMarkerJumpSteps, 6}};
constexpr Constant kConstants[] = {
    {kRiseAngleScale, kDegree}, {kSinkAngleScale, kDegree}, {kLeapSpeedFactor, 1.0}, {kHopSpeedFactor, 1.0}};
const StageKindData kData{kRomAddress, kRamAddress, kSize, kKinds, kLists, kScripts, kJumps, kConstants};
}  // namespace s35

namespace s33 {
using namespace game::section33;
constexpr game::ObjectKindRoutines kKinds[] = {VELM_SECTION33_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
// The entrance plays animations 0 and 12 to their ends before the watch.
constexpr KindList kLists[] = {{kCreatureList, 399, 13}};
constexpr std::uint32_t kScripts[] = {kBodyScript,      kAttackBodyScript, kHealthScriptHigh, kHealthScriptMiddle,
                                      kHealthScriptLow, kHitScriptHigh,    kHitScriptMiddle,  kHitScriptLow,
                                      kCrownScript,     kChangeScript,     kMouthScript,      kCounterScript};
constexpr JumpTable kJumps[] = {{kStateTable, 10}};
constexpr Constant kConstants[] = {{kHitScriptHighAbove, 14.0}, {kHitScriptMiddleAbove, 7.0}, {kFanIndexLimit, 5.0}};
const StageKindData kData{kRomAddress, kRamAddress, kSize, kKinds, kLists, kScripts, kJumps, kConstants};
}  // namespace s33

namespace s34 {
using namespace game::section34;
constexpr game::ObjectKindRoutines kKinds[] = {VELM_SECTION34_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
// The creature strides to direction animations 2 to 9 and lays puffs (kind 416) behind it; its
// companions hang under it and repeat its animations. Near the player it turns to launch its
// diver (kind 414) to animation 12 over a one-shot below it (kind 413), which the lists leave
// short; the diver leaves at frame 75, past the end of the image's animations.
constexpr KindList kLists[] = {{kCreatureList, 410, 13},        {kCompanion0List, 411, 13}, {kCompanion1List, 412, 13},
                               {kTrailList, 416, 0, false},     {kDiverList, 414, 6},       {kBelowList, 413, 5, false},
                               {kDiverTrailList, 416, 0, false}};
constexpr std::uint32_t kScripts[] = {
    kCreatureScripts,          kCreatureScripts + 12,     kCreatureScripts + 24,     kCreatureScripts + 36,
    kCompanion0Scripts,        kCompanion0Scripts + 12,   kCompanion0Scripts + 24,   kCompanion0Scripts + 36,
    kCompanion0Scripts + 48,   kCompanion0Scripts10,      kCompanion0Scripts10 + 12, kCompanion0Scripts10 + 24,
    kCompanion0Scripts10 + 36, kCompanion0Scripts10 + 48, kCompanion0Scripts11,      kCompanion0Scripts11 + 12,
    kCompanion0Scripts11 + 24, kCompanion0Scripts11 + 36, kCompanion0Scripts11 + 48, kCompanion1Scripts,
    kCompanion1Scripts + 12,   kCompanion1Scripts + 24,   kCompanion1Scripts + 36,   kCompanion1Scripts10,
    kCompanion1Scripts10 + 12, kCompanion1Scripts10 + 24, kCompanion1Scripts10 + 36, kCompanion1Scripts11,
    kCompanion1Scripts11 + 12, kCompanion1Scripts11 + 24, kCompanion1Scripts11 + 36, kDiverScripts,
    kDiverScripts + 12,        kDiverScripts + 24,        kDiverScripts + 36,        kDiverScripts + 48};
constexpr JumpTable kJumps[] = {{kFrameStateTable, 100}, {kCornerStepTable, 5}};
constexpr Constant kConstants[] = {{kStrideAcceleration, 0.5},
                                   {kPuffShrink, 0.05},
                                   {kPuffGrowth, 0.05},
                                   {kDiverShrinkStep, 0.05},
                                   {kDiverGrowthStep, 0.05}};
const StageKindData kData{kRomAddress, kRamAddress, kSize, kKinds, kLists, kScripts, kJumps, kConstants};
}  // namespace s34

namespace s36 {
using namespace game::section36;
constexpr game::ObjectKindRoutines kKinds[] = {VELM_SECTION36_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
// The creature hangs its second model from its first and sways to animation 6, spitting shots.
constexpr KindList kLists[] = {{kCreatureList, 435, 7, true, 2}, {kShotList, 443, 1}};
constexpr std::uint32_t kScripts[] = {kFlashScript, kHitScript};
constexpr JumpTable kJumps[] = {{kStateTable, 10}, {kHitPointTable, kHitPointCases}};
constexpr Constant kConstants[] = {{kSwayFactor, kDegree}, {kBounceDamping, 0.5}};
const StageKindData kData{kRomAddress, kRamAddress, kSize, kKinds, kLists, kScripts, kJumps, kConstants};
}  // namespace s36

namespace s39 {
using namespace game::section39;
constexpr game::ObjectKindRoutines kKinds[] = {VELM_SECTION39_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
constexpr KindList kLists[] = {{kCreatureList, 472, 6}, {kChild0List, 473, 6}};
constexpr std::uint32_t kScripts[] = {kCreatureScript};
constexpr JumpTable kJumps[] = {{kStateTable, 10}};
constexpr Constant kConstants[] = {{kEntranceArgumentFactor, kDegree},
                                   {kEntranceSpinFactor, 0.5},
                                   {kRiseArgumentFactor, kDegree},
                                   {kRiseSpinFactor, 0.5},
                                   {kFallScaleStep, 0.05}};
const StageKindData kData{kRomAddress, kRamAddress, kSize, kKinds, kLists, kScripts, kJumps, kConstants};
}  // namespace s39

namespace s40 {
using namespace game::section40;
constexpr game::ObjectKindRoutines kKinds[] = {VELM_SECTION40_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
constexpr KindList kLists[] = {{kKind291List, 291, 6}, {kBallList, 292, 6}};
constexpr Constant kConstants[] = {
    {kThresholdFraction, 0.5}, {kSwayRadians, kDegree}, {kReleaseScale, 1.0}, {kBallGrowth, 0.05}};
const StageKindData kData{kRomAddress, kRamAddress, kSize, kKinds, kLists, {}, {}, kConstants};
}  // namespace s40

namespace s43 {
using namespace game::section43;
constexpr game::ObjectKindRoutines kKinds[] = {VELM_SECTION43_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
constexpr KindList kLists[] = {{kKind395List, 395, 6}, {kCrownList, 396, 1, false}, {kPuffList, 397, 6}};
constexpr std::uint32_t kScripts[] = {kVentRestScript, kVentAwakeScript, kVentBurstScript};
constexpr Constant kConstants[] = {{kPuffGrowth, 0.05}, {kPuffFade, 0.05}};
const StageKindData kData{kRomAddress, kRamAddress, kSize, kKinds, kLists, kScripts, {}, kConstants};
}  // namespace s43

namespace s45 {
using namespace game::section45;
constexpr game::ObjectKindRoutines kKinds[] = {VELM_SECTION45_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
// The doors open as the player comes near and close as it leaves: the sliding door moves, the
// animated one plays its opening and closing animations (0 and 1). The sliding door's list has
// room for its model only, so it stays intangible; the animated door switches between its closed
// and open hit shapes.
constexpr KindList kLists[] = {{kSlidingDoorList, 501, 0, false}, {kAnimatedDoorList, 502, 2, true, 1, 2}};
constexpr std::int16_t kIntangible[] = {501};
const StageKindData kData{kRomAddress, kRamAddress, kSize, kKinds, kLists, {}, {}, {}, {}, {}, kIntangible};
}  // namespace s45

// The kinds of the stage sections whose first stage is a look at the room (sections 4 to 6), and
// the switches and mechanisms of the slot-C sections, each run in a later stage's free slot.
namespace s4 {
using namespace game::section04;
constexpr game::ObjectKindRoutines kTable[] = {VELM_SECTION04_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
constexpr game::ObjectKindRoutines kKinds[] = {kind_row(kTable, 341)};
// The charger wakes as the player comes within 1000 and charges.
constexpr KindList kLists[] = {{kKind341List, 341, 6}};
constexpr Constant kConstants[] = {{kChargerBobFactor, kDegree}, {kChargerSettleFactor, 0.5}};
const StageKindData kData{kRomAddress, kRamAddress, kSize, kKinds, kLists, {}, {}, kConstants};
}  // namespace s4

namespace s5 {
using namespace game::section05;
constexpr game::ObjectKindRoutines kTable[] = {VELM_SECTION05_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
constexpr game::ObjectKindRoutines kKinds[] = {kind_row(kTable, 264)};
// The walker runs at the player within 300. Its list runs on over kind 265's, which no stage of the
// image makes.
constexpr KindList kLists[] = {{kKind264List, 264, 6}};
constexpr Constant kConstants[] = {{kChaseAcceleration, 0.5}};
const StageKindData kData{kRomAddress, kRamAddress, kSize, kKinds, kLists, {}, {}, kConstants};
}  // namespace s5

namespace s6 {
using namespace game::section06;
constexpr game::ObjectKindRoutines kTable[] = {VELM_SECTION06_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
constexpr game::ObjectKindRoutines kKinds[] = {kind_row(kTable, 491)};
// The touch plate sinks at the player's first touch; no lift of kind 490 waits for it.
constexpr KindList kLists[] = {{kKind491List, 491, 0}};
constexpr Constant kConstants[] = {{kLiftAngleFactor, kDegree}};
const StageKindData kData{kRomAddress, kRamAddress, kSize, kKinds, kLists, {}, {}, kConstants};
}  // namespace s6

namespace s14 {
using namespace game::section14;
constexpr game::ObjectKindRoutines kTable[] = {VELM_SECTION14_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
constexpr game::ObjectKindRoutines kKinds[] = {kind_row(kTable, 520), kind_row(kTable, 522), kind_row(kTable, 523),
                                               kind_row(kTable, 524)};
// The shuttle pulses and travels between its spawn point and the far point its spawn parameters
// name. The column's base (kind 524), made at the player's arrival, waits for the item that builds
// it: its riser (522) and its four pieces (523) rise, turn and grow. The column is intangible, so
// that the player it rises around is not knocked back by its pieces.
constexpr KindList kLists[] = {{kShuttleList, 520, 1},
                               {kColumnList, 524, 0, false},
                               {kColumnFirstList, 522, 1, false},
                               {kColumnPieceList, 523, 1, false}};
constexpr Constant kConstants[] = {
    {kPulseAngleFactor, kDegree}, {kPulseScale, 0.5},          {kPulseOffset, 0.5}, {kGrowthEnd, 1.0},
    {kGrowthStep, 0.05},          {kRiseAngleFactor, kDegree}, {kGrowStep, 0.125}};
constexpr std::int16_t kIntangible[] = {522, 523, 524};
const StageKindData kData{kRomAddress, kRamAddress, kSize, kKinds, kLists, {}, {}, kConstants, {}, {}, kIntangible};
}  // namespace s14

namespace s17 {
using namespace game::section17;
constexpr game::ObjectKindRoutines kTable[] = {VELM_SECTION17_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
constexpr game::ObjectKindRoutines kKinds[] = {kind_row(kTable, 495)};
// The lift, made at the player's arrival, starts at its top and sinks once the player is more than
// 600 away.
constexpr KindList kLists[] = {{kLiftList, 495, 0}};
const StageKindData kData{kRomAddress, kRamAddress, kSize, kKinds, kLists, {}, {}, {}};
}  // namespace s17

namespace s19 {
using namespace game::section19;
constexpr game::ObjectKindRoutines kTable[] = {VELM_SECTION19_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
constexpr game::ObjectKindRoutines kKinds[] = {kind_row(kTable, 566), kind_row(kTable, 505)};
// The bobbing object rises, rests and sinks from its first tick. The target shows its animation 0
// once the spinning shot strikes it.
constexpr KindList kLists[] = {{kBobbingObjectList, 566, 0}, {kTargetList, 505, 1}};
const StageKindData kData{kRomAddress, kRamAddress, kSize, kKinds, kLists, {}, {}, {}};
}  // namespace s19

namespace s46 {
using namespace game::section46;
constexpr game::ObjectKindRoutines kTable[] = {VELM_SECTION46_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
constexpr game::ObjectKindRoutines kKinds[] = {kind_row(kTable, 557)};
// The switch, under the player's arrival, sinks at the player's touch and sets its flag.
constexpr KindList kLists[] = {{kSwitchList, 557, 0}};
const StageKindData kData{kRomAddress, kRamAddress, kSize, kKinds, kLists, {}, {}, {}};
}  // namespace s46

namespace s47 {
using namespace game::section47;
constexpr game::ObjectKindRoutines kTable[] = {VELM_SECTION47_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
constexpr game::ObjectKindRoutines kKinds[] = {kind_row(kTable, 540), kind_row(kTable, 488)};
// The pulsing object waits its spawn parameter's frames, makes its group above itself and pulses
// its z scale. Its list has room for its model only. The sequence plate, made just behind the
// player's arrival, sinks under the player's body and arms the sequence, which no entry follows:
// it goes wrong at its time limit and the plate rises again.
constexpr KindList kLists[] = {
    {kPulserList, 540, 0, false}, {kPulseGroupList, kQuietKind, 0, false}, {kPlateList, 488, 0}};
constexpr Constant kConstants[] = {{kPulseStep, 0.05}};
const StageKindData kData{kRomAddress, kRamAddress, kSize, kKinds, kLists, {}, {}, kConstants};
}  // namespace s47

namespace s48 {
using namespace game::section48;
constexpr game::ObjectKindRoutines kTable[] = {VELM_SECTION48_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
constexpr game::ObjectKindRoutines kKinds[] = {kind_row(kTable, 551), kind_row(kTable, 550), kind_row(kTable, 552),
                                               kind_row(kTable, 572), kind_row(kTable, 573)};
// The bobbing object moves from its first frame; the flag's bobbing object waits for flag 117,
// which the flat switch sets once the spinning shot strikes it. The switches show their struck
// pose (their animation 0 and a sprite script played once); the movers' switches would start a
// mover of their pair, which this stage has none of.
constexpr KindList kLists[] = {{kBobberList, 551, 0},
                               {kFlagBobberList, 550, 0, false},
                               {kFlagSwitchList, 552, 1},
                               {kNorthSwitchList, 572, 1},
                               {kSouthSwitchList, 573, 1}};
constexpr std::uint32_t kScripts[] = {kFlagSwitchScript, kFlagSwitchStruckScript, kMoverSwitchScript,
                                      kMoverSwitchStruckScript};
constexpr Constant kConstants[] = {{kBobberFactor, kDegree}, {kFlagBobberFactor, kDegree}};
const StageKindData kData{kRomAddress, kRamAddress, kSize, kKinds, kLists, kScripts, {}, kConstants};
}  // namespace s48

namespace s37 {
using namespace game::section37;
constexpr game::ObjectKindRoutines kKinds[] = {VELM_SECTION37_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
// The creature's entrance plays animation 5 to frame 42, where it drops its rider (kind 451); the
// rider grows, falls onto the ground and lets the creature go on. Every list a state of the
// creature makes names its kind, the short ones (the back and defeat effects) its model alone.
constexpr KindList kLists[] = {{kCreatureList, 446, 13},         {kRiderList, 451, 1},
                               {kMissileList, 448, 6},           {kGrowthList, 449, 6},
                               {kAlternateBodyList, 447, 1},     {kDecoyList, 452, 1},
                               {kBackEffectList, 450, 0, false}, {kDefeatEffectList, 453, 0, false}};
constexpr std::uint32_t kScripts[] = {kGrowthScript};
constexpr JumpTable kJumps[] = {{kStateTable, 10}};
constexpr Constant kConstants[] = {{kMissileSpinFactor, kDegree},
                                   {kGrowthStep, 0.05},
                                   {kGrowthLimit, 1.0},
                                   {kRiderGrowTarget, 2.0},
                                   {kRiderGrowFraction, 0.5},
                                   {kRiderFallScale, 0.5},
                                   {kRiderVanishLimit, 0.1},
                                   {kRiderVanishStep, 0.05},
                                   {kRiderVanishTarget, 0.0},
                                   {kDecoyFirstHalfFactor, kDegree},
                                   {kDecoySecondHalfFactor, kDegree},
                                   {kDecoyPositionFactor, kDegree},
                                   {kDefeatEffectGrowFraction, 0.5},
                                   {kDefeatEffectShrinkStep, 0.05},
                                   {kDefeatEffectPartShrinkStep, 0.05},
                                   {kRiseFactor, kDegree},
                                   {kSinkFactor, kDegree},
                                   {kRiseAgainFactor, kDegree},
                                   {kHopFactor, kDegree},
                                   {kHopLandFactor, kDegree},
                                   {kWalkSpeedFactor, 1.0},
                                   {kCentreFraction, 0.5},
                                   {kSwingEasing, 0.5},
                                   {kSwingFactor, kDegree},
                                   {kSweepRiseFactor, kDegree},
                                   {kSweepLandFactor, kDegree},
                                   {kSweepFirstHalfFactor, kDegree},
                                   {kSweepSecondHalfFactor, kDegree},
                                   {kSweepPositionFactor, kDegree}};
const StageKindData kData{kRomAddress, kRamAddress, kSize, kKinds, kLists, kScripts, kJumps, kConstants};
}  // namespace s37

namespace s38 {
using namespace game::section38;
constexpr game::ObjectKindRoutines kKinds[] = {VELM_SECTION38_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
// The creature strides and lays puffs (kind 460) behind it, its two companions hanging under it;
// in its first state it summons its four satellites (kind 467), and near the player it launches
// its diver (kind 458) over a one-shot below it (kind 457). The lists the game keeps short (the
// trails', the satellites') have no room for the sprite image.
constexpr KindList kLists[] = {{kCreatureList, 454, 13},
                               {kCompanion0List, 455, 13},
                               {kCompanion1List, 456, 13},
                               {kSatelliteList, 467, 1, false},
                               {kTrailList, 460, 0, false},
                               {kBelowList, 457, 1, false},
                               {kDebrisList, 462, 1},
                               {kDiverList, 458, 6},
                               {kDiverTrailList, 460, 0, false},
                               {kBurstList, 471, 1}};
constexpr std::uint32_t kScripts[] = {kCreatureScripts,
                                      kCreatureScripts + 12,
                                      kCreatureScripts + 24,
                                      kCreatureScripts + 36,
                                      kChargeScripts,
                                      kChargeScripts + 12,
                                      kChargeScripts + 24,
                                      kChargeScripts + 36,
                                      kSlowingScripts,
                                      kSlowingScripts + 12,
                                      kSlowingScripts + 24,
                                      kSlowingScripts + 36,
                                      kCompanion0Scripts,
                                      kCompanion0Scripts + 12,
                                      kCompanion0Scripts + 24,
                                      kCompanion0Scripts + 36,
                                      kCompanion0Scripts + 48,
                                      kCompanion0Scripts10,
                                      kCompanion0Scripts10 + 12,
                                      kCompanion0Scripts10 + 24,
                                      kCompanion0Scripts10 + 36,
                                      kCompanion0Scripts10 + 48,
                                      kCompanion0Scripts11,
                                      kCompanion0Scripts11 + 12,
                                      kCompanion0Scripts11 + 24,
                                      kCompanion0Scripts11 + 36,
                                      kCompanion0Scripts11 + 48,
                                      kCompanion1Scripts,
                                      kCompanion1Scripts + 12,
                                      kCompanion1Scripts + 24,
                                      kCompanion1Scripts + 36,
                                      kCompanion1Scripts10,
                                      kCompanion1Scripts10 + 12,
                                      kCompanion1Scripts10 + 24,
                                      kCompanion1Scripts10 + 36,
                                      kCompanion1Scripts11,
                                      kCompanion1Scripts11 + 12,
                                      kCompanion1Scripts11 + 24,
                                      kCompanion1Scripts11 + 36,
                                      kDiverScripts,
                                      kDiverScripts + 12,
                                      kDiverScripts + 24,
                                      kDiverScripts + 36,
                                      kDiverScripts + 48};
constexpr JumpTable kJumps[] = {{kFrameStateTable, 100}, {kCornerStepTable, 5},      {kFlightStepTable, 6},
                                {kRiseStepTable, 7},     {kSatelliteStateTable, 10}, {kPursuitStepTable, 8},
                                {kWeaveStepTable, 9},    {kFinalStepTable, 8}};
constexpr Constant kConstants[] = {{kStrideAcceleration, 0.75},   {kChargeTurnFactor, 0.05}, {kSegmentScale, 0.1},
                                   {kSummonFactor, 0.2},          {kPuffShrink, 0.1},        {kPuffGrowth, 0.05},
                                   {kCircleAngleFactor, kDegree}, {kBobFactor, kDegree},     {kDiverShrinkStep, 0.05},
                                   {kDiverGrowthStep, 0.05}};
const StageKindData kData{kRomAddress, kRamAddress, kSize, kKinds, kLists, kScripts, kJumps, kConstants};
}  // namespace s38

#undef VELM_STAGE_KIND_ROUTINES

const StageKindData kStageKindData[] = {s7::kData,  s8::kData,  s9::kData,  s10::kData, s15::kData, s30::kData,
                                        s11::kData, s12::kData, s31::kData, s32::kData, s18::kData, s41::kData,
                                        s16::kData, s13::kData, s42::kData, s35::kData, s39::kData, s33::kData,
                                        s34::kData, s36::kData, s40::kData, s43::kData, s44::kData, s45::kData};
const StageKindData kLaterStageKindData[] = {s4::kData,  s5::kData,  s6::kData,  s14::kData, s17::kData, s19::kData,
                                             s46::kData, s47::kData, s48::kData, s37::kData, s38::kData};

std::vector<StageKindData> all_stage_kind_data() {
    std::vector<StageKindData> all(std::begin(kStageKindData), std::end(kStageKindData));
    all.insert(all.end(), std::begin(kLaterStageKindData), std::end(kLaterStageKindData));
    return all;
}

// The kinds' items in table 0: six animations 20 to 45 ticks long, and the image their sprites
// show (an image block, as every item the image leaves alone); items the image's other parts leave
// free.
constexpr std::uint32_t kFirstKindAnimationItem = 3116;
constexpr std::uint16_t kKindAnimationSlots = 6;
constexpr std::uint32_t kKindSpriteImageItem = 3122;
// The hit shapes of the kinds that name their own: one sphere 30 above the feet, 40 wide.
constexpr std::uint32_t kKindHitShapeItem = 3123;
// Every sprite script shows image 0 of the kind's list 3 for a few ticks, from frame and delay
// lists in a stretch of section 3's data the game's tables leave free.
constexpr std::uint32_t kKindSpriteFrames = 0x80201830;
constexpr std::uint32_t kKindSpriteDelays = 0x80201834;
// A kind descriptor's byte that names its overlay, and the one that marks a kind the player
// examines (talks to) rather than touches.
constexpr std::uint32_t kKindOverlayCode = 0x33;
constexpr std::uint32_t kKindExamined = 0x31;
// A kind's hit points, without which its objects are born intangible: the player passes through
// them, and no contact reaches their routines. Touching them does the player no damage.
constexpr std::uint32_t kKindHitPointsByte = 0x26;
constexpr std::uint8_t kKindHitPoints = 3;
// The characters of the talks' text, each in its own cell of the font: the sheet's first row.
constexpr std::uint16_t kTalkCharacters[] = {0x1234, 0x1235, 0x1236};
constexpr std::uint32_t kFontSheetItem = 2551;
constexpr std::uint32_t kFontSheetWidth = game::section01::kCellPixels * game::section01::kCellsPerRow;
// The four text palettes, A to D: an item's data is the palette itself, 16 colours of 5-5-5-1.
constexpr std::uint32_t kTextPaletteItems[] = {2552, 2553, 2554, 2555};
constexpr std::uint32_t kTextPaletteColours = 16;
// Where the message window's text starts, its glyph advance and line height, inside the window's
// frame (32, 176)-(288, 228); no automatic page turn, and each page shown whole.
constexpr std::int32_t kMessageDefaults[] = {40, 184, 12, 16, 0, 0};
static_assert(sizeof kMessageDefaults == game::section01::velm_message_defaults::kSize);

// A message's one page: the text every character reads and the message's end.
std::vector<std::uint8_t> one_page_text() {
    namespace text = game::section01::text;
    std::vector<std::int16_t> codes{static_cast<std::int16_t>(text::kCommonMarker)};
    codes.insert(codes.end(), std::begin(kTalkCharacters), std::end(kTalkCharacters));
    codes.push_back(static_cast<std::int16_t>(text::kMessageEnd));
    return halves(codes);
}

// Text palette p: colour 0 clear, the others opaque and each its own, told apart from every other
// palette's by their red, and none the frame's colour (31, 4, 20).
std::vector<std::uint8_t> text_palette(std::uint32_t p) {
    std::vector<std::int16_t> colours{0};
    for (std::uint32_t c = 1; c < kTextPaletteColours; ++c) {
        const std::uint32_t red = 31 - 2 * p;
        const std::uint32_t green = 2 * c;
        const std::uint32_t blue = (7 * c + 5 * p) & 0x1F;
        colours.push_back(static_cast<std::int16_t>(red << 11 | green << 6 | blue << 1 | 1));
    }
    return halves(colours);
}

// The font's code table gives the talks' characters the first cells, and the sheet has a row of
// cells whose texels differ, so that every glyph shows; the message window opens with its text
// inside its frame, in palettes whose colours show.
void put_talk_font(GameImageRows& rows) {
    std::vector<std::int16_t> table(std::begin(kTalkCharacters), std::end(kTalkCharacters));
    table.push_back(static_cast<std::int16_t>(0xFFFF));
    rows.put_overlay_bytes(1, game::section01::kFontCodeTable, halves(table));
    rows.put_item(
        0, kFontSheetItem,
        four_bit_picture(kFontSheetItem, kFontSheetWidth, static_cast<std::uint32_t>(game::section01::kCellPixels)));
    for (std::uint32_t p = 0; p < std::size(kTextPaletteItems); ++p) {
        rows.put_item(0, kTextPaletteItems[p], text_palette(p));
    }
    std::vector<std::uint32_t> defaults;
    for (const std::int32_t word : kMessageDefaults) {
        defaults.push_back(static_cast<std::uint32_t>(word));
    }
    rows.put_overlay_bytes(1, game::section01::kMessageDefaults, words(defaults));
}

// A model of five nodes without meshes, each at rest: node 0 the root, nodes 1 to 4 its children
// in turn (each next sibling one description on); its header names the node table right after
// itself, and an empty mesh table, no vertices and no morph targets at the end.
std::vector<std::uint8_t> node_tree_model() {
    constexpr std::uint32_t kHeader = 0x40;
    constexpr std::uint32_t kNodes = 5;
    constexpr std::uint32_t kNoMesh = 0xFFFFFFFF;
    constexpr std::uint32_t kDescriptionSize = 48;
    constexpr std::uint32_t kEnd = kHeader + kNodes * kDescriptionSize;
    std::vector<std::uint8_t> model(kHeader, 0);
    const auto put_word = [&](std::size_t at, std::uint32_t value) {
        const std::vector<std::uint8_t> bytes = words({value});
        std::copy(bytes.begin(), bytes.end(), model.begin() + static_cast<std::ptrdiff_t>(at));
    };
    put_word(0x0C, kEnd);     // mesh table
    put_word(0x14, kHeader);  // node table
    put_word(0x2C, kEnd);     // vertices
    put_word(0x34, kEnd);     // morph targets
    for (std::uint32_t node = 0; node < kNodes; ++node) {
        const std::uint32_t next_sibling = node == 0 || node == kNodes - 1 ? 0 : 1;
        const std::uint32_t first_child = node == 0 ? 1 : 0;
        const std::vector<std::uint8_t> description =
            words({kNoMesh, 0, 0, 0, 0, 0, 0, std::bit_cast<std::uint32_t>(1.0f), std::bit_cast<std::uint32_t>(1.0f),
                   std::bit_cast<std::uint32_t>(1.0f), next_sibling, first_child});
        model.insert(model.end(), description.begin(), description.end());
    }
    model.resize(kEnd + 16, 0);
    return model;
}

std::vector<std::uint8_t> description_list(const KindList& listed) {
    namespace description = game::section03::object_description;
    std::vector<std::int16_t> values{static_cast<std::int16_t>(description::kObject), listed.kind,
                                     static_cast<std::int16_t>(description::kModels),
                                     static_cast<std::int16_t>(listed.models)};
    values.insert(values.end(), listed.models, static_cast<std::int16_t>(listed.model));
    // Slots past the image's animations name them again from the first.
    if (listed.animations != 0) {
        values.push_back(static_cast<std::int16_t>(description::kAnimations));
        values.push_back(static_cast<std::int16_t>(listed.animations));
        for (std::uint16_t k = 0; k < listed.animations; ++k) {
            values.push_back(static_cast<std::int16_t>(kFirstKindAnimationItem + k % kKindAnimationSlots));
        }
    }
    if (listed.sprite_image) {
        values.insert(values.end(), {static_cast<std::int16_t>(description::kResources3), 1,
                                     static_cast<std::int16_t>(kKindSpriteImageItem)});
    }
    if (listed.hit_shapes != 0) {
        values.push_back(static_cast<std::int16_t>(description::kCollisionBoxes));
        values.push_back(static_cast<std::int16_t>(listed.hit_shapes));
        values.insert(values.end(), listed.hit_shapes, static_cast<std::int16_t>(kKindHitShapeItem));
    }
    values.push_back(static_cast<std::int16_t>(description::kObjectEnd));
    values.push_back(static_cast<std::int16_t>(description::kListEnd));
    return halves(values);
}

}  // namespace game_image_stage_kinds
}  // namespace

void GameImage::put_stage_kinds() {
    using namespace game_image_stage_kinds;
    put_world_effect_lists();
    for (const StageKindData& overlay : all_stage_kind_data()) {
        const std::uint8_t overlay_code = stage_overlay_code(overlay.rom);
        // What is written where, so that a list longer than its room in the data shows.
        std::map<std::uint32_t, std::uint32_t> written;
        const auto put = [&](std::uint32_t address, const std::vector<std::uint8_t>& bytes) {
            if (address < overlay.ram || address + bytes.size() > overlay.ram + overlay.size) {
                throw std::out_of_range("not in the stage overlay");
            }
            const auto next = written.lower_bound(address);
            if ((next != written.end() && next->first < address + bytes.size()) ||
                (next != written.begin() && std::prev(next)->second > address)) {
                char where[80];
                std::snprintf(where, sizeof where, "stage overlay data written over at 0x%08X",
                              static_cast<unsigned>(address));
                throw std::out_of_range(where);
            }
            written[address] = address + static_cast<std::uint32_t>(bytes.size());
            cartridge_.put(overlay.rom + (address - overlay.ram), bytes);
        };
        for (const game::ObjectKindRoutines& kind : overlay.kinds) {
            const std::uint32_t descriptor = game::section03::object_kind_address(kind.kind);
            rows_.put_overlay_bytes(3, descriptor, words({kind.spawn, kind.per_frame, kind.contact}));
            const bool intangible =
                std::find(overlay.intangible.begin(), overlay.intangible.end(), kind.kind) != overlay.intangible.end();
            rows_.put_overlay_bytes(3, descriptor + kKindHitPointsByte,
                                    {intangible ? std::uint8_t{0} : kKindHitPoints});
            rows_.put_overlay_bytes(3, descriptor + kKindOverlayCode, {overlay_code});
        }
        for (const std::int16_t kind : overlay.examined) {
            rows_.put_overlay_bytes(3, game::section03::object_kind_address(kind) + kKindExamined, {1});
        }
        for (const Message& message : overlay.messages) {
            put(message.pages, words({message.text}));
            put(message.text, one_page_text());
            if (message.table_entry != 0) {
                put(message.table_entry, words({message.pages}));
            }
        }
        for (const KindList& listed : overlay.lists) {
            put(listed.list, description_list(listed));
        }
        for (const std::uint32_t script : overlay.sprite_scripts) {
            put(script, sprite_script(kKindSpriteFrames, kKindSpriteDelays));
        }
        // A jump table's words are checked to lie in the overlay's code; the case is the index's.
        for (const JumpTable& jumps : overlay.jump_tables) {
            put(jumps.table, words(std::vector<std::uint32_t>(jumps.entries, overlay.ram)));
        }
        for (const Constant& constant : overlay.constants) {
            put(constant.address, double_bytes(constant.value));
        }
    }
    put_talk_font(rows_);
    rows_.put_overlay_bytes(3, kKindSpriteFrames, {0, game::section00::kSpriteFramesEnd});
    rows_.put_overlay_bytes(3, kKindSpriteDelays, {4});
    rows_.put_item(0, kKindModelItem, empty_model());
    rows_.put_item(0, kKindNodeTreeModelItem, node_tree_model());
    rows_.put_item(0, kKindHitShapeItem, hit_shape_asset(30, 40));
    for (std::uint32_t k = 0; k < kKindAnimationSlots; ++k) {
        rows_.put_item(0, kFirstKindAnimationItem + k, one_channel_animation(20.0f + 5.0f * static_cast<float>(k)));
    }
}

// The quiet kind's descriptor, and the world's two lists of what a touch plate or a switch makes
// (its child, and the effect as it starts to sink), each one object of the quiet kind; the effect
// kind's descriptor, and effect B's list, sprite script and scale factor.
void GameImage::put_world_effect_lists() {
    using namespace game_image_stage_kinds;
    namespace fn0 = game::section00::fn;
    namespace effect = game::section03::effect_template;
    rows_.put_overlay_bytes(3, game::section03::object_kind_address(kQuietKind),
                            words({0, fn0::velm_return_zero, fn0::velm_return_zero}));
    for (const std::uint32_t list :
         {game::section03::kPlateChildList, game::section03::kPlateEffectList, game::stage_overlays::kCompanionList}) {
        rows_.put_overlay_bytes(3, list, description_list({list, kQuietKind, 0, false}));
    }
    rows_.put_overlay_bytes(3, game::section03::object_kind_address(kEffectKind),
                            words({0, game::section03::fn::velm_effect_update_until_anim_end, fn0::velm_return_zero}));
    rows_.put_overlay_bytes(3, effect::kListB, description_list({effect::kListB, kEffectKind, 1}));
    rows_.put_overlay_bytes(3, effect::kSpriteB, sprite_script(kKindSpriteFrames, kKindSpriteDelays));
    rows_.put_overlay_bytes(3, effect::kScaleFactorB, double_bytes(1.0));
}

}  // namespace test_support
