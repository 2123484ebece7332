// Section 44's rows of the game image: what its overlay's kinds read, and areas 161, 189, 190,
// 192, 194, 237 and 240, off the road's way, on the first area's room and one spawn list, where
// section 44's characters stand about the arrival for the story points the items and the areas
// hand them. In area 190 kind 65 steps aside (the scene of its area's flag 41), kind 24 announces
// and rewards, kind 52 sets flag 42 and kind 27 calls out after it; kinds 54 and 55, each on the
// model of five nodes, talk and turn. In area 192 kind 25 paces; in area 161 it stands and talks,
// its first reply setting flag 26. In area 240, with flag 123 of a later chapter's file, kind 24
// stands and its talk sets flag 75, after which kind 28 announces a scene. In areas 189, 194 and
// 237 kinds 49, 54 and 50 talk where elsewhere they only turn; areas 189 and 237 greet an arrival
// with a message. A new file holds items 13 and 16, whose uses hand kind 24 its scenes; the items
// from 18 on it holds anyway.
#include "test_support/game_image_rows.h"

#include "game/section01/game_state.h"
#include "game/section01/message_window.h"
#include "game/section03/cutscene_state.h"
#include "game/section03/kind_table.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_pool.h"
#include "game/section03/pickup_states.h"
#include "game/section03/stage_setup.h"
#include "game/section44/addresses.h"
#include "game/section44/circle_pacers.h"
#include "game/section44/kind_table.h"
#include "game/section44/standing_characters.h"
#include "game/section44/standing_talkers.h"
#include "game/section44/stepping_aside.h"
#include "game/section44/walking_characters.h"
#include "test_support/game_image.h"
#include "test_support/image_bytes.h"
#include "test_support/mode_overlays.h"
#include "test_support/stage_kind_rows.h"

#include <algorithm>
#include <cstdio>
#include <span>
#include <stdexcept>
#include <vector>

namespace test_support::section44_image_rows {

namespace {
// What its overlay's kinds read in section 3's kind table and in the overlay's own data
// (test_support/stage_kind_rows.h).
namespace kinds {

using namespace stage_kinds;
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
// kind 28's announcement and the step aside of a kind 65 of spawn value 1; kind 24 talks once flag
// 123 is set, kinds 49, 50 and 54 in their own areas, and kind 25 in area 161, its first reply and
// then the one for a player it has met.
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
                               {kKind54List, 54, 4, true, 2, 0, GameImage::kNodeTreeModelItem},
                               {kKind55List, 55, 4, true, 2, 0, GameImage::kNodeTreeModelItem},
                               {kStepperList, 65, 6}};
constexpr std::uint32_t kScripts[] = {kStandingIdleFace,  kStandingTalkFace, kPacerIdleFace,  kWalkerIdleFace,
                                      kWalkerTalkFace,    kCallerIdleFace,   kCallerTalkFace, kAnnouncerIdleFace,
                                      kAnnouncerTalkFace, kStepperIdleFace,  kStepperTalkFace};
constexpr Constant kConstants[] = {
    {kPacerRadians, kDegree}, {kAnnouncerTurnBackFactor, 0.2}, {kGivingTurnBackFactor, 0.2}};
constexpr std::int16_t kExamined[] = {24, 25, 47, 26, 27, 28, 48, 49, 50, 51, 52, 53, 54, 55, 65};
constexpr Message kMessages[] = {
    {kStandingCommonReply, 0x80236300},   {kCallerFirstMessage, 0x80236310},    {kCallerFlag42Message, 0x80236320},
    {kAnnouncerFirstMessage, 0x80236330}, {kKind52Message, 0x80236340},         {kKind53Value1Message, 0x80236360},
    {kCallOutFirstMessage, 0x80236380},   {kKind24AnnounceMessage, 0x80236390}, {kRewardMessage, 0x802363A0},
    {kKind24Flag123Message, 0x802363B0},  {kAnnouncerSceneMessage, 0x802363C0}, {kKind49Message, 0x802363D0},
    {kKind50Message, 0x802363E0},         {kKind54Message, 0x802363F0},         {kStepperSceneMessage, 0x80236400},
    {kGiverFirstMessage, 0x80236410},     {kGiverAgainMessage, 0x80236420},     {kWalkerSceneMessage, 0x80236430},
    {kWalkerFlag77Message, 0x80236440},   {kWalkerFlag123Message, 0x80236450},  {kGivingMessage, 0x80236460}};
const StageKindData kData{kRomAddress, kRamAddress, kSize,      kKinds,    kLists,
                          kScripts,    {},          kConstants, kExamined, kMessages};

// Where its overlay lies among the stages' overlays: its slot and its number in the slot's range
// table.
constexpr StageOverlay kOverlay{1, 11, 44, kRomAddress, kSize};
// The spawn value that gives kinds 51 to 53 their first replies.
constexpr std::int16_t kFirstSpawnValue = 1;

}  // namespace kinds
}  // namespace

namespace {

using namespace image_bytes;

// The image's world layout (game_image_world.cpp): the first area's room and the cartridge block of
// the spawn lists.
constexpr std::uint32_t kRoomRecord = 0x80201A20;
constexpr std::uint32_t kSpawnLists = 0x15F040;

// Areas 161, 189, 192, 194, 237 and 240 share area 190's record: kind 25 paces in area 192, where
// elsewhere it stands, and has something to say only in area 161; kind 24 comes to area 240 only
// once flag 123 is set, and stands there; kinds 49, 54 and 50 have something to say only in areas
// 189, 194 and 237.
constexpr std::int16_t kStoryAreas[] = {161, 189, 190, 192, 194, 237, 240};
// The area's record, in the stretch of section 3's data before the running stages' records, which
// no table of the game or the image holds, and its spawn list, in the room the block leaves after
// area 137's. No exits: the area is left only as a test leaves it.
constexpr std::uint32_t kStoryAreaRecord = 0x80201700;
constexpr std::uint32_t kStorySpawnList = 20 * 37 + 0x980;
constexpr std::uint32_t kStorySpawnListEnd = 20 * 37 + 0xA80;

// A spawn point: its kind, place, heading in degrees (0 faces +z) and fifth parameter, the spawn
// value the talkers' replies read.
struct SpawnPoint {
    std::int16_t kind, x, z, heading, value;
};
// The player arrives at (120, -340). Kind 24 paces 100 along z from a home 140 to the right, within
// the 200 its items reach; kind 65 stands 160 to the left and steps 100 further aside, and another
// of spawn value 1 behind it steps 100 back toward +x after its message. The talkers stand
// straight ahead, each beyond the last one's reach: kind 52 with spawn value 1, which gives its
// message and flag 42, then kinds 27, 55 and 54. Kind 25 stands 180 behind the arrival, facing +x,
// along which it paces 100 from home in area 192. The line goes on to kinds 49 and 50 and, clear
// of them, to a second kind 24, which the player meets where it stands in area 240, and kind 28
// beyond it, within the 200 its item reaches from a player who talks to that kind 24.
constexpr SpawnPoint kStoryPoints[] = {{24, 260, -340, 0, 0}, {65, -40, -340, 0, 0},  {65, -40, -460, 0, 1},
                                       {52, 120, -250, 0, 1}, {27, 120, -190, 0, 0},  {55, 120, -130, 0, 0},
                                       {54, 120, -70, 0, 0},  {25, 120, -520, 90, 0}, {49, 120, -10, 0, 0},
                                       {50, 120, 50, 0, 0},   {24, 120, 200, 0, 0},   {28, 120, 260, 0, 0}};

// The arrival messages of areas 189 and 237 show one text of the talks' first character, in the
// same free stretch of section 3's data, after the area's record.
constexpr std::uint32_t kArrivalText = 0x80201710;
constexpr std::uint16_t kArrivalCharacter = 0x1234;

// A new file's counts of items 0 to 17 are the cartridge's defaults.
constexpr std::uint32_t kHeldItems[] = {13, 16};

// Nothing else of the image may lie where these rows go: the cartridge there is still clear.
void check_free(GameImageRows& image, std::uint32_t offset, std::size_t size) {
    const std::vector<std::uint8_t>& all = image.cartridge().bytes();
    if (offset + size > all.size() ||
        !std::all_of(all.begin() + offset, all.begin() + static_cast<std::ptrdiff_t>(offset + size),
                     [](std::uint8_t b) { return b == 0; })) {
        char where[96];
        std::snprintf(where, sizeof where, "section 44's story area lies on another part of the image at 0x%X",
                      static_cast<unsigned>(offset));
        throw std::out_of_range(where);
    }
}

// A spawn list of `points` at `offset` of the spawn lists' block, refused past `end`.
std::vector<std::uint8_t> spawn_list(std::span<const SpawnPoint> points, std::uint32_t offset, std::uint32_t end) {
    std::vector<std::int16_t> halves_of_list;
    for (const SpawnPoint& p : points) {
        halves_of_list.insert(halves_of_list.end(), {p.kind, p.x, 0, p.z, p.heading, 0, 0, 0, 0, p.value});
    }
    halves_of_list.push_back(-1);  // the list's end
    std::vector<std::uint8_t> bytes = halves(halves_of_list);
    if (offset + bytes.size() > end) {
        throw std::out_of_range("a spawn list of section 44's story outgrows its room");
    }
    return bytes;
}

// The areas kind 28's giving waits on, on a record and spawn list of their own: in area 253 kind
// 26's first talk sets flag 91 and sends the player to area 373, and its talk once flag 77 is set
// sets flag 92, after which (in a later chapter's file) kind 26 comes to area 193, where its talk
// gives item 17 and flags 47 and 44; in areas 250 and 251 the item 17 pickup (kind 123) sets flags
// 84 and 93 as it is collected. With the three flags, item 17 near kind 28 starts its giving. The
// player arrives at (120, -340) with kind 26 120 to its right, the pickup 120 to its left and kind
// 28 behind the pickup, within 200 of a player who took it and clear of the ways to kind 26, from
// the arrival and from the one back from area 373 at (0, -200).
namespace gift_chain {

// The record in the same free stretch as the story area's, after its arrival text; the spawn list
// in a clear stretch of the spawn lists' block.
constexpr std::int16_t kAreas[] = {193, 250, 251, 253, 373};
constexpr std::uint32_t kAreaRecord = 0x80201720;
constexpr std::uint32_t kSpawnList = 0x1410;
constexpr std::uint32_t kSpawnListEnd = 0x1480;
constexpr std::int16_t kPickupKind = 123;
// Area 373, an event area, starts its cutscene as the player arrives: one without a track, over at
// once, after the opening's and the event areas' scripts. Eight track words, the message table's
// offset and the table.
constexpr std::int16_t kSceneArea = 373;
constexpr std::uint32_t kSceneCutscene = 0x160800;
constexpr std::uint32_t kTracklessCutsceneSize = 0x40;
constexpr SpawnPoint kPoints[] = {{26, 240, -340, 270, 0}, {kPickupKind, 0, -340, 0, 0}, {28, -100, -460, 0, 0}};

void put(GameImageRows& image, const ModeOverlay& world) {
    const auto put_free = [&](std::uint32_t address, const std::vector<std::uint8_t>& bytes) {
        check_free(image, world.rom + (address - world.ram), bytes.size());
        image.put_overlay_bytes(3, address, bytes);
    };
    for (const std::int16_t area : kAreas) {
        put_free(game::section03::kAreaTable + 4 * static_cast<std::uint32_t>(area), words({kAreaRecord}));
    }
    put_free(kAreaRecord, words({kRoomRecord, kSpawnList, 0, 0}));
    const std::vector<std::uint8_t> spawns = spawn_list(kPoints, kSpawnList, kSpawnListEnd);
    check_free(image, kSpawnLists + kSpawnList, spawns.size());
    image.cartridge().put(kSpawnLists + kSpawnList, spawns);
    check_free(image, kSceneCutscene, kTracklessCutsceneSize);
    check_free(image,
               world.rom + (game::section03::kCutsceneTable +
                            8 * static_cast<std::uint32_t>(kSceneArea - game::section03::kFirstEventArea) - world.ram),
               8);
    image.put_area_cutscene(kSceneArea, kSceneCutscene, {});

    // The pickup's kind, which the player touches, and its list; of unit scale, from its halfword and
    // the factor every pickup kind's scale shares (no other pickup lies in the image).
    namespace s3 = game::section03;
    namespace fn = game::section03::fn;
    constexpr game::ObjectKindRoutines kWorldKinds[] = {VELM_SECTION03_KIND_TABLE(VELM_STAGE_KIND_ROUTINES)};
    const game::ObjectKindRoutines pickup = stage_kinds::kind_row(kWorldKinds, kPickupKind);
    const std::uint32_t descriptor = s3::object_kind_address(kPickupKind);
    put_free(descriptor, words({pickup.spawn, pickup.per_frame, pickup.contact}));
    put_free(descriptor + stage_kinds::kKindHitPointsByte, {stage_kinds::kKindHitPoints});
    put_free(s3::kPickup123List, stage_kinds::description_list({s3::kPickup123List, kPickupKind, 0, false}));
    put_free(s3::kPickupKindScales + 2u * static_cast<std::uint32_t>(kPickupKind - s3::kFirstPickupKind), halves({1}));
    put_free(s3::kPickupKindScaleFactor, double_bytes(1.0));
}

}  // namespace gift_chain

}  // namespace

// Its kinds' rows of the road's stages. In area 133 the standing talker of kind 47 greets the
// arriving player, the pacers pace at near places and the talkers stand ahead on the way on.
std::span<const stage_kinds::StageKind> stage_rows() {
    using namespace stage_kinds;
    using namespace kinds;
    static const std::vector<StageKind> rows =
        placed(133, 1,
               and_talking(and_running({arriving(talking(running_kind(kOverlay, kKinds, 47)))}, kOverlay, kKinds,
                                       {56, 57, 58, 59, 60, 61, 62, 63, 64, 24}),
                           kOverlay, kKinds,
                           {{52, kFirstSpawnValue},
                            {27},
                            {28},
                            {51, kFirstSpawnValue},
                            {53, kFirstSpawnValue},
                            {26, 0, true},
                            {48, 0, true},
                            {65, 0, true}}));
    return rows;
}

void put(GameImageRows& image) {
    stage_kinds::put_stage_kinds(image, kinds::kData, stage_rows());
    const ModeOverlay& world = *mode_overlay(3);
    const std::vector<std::uint8_t> record = words({kRoomRecord, kStorySpawnList, 0, 0});
    check_free(image, world.rom + (kStoryAreaRecord - world.ram), record.size());
    for (const std::int16_t area : kStoryAreas) {
        check_free(image, world.rom + (game::section03::kAreaTable + 4 * static_cast<std::uint32_t>(area) - world.ram),
                   4);
        image.put_overlay_word(3, game::section03::kAreaTable + 4 * static_cast<std::uint32_t>(area), kStoryAreaRecord);
    }
    image.put_overlay_bytes(3, kStoryAreaRecord, record);
    const std::vector<std::uint8_t> spawns = spawn_list(kStoryPoints, kStorySpawnList, kStorySpawnListEnd);
    check_free(image, kSpawnLists + kStorySpawnList, spawns.size());
    image.cartridge().put(kSpawnLists + kStorySpawnList, spawns);
    namespace text = game::section01::text;
    const std::vector<std::uint8_t> arrival =
        halves({static_cast<std::int16_t>(text::kCommonMarker), static_cast<std::int16_t>(kArrivalCharacter),
                static_cast<std::int16_t>(text::kMessageEnd)});
    check_free(image, world.rom + (kArrivalText - world.ram), arrival.size());
    image.put_overlay_bytes(3, kArrivalText, arrival);
    for (const std::uint32_t message : {game::section03::kArrival189Message, game::section03::kArrival237Message,
                                        game::section03::kArrival250Message, game::section03::kArrival251Message}) {
        check_free(image, world.rom + (message - world.ram), 4);
        image.put_overlay_word(3, message, kArrivalText);
    }
    gift_chain::put(image, world);
    for (const std::uint32_t item : kHeldItems) {
        image.put_overlay_bytes(1, game::section01::kItemDefaults + item, {1});
    }
}

}  // namespace test_support::section44_image_rows
