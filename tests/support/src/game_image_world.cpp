// The world's first stage in the game image: area 350, where a new file begins. What the world's
// entry and the stage set-up read lies in the data of the overlays that carry them (sections 1
// and 3), at the cartridge offsets the kernel's overlay copies read; the area's spawn list lies in
// the cartridge's spawn-list block; the player's, the float object's and the room's items are
// models, an animation, a room of one scenery piece and a flat collision floor. Values the
// game leaves to the cartridge are synthetic and told apart from their neighbours.
#include "test_support/game_image.h"

#include "test_support/image_bytes.h"
#include "test_support/stage_kind_rows.h"

#include "formats/display_list.h"
#include "game/section00/camera.h"
#include "game/section00/math.h"
#include "game/section00/matrix.h"
#include "game/section00/random_angles.h"
#include "game/section01/message_window.h"
#include "game/section03/contact_detection.h"
#include "game/section03/functions.h"
#include "game/section03/object_motion.h"
#include "game/section03/player_motion.h"
#include "game/section03/player_parts.h"
#include "game/section03/render_state.h"
#include "game/section03/spawner.h"
#include "game/section03/stage_setup.h"

#include <algorithm>
#include <bit>
#include <iterator>
#include <map>
#include <span>
#include <stdexcept>

namespace test_support {

namespace {
// Named after the file: the library compiles in batches, and each file gives its own names.
namespace game_image_world {

// The collision query's doubles in section 0's data: the snap biases, the cells per world unit,
// and the best ground and ceiling a query starts from (the values that mean "none found").
constexpr std::uint32_t kSnapBiases = 0x8007DB80;  // four doubles: +x, -x, +z, -z
constexpr double kSnapBias[] = {0.25, 0.375, 0.125, 0.4375};
constexpr std::uint32_t kCellsPerUnit = 0x8007DBA0;
constexpr std::uint32_t kStartBestGround = 0x8007DBA8;
constexpr std::uint32_t kStartBestCeiling = 0x8007DBB0;
constexpr std::uint32_t kPlaneDivisor = 0x8007CEA0;
constexpr double kPlaneDivisorValue = 4.0;

// Section 0's sine and cosine constants: the odd polynomial's coefficients (those of the sine's
// series), 1/pi and pi split in a high and a low part, the rounding terms, the cosine's quotient
// offset of one half (cos x = -sin(x - (n + 1/2) pi) for the nearest n), and the results for large
// and NaN arguments; the degrees-to-radians factor of the axis rotation, and pi again as the
// divisor of the arc tangent's radians-to-degrees step.
constexpr double kSeries[] = {-1.0 / 6.0, 1.0 / 120.0, -1.0 / 5040.0, 1.0 / 362880.0};
constexpr double kPi = 3.14159265358979323846;
constexpr double kPiHigh = 3.1415926218032837;  // pi rounded to single precision
constexpr double kHalf = 0.5;
constexpr std::uint32_t kLargeArgumentSine = 0x00000000;    // 0.0
constexpr std::uint32_t kLargeArgumentCosine = 0x3F800000;  // 1.0
constexpr std::uint32_t kNanResult = 0x7FC00000;
constexpr float kDegreesToRadians = static_cast<float>(kPi / 180.0);

// The player's state tables in section 3's data: the free state of each stick level 0 to 4 (the
// free ground states 1 to 5), the walking animation of each level 1 to 4 (slots of the player's
// animation list), and the footstep interval of the walking states 2 to 5, in ticks.
constexpr std::uint32_t kFreeStates = 0x801FA39C;
constexpr std::uint8_t kFreeStateOfLevel[] = {1, 2, 3, 4, 5};
constexpr std::uint32_t kLocomotionAnimations = 0x801FA3A4;
constexpr std::uint8_t kAnimationOfLevel[] = {0, 21, 22, 23, 24};
constexpr std::uint32_t kFootstepIntervals = 0x801FA6AA;
constexpr std::uint8_t kWalkingFootsteps[] = {11, 9, 7, 5};

// The player state table in section 3's data: each state's control and motion routine. The road
// needs the free ground states 1 to 5, the area exit, state 59, and the arrival, state 67; a
// player left standing, the idle fidget, state 64, and the tired idle, state 65; a player who
// touches a kind, the hit states 32 to 36 (the knock-back in the air or on the ground, its landing
// and recovery); a player with a part set on who presses B, the item-use states 17 and 18; a player who talks, state 66, held while the message freezes the world (its
// control does nothing); the others stay empty, so a state the road did not expect ends the run
// at its first call.
constexpr std::uint32_t kPlayerStateTable = 0x801FA6B0;
constexpr std::uint32_t kExitState = 59;
constexpr std::uint32_t kArrivalState = 67;
constexpr std::uint32_t kIdleFidgetState = 64;
constexpr std::uint32_t kIdleTiredState = 65;
constexpr std::uint32_t kHeldState = 66;
struct StateRoutines {
    std::uint32_t state;
    std::uint32_t control;
    std::uint32_t motion;
};
// The item-use states a worn part set's B starts, on the ground (17) and in the air (18): their
// animation plays on past the attack frame, 18, to its end.
constexpr StateRoutines kItemUseStates[] = {
    {17, game::section03::fn::velm_player_item_use_17_control, game::section03::fn::velm_player_item_use_17_motion},
    {18, game::section03::fn::velm_player_item_use_18_control, game::section03::fn::velm_player_item_use_18_motion},
};
constexpr StateRoutines kHitStates[] = {
    {32, game::section03::fn::velm_player_hurt_air_control, game::section03::fn::velm_player_hurt_air_motion},
    {33, game::section03::fn::velm_player_hurt_air_landing_control, game::section03::fn::velm_player_brake_motion},
    {34, game::section03::fn::velm_player_hurt_air_recover_control, game::section03::fn::velm_player_stop_motion},
    {35, game::section03::fn::velm_player_hurt_ground_control, game::section03::fn::velm_player_hurt_ground_motion},
    {36, game::section03::fn::velm_player_hurt_ground_landing_control, game::section03::fn::velm_player_brake_motion},
};

// The characters' records in section 1's data, 28 bytes each: ground speeds of the stick levels 0
// to 4, flight and float speeds, jump speed and gravity, maximum health; each character's own.
constexpr std::uint32_t kCharacterRecords = 0x801B8370;
constexpr std::uint32_t kCharacterRecordSize = 28;

// The player's resource tables in section 3's data.
constexpr std::uint32_t kPlayerResourceLists = 0x801FA130;
constexpr std::uint32_t kPlayerResourceOffsets = 0x801FA1A4;
constexpr std::uint32_t kPlayerItemResources = 0x801FA238;
constexpr std::uint32_t kPlayerFloatResources = 0x801FA274;
constexpr std::uint32_t kCharacters = 6;

// Table-0 items the player's tables name: the main model, the float object's model and
// animation. Each character's list numbers are moved by its own offset, and only the main models
// of character 1, whom a new game starts with, and of character 0, whom the title's demo plays,
// are models: another character's read loads an image block. The held item's model of both is a
// model too, which the idle fidget puts in the player's hand.
constexpr std::uint32_t kPlayerModelEntry = 3001;
constexpr std::int16_t kCharacterOffsetStep = 11;
constexpr std::uint32_t kNewGameCharacter = 1;
constexpr std::uint32_t kPlayerModelItem = kPlayerModelEntry + kCharacterOffsetStep * kNewGameCharacter;
// Every one of the player's 50 animation slots holds the same still animation but the idle
// fidget's (slot 32), an animation of its own length that the fidget plays to its end, and the
// hit states' (slots 27 to 30) and the item-use states' (17 and 18), which play the same one to
// their ends: a still animation never ends, and a knocked-back player would lie on the ground for
// ever, an attacking one never reach the attack's frame.
constexpr std::uint32_t kPlayerAnimationEntry = 3004;
constexpr std::uint32_t kFidgetAnimationSlot = 32;
constexpr std::uint32_t kEndingAnimationSlots[] = {27, 28, 29, 30, 17, 18};
constexpr std::uint32_t kFidgetAnimationEntry = 3006;
constexpr float kFidgetAnimationLength = 40.0f;
constexpr std::uint32_t kPlayerAnimationItem = kPlayerAnimationEntry + kCharacterOffsetStep * kNewGameCharacter;
constexpr std::uint32_t kDemoCharacter = 0;
constexpr std::uint32_t kDemoModelItem = kPlayerModelEntry + kCharacterOffsetStep * kDemoCharacter;
constexpr std::uint32_t kDemoAnimationItem = kPlayerAnimationEntry + kCharacterOffsetStep * kDemoCharacter;
constexpr std::uint32_t kPlayerAnimationSlots = 50;
// The sprite animations the player runs in part slot 4, 12-byte scripts by number: the plain one
// (0), the hit states' (1 and 3), the idle fidget's (2 and 5) and the tired idle's (4) each one
// frame, image 0 of the player's list 3, held for a few ticks, then the script's end. The frame
// and delay lists lie in a stretch of section 3's data that no table holds.
constexpr std::uint32_t kPlayerSpriteScript = 0x801FA1F0;
constexpr std::uint32_t kPlayerSpriteScriptSize = 12;
constexpr std::uint32_t kPlayerSpriteScripts[] = {0, 1, 2, 3, 4, 5};
constexpr std::uint32_t kPlayerSpriteFrames = 0x80201838;
constexpr std::uint32_t kPlayerSpriteDelays = 0x8020183C;
constexpr std::uint8_t kPlayerSpriteDelay = 6;
constexpr std::uint8_t kPlayerSpriteSegments[] = {0x08, 0x09};
constexpr std::uint32_t kPlayerSpriteImageEntry = 3005;
// The player's hit shapes, which a kind's contacts with the player test: one sphere 40 above the
// feet, 30 wide, in the shapes' bounds.
constexpr std::uint32_t kPlayerHitShapeEntry = 3007;
constexpr std::int16_t kPlayerHitHeight = 40;
constexpr std::int16_t kPlayerHitRadius = 30;
// The list in section 3's data that every object without hit shapes of its own uses (every kind
// of the image's stages): one sphere 25 above the object's feet, 45 wide.
constexpr std::int16_t kDefaultHitHeight = 25;
constexpr std::int16_t kDefaultHitRadius = 45;
constexpr std::uint32_t kFloatModelItem = 3002;
constexpr std::uint32_t kFloatAnimationItem = 3003;
constexpr std::uint32_t kItemModelBase = 3010;  // + character: kind-1 slot 3
constexpr std::uint32_t kItemPartsBase = 3020;  // + 4 x character + k: kind-3 slots 40..43
// The message window's large frame, four pieces of 32 x 18 texels (4-bit, a palette of 16
// colours): every texel of one colour, which no other picture of the world shows.
constexpr std::uint32_t kLargeFrameFirstItem = 2556;
constexpr std::uint32_t kFramePieces = 4;
constexpr std::uint32_t kFramePieceWidth = 32;
constexpr std::uint32_t kFramePieceHeight = 18;
constexpr std::uint16_t kFrameColour = 0xF929;  // 5-5-5-1: (31, 4, 20), opaque
// The models the world's systems create at every stage: the player's shadow.
constexpr std::uint32_t kShadowModelItem = 775;

// The first area: its record, its room record, the room's entry table, in a stretch of section
// 3's data the game's own tables leave to the area records; and its spawn list in the block of
// spawn lists.
constexpr std::int32_t kFirstArea = stage_kinds::kFirstArea;
constexpr std::uint32_t kAreaTable = 0x80201A74;
constexpr std::uint32_t kAreaRecord = 0x80201A00;
constexpr std::uint32_t kRoomRecord = 0x80201A20;
constexpr std::uint32_t kRoomEntries = 0x80201A50;
constexpr std::uint32_t kSpawnLists = 0x15F040;
constexpr std::uint32_t kFirstAreaSpawnList = 20 * 37;
constexpr std::uint32_t kRoomModelItem = 301;      // table 50: the room's scenery list
constexpr std::uint32_t kRoomCollisionItem = 302;  // table 50: the floor
constexpr std::uint32_t kPanelsPieceItem = 40;     // table 51: the room's one piece
constexpr std::uint32_t kRoomDrawDistance = 0x00C35000;
// Fog off; the background colour, and a fog range the world's draw reads.
constexpr std::uint8_t kRoomColour[] = {0x2C, 0x5A, 0x87};
constexpr std::int16_t kFogNear = 991;
constexpr std::int16_t kFogFar = 999;
constexpr std::uint8_t kRoomCameraSetUp = 0;
// Entry 0: where the player arrives (x, y, z, heading in degrees).
constexpr std::int16_t kEntry0[] = {120, 0, -340, 90};
constexpr std::int16_t kEntry1[] = {-260, 0, 410, 270};

// The title's first demonstration of the world: area 169 on the first area's room, and its
// recorded input, 8-byte records (stick x, stick y, buttons held, newly pressed) to the end
// marker: the stick pushed for a few ticks, one way then another, then let go.
constexpr std::int32_t kDemoArea = 169;
struct DemoInput {
    std::int16_t stick_x, stick_y;
    std::uint16_t held, pressed;
    int ticks;
};
constexpr DemoInput kDemoInput[] = {{0, 70, 0, 0, 12}, {-45, 30, 0, 0, 8}, {0, 0, 0, 0, 6}};

// The areas' cutscenes (every area from 350 on starts one): a script of eight track offsets (0 for
// a track without a stream), the message table's offset, then the streams and the message table.
// The first area's one stream sets event flag 3, which lets the world's screen selector open the
// part-set screen, and ends: the cutscene is over at its first update and the player is free.
constexpr std::uint32_t kCutsceneTable = 0x801FAC90;
constexpr std::int32_t kFirstCutsceneArea = 350;
constexpr std::uint32_t kFirstAreaCutscene = 0x160600;
// The event area the town's guide leads to starts a cutscene without a track: it is over at once,
// and the area's arrival sets its story flag.
constexpr std::int32_t kGuideEventArea = stage_kinds::kGuideEventArea;
constexpr std::uint32_t kGuideEventCutscene = 0x160680;
constexpr std::uint32_t kCutsceneTracks = 8;
constexpr std::uint32_t kCutsceneStreams = 0x28;
constexpr std::uint32_t kCutsceneMessagesSize = 0x18;
constexpr std::uint16_t kOpcodeEndOfTrack = 0;
constexpr std::uint16_t kOpcodeEndOfBatch = 1;
constexpr std::uint16_t kOpcodeFlagSet = 8;
constexpr std::int16_t kPartSetFlag = 3;
const std::vector<std::int16_t> kFirstAreaStream{kOpcodeFlagSet, kPartSetFlag, kOpcodeEndOfBatch, kOpcodeEndOfTrack};

// The stages the player walks through, each an area on the first area's room: a spawn point of
// one kind of each of its overlays at least, so that the overlays load with the area
// (test_support/stage_kind_rows.h says where each lies). Each room's floor ends in an exit surface
// (exit 0), which the area's exit table leads to the next stage; the last has none.
struct Stage {
    std::int16_t area;
    std::uint32_t record;      // the area record, in section 3's data
    std::uint32_t spawn_list;  // offset in the block of spawn lists
    std::uint32_t exits;       // its exit table, or 0
};
constexpr std::uint32_t kExitTables = 0x80201980;
constexpr std::uint32_t kExitTableSize = 8;
// The later stages' exit tables and area records, before the first stages' exit tables.
constexpr std::uint32_t kLaterExitTables = 0x80201900;
constexpr std::uint32_t kLaterAreaRecords = 0x80201930;
// The stages after area 128: the records of areas 129-134 (0x10 apart) and the exit tables of
// areas 128-133 (8 apart), before the later stages' exit tables.
constexpr std::uint32_t kLastAreaRecords = 0x80201840;
constexpr std::uint32_t kLastExitTables = 0x802018A0;
// The stages whose kinds run, straight on from the first: the records of areas 135-137 (0x10
// apart) and their exit tables (8 apart), in stretches of section 3's data no other table holds.
constexpr std::uint32_t kRunningAreaRecords = 0x80201800;
constexpr std::uint32_t kRunningExitTables = 0x802018D0;
// The event area's record and exit table, in a stretch of section 3's data between the first
// stages' records and the first area's.
constexpr std::uint32_t kEventAreaRecord = 0x802019E0;
constexpr std::uint32_t kEventAreaExits = 0x802019F0;
// The road's stages in the order the player walks them; each section's image rows give the kinds
// that stand in them, each tagged with its area and its place in the area's spawn list.
constexpr Stage kStages[] = {
    {kFirstArea, kAreaRecord, kFirstAreaSpawnList, kExitTables},
    {135, kRunningAreaRecords, kFirstAreaSpawnList + 0x800, kRunningExitTables},
    {136, kRunningAreaRecords + 0x10, kFirstAreaSpawnList + 0x880, kRunningExitTables + kExitTableSize},
    {137, kRunningAreaRecords + 0x20, kFirstAreaSpawnList + 0x900, kRunningExitTables + 2 * kExitTableSize},
    {120, 0x802019A0, kFirstAreaSpawnList + 0x80, kExitTables + kExitTableSize},
    {121, 0x802019B0, kFirstAreaSpawnList + 0xE70, kExitTables + 2 * kExitTableSize},
    // The event area the guide leads to: its arrival sets event flag 1, with which section 9's
    // kind 587 comes; its exit leads on.
    {kGuideEventArea, kEventAreaRecord, kFirstAreaSpawnList + 0xD00, kEventAreaExits},
    {122, 0x802019C0, kFirstAreaSpawnList + 0xF90, kExitTables + 3 * kExitTableSize},
    {123, 0x802019D0, kFirstAreaSpawnList + 0x200, kLaterExitTables},
    {124, kLaterAreaRecords, kFirstAreaSpawnList + 0x280, kLaterExitTables + kExitTableSize},
    {125, kLaterAreaRecords + 0x10, kFirstAreaSpawnList + 0x300, kLaterExitTables + 2 * kExitTableSize},
    {126, kLaterAreaRecords + 0x20, kFirstAreaSpawnList + 0x380, kLaterExitTables + 3 * kExitTableSize},
    {127, kLaterAreaRecords + 0x30, kFirstAreaSpawnList + 0x400, kLaterExitTables + 4 * kExitTableSize},
    {128, kLaterAreaRecords + 0x40, kFirstAreaSpawnList + 0x480, kLastExitTables},
    {129, kLastAreaRecords, kFirstAreaSpawnList + 0x500, kLastExitTables + kExitTableSize},
    {130, kLastAreaRecords + 0x10, kFirstAreaSpawnList + 0x580, kLastExitTables + 2 * kExitTableSize},
    {131, kLastAreaRecords + 0x20, kFirstAreaSpawnList + 0x600, kLastExitTables + 3 * kExitTableSize},
    {132, kLastAreaRecords + 0x30, kFirstAreaSpawnList + 0x680, kLastExitTables + 4 * kExitTableSize},
    {133, kLastAreaRecords + 0x40, kFirstAreaSpawnList + 0xA80, kLastExitTables + 5 * kExitTableSize},
    {134, kLastAreaRecords + 0x50, kFirstAreaSpawnList + 0x780, 0},
};

// The story's event areas 370, whose arrival sets flag 123, and 363, whose arrival sets flag 126,
// the town 256 their exit leads to and the town 285, all on one record (the towns' exit leads back
// to 256); sections 9 and 18 give its kinds. No stage of the road's walk leads here
// (tests/section03/world_story_test.cpp plays it).
constexpr std::int32_t kStoryTown = 256;
constexpr std::int32_t kJumperTown = 285;
constexpr std::uint32_t kStoryEventCutscene = 0x1606C0;
constexpr std::int32_t kLaterEventArea = 363;
constexpr std::uint32_t kLaterEventCutscene = 0x160780;
// The towns' arrival messages' text, in a stretch of section 3's data no table holds, of a
// character the talks' font draws (game_image_stage_kinds.cpp).
constexpr std::uint32_t kStoryTownText = 0x80201928;
constexpr std::int16_t kStoryTownCharacter = 0x1234;
const Stage kStoryEventArea{stage_kinds::kStoryEventArea, 0x802018E8, kFirstAreaSpawnList + 0x100, 0x802018F8};
constexpr std::int16_t kFarX = 30000;
constexpr std::int16_t kFarZ = -30000;
// Where a running stage's spawn points lie, by their order in its list: to both sides of the
// player's way on from the entry (x 120, z -340 to the exit strip at z 400), well within the
// spawn distance and clear of the way.
// The places past the first four hold the towns' other characters, who walk or pace a hundred
// units or so from them: farther out to the sides, clear of the others and of the way. The one
// behind the entry lies past z = -800, where section 8's kind 22 ends the stretch it walks.
constexpr std::int16_t kNearPlaces[][2] = {{-280, -120}, {330, -180}, {-380, 160},  {620, 220},
                                           {-700, -300}, {800, -350}, {-750, 100},  {900, 0},
                                           {-650, 450},  {750, 500},  {-600, -900}, {1000, 300}};
// Where a talker the player meets on its way on stands: straight ahead of the entry, well short
// of the exit strip.
constexpr std::int16_t kAheadOfTheEntry = -150;
// Talkers met one after another on the way on stand this far apart, each beyond the reach of the
// last, the last well short of the exit strip. They stand on the floor: the player who walks the
// line steps up onto one that floats at the spawn height, and passes over its reach.
constexpr std::int16_t kTalkerSpacing = 55;
// The height of the other spawn points, which the kinds keep or leave for the floor below.
constexpr std::int16_t kSpawnHeight = 40;
// A stage with a guide spaces its talkers wider, at the spawn height: a kind's touch may knock the
// player on along the way, past the next talker's reach.
constexpr std::int16_t kGuidedTalkerSpacing = 100;
// Where the kinds the player attacks stand: along the arrival's heading (90 degrees, towards +x),
// one behind the other, where the shot still strikes (15 units a tick for its 20 ticks of flight;
// it strikes nothing while it fades).
constexpr std::int16_t kAttackDistance = 160;
constexpr std::int16_t kAttackedSpacing = 70;

// The kinds that stand in a stage, in the order of its spawn list, from the sections' rows: each
// row names an area a stage holds, and the rows of an area fill its places from 0 without a gap.
std::vector<stage_kinds::StageKind> stage_kinds_of(const std::vector<stage_kinds::StageKind>& rows, std::int16_t area) {
    std::vector<stage_kinds::StageKind> kinds;
    for (const stage_kinds::StageKind& k : rows) {
        const bool staged =
            k.area == kStoryEventArea.area || std::any_of(std::begin(kStages), std::end(kStages),
                                                          [&](const Stage& stage) { return stage.area == k.area; });
        if (!staged) {
            throw std::out_of_range("a stage row names an area no stage holds");
        }
        if (k.area == area) {
            kinds.push_back(k);
        }
    }
    std::sort(kinds.begin(), kinds.end(), [](const auto& a, const auto& b) { return a.place < b.place; });
    for (std::size_t p = 0; p < kinds.size(); ++p) {
        if (kinds[p].place != p) {
            throw std::out_of_range("a stage's rows leave a place empty or fill one twice");
        }
    }
    return kinds;
}

// The floor: a square at height 0 over a 4000-unit grid of 4 x 4 cells, two triangles of ground
// and, from z = 400 to its far side, two of the room's exit 0: the player who walks on from the
// entry reaches it.
constexpr std::int32_t kFloorHalf = 2000;
constexpr std::int32_t kExitStripStart = 400;
constexpr std::uint32_t kFloorCells = 16;
constexpr std::uint32_t kGroundAttribute = 0x00000010;  // ordinary ground, told apart by its low byte
constexpr std::uint32_t kExitAttribute = 0xF1000012;    // surface code 241, exit 0
constexpr std::uint16_t kTriangleListEnd = 0xFFFF;

void append_u16(std::vector<std::uint8_t>& bytes, std::uint16_t value) {
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
    bytes.push_back(static_cast<std::uint8_t>(value));
}

void append_float(std::vector<std::uint8_t>& bytes, float value) {
    append_u32(bytes, std::bit_cast<std::uint32_t>(value));
}

void pad_to(std::vector<std::uint8_t>& bytes, std::size_t size) { bytes.resize(size, 0); }

void put_u32_at(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
    }
}

// An image block of kind 5 (4-bit texels and a palette): its header (kind, palette entries, width,
// height), the palette, then the texels, all of palette entry 1.
std::vector<std::uint8_t> frame_piece() {
    constexpr std::uint32_t kPaletteImageKind = 5;
    constexpr std::uint32_t kPaletteColours = 16;
    std::vector<std::uint8_t> block;
    for (const std::uint32_t word : {kPaletteImageKind, kPaletteColours, kFramePieceWidth, kFramePieceHeight}) {
        append_u32(block, word);
    }
    for (std::uint32_t colour = 0; colour < kPaletteColours; ++colour) {
        append_u16(block, kFrameColour);
    }
    block.insert(block.end(), kFramePieceWidth * kFramePieceHeight / 2, 0x11);
    return block;
}

// A model of one node without a mesh: a node table of one entry (no mesh, the pose at rest, no
// children nor siblings), an empty mesh table and no vertices.
std::vector<std::uint8_t> rest_node() {
    std::vector<std::uint8_t> node;
    append_u32(node, 0xFFFFFFFF);  // no mesh
    for (const float word : {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f}) {
        append_float(node, word);
    }
    append_u32(node, 0);  // next sibling
    append_u32(node, 0);  // first child
    return node;
}

std::vector<std::uint8_t> one_node_model(std::uint32_t translation_scale) {
    constexpr std::size_t kHeader = 0x60;
    std::vector<std::uint8_t> model(kHeader, 0);
    const std::vector<std::uint8_t> node = rest_node();
    const auto end = static_cast<std::uint32_t>(kHeader + node.size());
    put_u32_at(model, 0x0C, end);      // mesh table
    put_u32_at(model, 0x14, kHeader);  // node table
    put_u32_at(model, 0x2C, end);      // vertices (none)
    put_u32_at(model, 0x34, end);      // morph targets (none)
    put_u32_at(model, 0x3C, translation_scale);
    // Step order x, y, z and axis order z, x, y, each read from its last byte back.
    model[0x55] = 2;
    model[0x56] = 1;
    model[0x57] = 0;
    model[0x5D] = 1;
    model[0x5E] = 0;
    model[0x5F] = 2;
    model.insert(model.end(), node.begin(), node.end());
    pad_to(model, end + 16);
    return model;
}

// An animation without channels over the same single node.
std::vector<std::uint8_t> still_animation() {
    constexpr std::size_t kHeader = 0x30;
    std::vector<std::uint8_t> animation(kHeader, 0);
    const std::vector<std::uint8_t> node = rest_node();
    const auto end = static_cast<std::uint32_t>(kHeader + node.size());
    put_u32_at(animation, 0x14, kHeader);  // node table
    put_u32_at(animation, 0x1C, end);      // channels (none: the count at +0x1A is 0)
    put_u32_at(animation, 0x24, end);      // curves
    animation.insert(animation.end(), node.begin(), node.end());
    pad_to(animation, end + 16);
    return animation;
}

// The room's scenery list: one piece at the origin, unturned; then the list's end.
std::vector<std::uint8_t> one_piece_scenery() {
    std::vector<std::uint8_t> list;
    append_u32(list, kPanelsPieceItem);
    pad_to(list, 40);
    append_u32(list, 0xFFFFFFFF);
    pad_to(list, 96);
    return list;
}

// The piece: two flat-coloured panels upright in the plane z = 0, as the room's camera sees them a
// left one and a shorter right one, a gap between them. Each panel is two triangles of one
// colour, unlit (the vertices' colours are the shade), drawn in the scenery's first pass. The
// colours' channels are 0, 8, 16, 24 or 255, which a 5-bit channel holds exactly whether or not
// the picture is dithered.
struct PanelVertex {
    std::int16_t x, y;
    std::uint8_t red, green, blue;
};
constexpr PanelVertex kPanelVertices[] = {
    {-207, -207, 0xFF, 0x18, 0x08}, {-7, -207, 0xFF, 0x18, 0x08}, {-7, 62, 0xFF, 0x18, 0x08},
    {-207, 62, 0xFF, 0x18, 0x08},   {7, -207, 0x10, 0x08, 0xFF},  {207, -207, 0x10, 0x08, 0xFF},
    {207, -50, 0x10, 0x08, 0xFF},   {7, -50, 0x10, 0x08, 0xFF},
};

std::vector<std::uint8_t> panels_piece() {
    // The model data: its header, one mesh entry, one material and the list's end, the display
    // list, the vertices.
    constexpr std::uint32_t kMeshEntry = 0x50;
    constexpr std::uint32_t kMaterials = 0x70;
    constexpr std::uint32_t kMaterialSize = 44;
    constexpr std::uint32_t kDisplayList = kMaterials + 2 * kMaterialSize;
    constexpr std::uint32_t kVertices = kDisplayList + 4 * 8;
    constexpr std::uint32_t kDataSegment = 5;
    constexpr std::uint32_t kVertexSegment = 6;
    std::vector<std::uint8_t> piece(kMeshEntry, 0);
    put_u32_at(piece, 0x0C, kMeshEntry);
    put_u32_at(piece, 0x2C, kVertices);
    put_u32_at(piece, 0x44, kDataSegment);
    put_u32_at(piece, 0x4C, kVertexSegment);

    // The mesh entry: its materials, the first pass, opaque, an ordinary matrix (the piece does
    // not turn to the camera), no highlight, no texture generation, no culling.
    append_u32(piece, kMaterials);
    append_u32(piece, 24);
    append_u32(piece, 0x000000FF);  // alpha in the last byte
    for (const std::uint32_t word : {26u, 0u, 0u, 0u}) {
        append_u32(piece, word);
    }
    pad_to(piece, kMaterials);

    // The material: its display list, an opaque surface, the shade-only combine kind (16),
    // lighting off (21) and shaded (22); its colours, unused by that combiner, told apart.
    for (const std::uint32_t word : {kDisplayList, 11u, 16u, 21u, 22u, 0x11u, 0x22u, 0x33u, 0x44u, 0x55u, 0x66u}) {
        append_u32(piece, word);
    }
    pad_to(piece, kDisplayList);  // the list's end: a material without a display list

    namespace gbi = formats::gbi;
    append_u32(piece, gbi::vertex_word(std::size(kPanelVertices), 0));
    append_u32(piece, kVertexSegment << 24);
    for (const std::uint32_t first : {0u, 4u}) {
        append_u32(piece, gbi::opcode_word(gbi::op::kTriangle2) | gbi::triangle_word(first, first + 1, first + 2));
        append_u32(piece, gbi::triangle_word(first, first + 2, first + 3));
    }
    append_u32(piece, gbi::kEndDisplayList);
    append_u32(piece, 0);

    for (const PanelVertex& v : kPanelVertices) {
        append_u16(piece, static_cast<std::uint16_t>(v.x));
        append_u16(piece, static_cast<std::uint16_t>(v.y));
        append_u32(piece, 0);  // z 0, no flag
        append_u32(piece, 0);  // no texture coordinates
        piece.insert(piece.end(), {v.red, v.green, v.blue, 0xFF});
    }
    return piece;
}

// The floor mesh: bounds, then the triangles (corners x, z; plane a, b, c, d; attribute), the
// triangle lists and each cell's first list entry. Both triangles wind so that a point on them
// lies on the inner side of every edge for an upward plane (b = 1).
std::vector<std::uint8_t> flat_floor() {
    struct Rectangle {
        float x0, z0, x1, z1;
        std::uint32_t attribute;
    };
    constexpr float h = static_cast<float>(kFloorHalf);
    constexpr float e = static_cast<float>(kExitStripStart);
    constexpr Rectangle kRectangles[] = {{-h, -h, h, e, kGroundAttribute}, {-h, e, h, h, kExitAttribute}};
    constexpr std::uint32_t kTriangleCount = 2 * std::size(kRectangles);
    constexpr std::uint32_t kHeader = 0x20;
    constexpr std::uint32_t kTriangles = kHeader;
    constexpr std::uint32_t kLists = kTriangles + kTriangleCount * 44;
    constexpr std::uint32_t kCellHeads = kLists + 2 * (kTriangleCount + 2);
    std::vector<std::uint8_t> mesh;
    for (const std::int32_t bound : {-kFloorHalf, -kFloorHalf, kFloorHalf, kFloorHalf}) {
        append_u32(mesh, static_cast<std::uint32_t>(bound));
    }
    for (const std::uint32_t offset : {kTriangles, kLists, kCellHeads}) {
        append_u32(mesh, offset);
    }
    pad_to(mesh, kHeader);
    for (const Rectangle& r : kRectangles) {
        const float corners[2][6] = {{r.x0, r.z0, r.x1, r.z1, r.x1, r.z0}, {r.x0, r.z0, r.x0, r.z1, r.x1, r.z1}};
        for (std::uint32_t t = 0; t < 2; ++t) {
            for (const float corner : corners[t]) {
                append_float(mesh, corner);
            }
            for (const float plane : {0.0f, 1.0f, 0.0f, 0.0f}) {
                append_float(mesh, plane);
            }
            append_u32(mesh, r.attribute + t);
        }
    }
    // One list of every triangle, which every cell starts at; its end twice.
    for (std::uint16_t t = 0; t < kTriangleCount; ++t) {
        append_u16(mesh, t);
    }
    append_u16(mesh, kTriangleListEnd);
    append_u16(mesh, kTriangleListEnd);
    for (std::uint32_t cell = 0; cell < kFloorCells; ++cell) {
        append_u16(mesh, 0);
    }
    pad_to(mesh, (mesh.size() + 15) / 16 * 16);
    return mesh;
}

}  // namespace game_image_world
}  // namespace

void GameImage::put_world() {
    put_math_constants();
    put_collision_constants();
    put_world_state_lists();
    put_player_tables();
    put_first_area();
    put_stage_overlay();
    put_stage_kinds();
    put_world_items();
}

void GameImage::put_math_constants() {
    using namespace game_image_world;
    namespace s0 = game::section00;
    for (const s0::TrigConstants& trig : {s0::kSineConstants, s0::kCosineConstants}) {
        const std::uint32_t coefficients[] = {trig.c1, trig.c2, trig.c3, trig.c4};
        for (std::uint32_t i = 0; i < 4; ++i) {
            put_boot_double(coefficients[i], kSeries[i]);
        }
        put_boot_double(trig.reciprocal_pi, 1.0 / kPi);
        put_boot_double(trig.pi_high, kPiHigh);
        put_boot_double(trig.pi_low, kPi - kPiHigh);
    }
    put_boot_word(s0::kSineConstants.large_argument_result, kLargeArgumentSine);
    put_boot_word(s0::kCosineConstants.large_argument_result, kLargeArgumentCosine);
    put_boot_double(s0::kSineRoundUp, kHalf);
    put_boot_double(s0::kSineRoundDown, kHalf);
    put_boot_double(s0::kCosineRound, kHalf);
    put_boot_double(s0::kCosineQuotientOffset, kHalf);
    put_boot_word(s0::kTrigNanResult, kNanResult);
    put_boot_word(s0::kRotateAngleFactor, std::bit_cast<std::uint32_t>(kDegreesToRadians));
    put_boot_double(s0::kRadiansToDegreesDivisor, kPi);
    // The world's objects and the player turn their heading and pitch into a velocity through
    // these factors: left 0, each would move along +z whatever its heading.
    for (const std::uint32_t factor :
         {game::section03::kHeadingVelocityRadians, game::section03::kPitchVelocityRadians,
          game::section03::kHeadingPitchVelocityRadians, game::section03::kVelocity3dRadians,
          game::section03::kVelocityFromHeadingRadians, game::section03::kVerticalFromPitchRadians}) {
        rows_.put_overlay_bytes(3, factor, image_bytes::double_bytes(kPi / 180.0));
    }
    put_view_constants();
}

// The camera's and the 3D picture's constants in section 0's data: the orbit's degrees-to-radians
// factor; the view's scales (the look axis points back from the target to the eye, the right and
// up axes have length 1) and the highlight's second scale and two thresholds; the perspective's
// degrees-to-radians factor, the limit and numerator of its normalisation and the bias of its
// unsigned conversion.
void GameImage::put_view_constants() {
    using namespace game_image_world;
    namespace s0 = game::section00;
    put_boot_double(s0::kOrbitDegreesToRadians, kPi / 180.0);
    put_boot_double(s0::kLookAtLookScale, -1.0);
    put_boot_double(s0::kLookAtRightUpScale, 1.0);
    put_boot_double(s0::kHiliteLookScale, -1.0);
    put_boot_double(s0::kHiliteRightUpScale, 1.0);
    put_boot_double(s0::kHiliteLight2Scale, 1.0);
    put_boot_double(s0::kHiliteThreshold1, 0.0625);
    put_boot_double(s0::kHiliteThreshold2, 0.125);
    put_boot_double(s0::kPerspectiveAngleFactor, kPi / 180.0);
    put_boot_double(s0::kPerspectiveNormLimit, 2.0);
    put_boot_double(s0::kPerspectiveNormNumerator, 131072.0);
    put_boot_double(s0::kPerspectiveUnsignedBias, 2147483648.0);
}

void GameImage::put_collision_constants() {
    using namespace game_image_world;
    for (std::uint32_t i = 0; i < std::size(kSnapBias); ++i) {
        put_boot_double(kSnapBiases + 8 * i, kSnapBias[i]);
    }
    put_boot_double(kCellsPerUnit, kCollisionCellsPerUnit);
    put_boot_double(kStartBestGround, -999999.0);
    put_boot_double(kStartBestCeiling, 999999.0);
    put_boot_double(kPlaneDivisor, kPlaneDivisorValue);
}

// Section 3's two static display lists of 2D render state that the HUD calls (the second for
// images drawn with a primitive colour): like the frame's fixed lists, a no-op that carries the
// list's own address, then the end. Without an end the list would run on into the data after it.
void GameImage::put_world_state_lists() {
    namespace gbi = formats::gbi;
    for (const std::uint32_t list : {game::section03::kWorldStateListA, game::section03::kWorldStateListB}) {
        std::vector<std::uint8_t> bytes;
        for (const std::uint32_t word : {0u, list, gbi::kEndDisplayList, 0u}) {
            append_u32(bytes, word);
        }
        rows_.put_overlay_bytes(3, list, bytes);
    }
}

void GameImage::put_player_tables() {
    using namespace game_image_world;
    for (std::uint32_t c = 0; c < kCharacters; ++c) {
        std::vector<std::uint8_t> record;
        // At stick level 0 every character stands: a resting speed above 0 would let the player
        // drift on for ever once the stick is let go.
        append_u16(record, 0);
        for (const std::uint32_t level : {5u, 9u, 14u, 18u}) {
            append_u16(record, static_cast<std::uint16_t>(level + c));
        }
        append_u16(record, static_cast<std::uint16_t>(12 + c));  // flight
        append_u16(record, static_cast<std::uint16_t>(7 + c));   // float
        append_u16(record, 0);
        append_float(record, 15.5f + static_cast<float>(c));           // jump speed
        append_float(record, 1.75f + 0.125f * static_cast<float>(c));  // gravity
        record.push_back(static_cast<std::uint8_t>(6 + c / 2));        // maximum health
        pad_to(record, kCharacterRecordSize);
        rows_.put_overlay_bytes(1, kCharacterRecords + kCharacterRecordSize * c, record);
    }

    // Kind 1 (models): the main model in slot 0; kind 2 (animations) in every slot; kind 3 (images)
    // the sprite's image in slot 0; kind 4 (hit shapes) the one the kinds' contacts test.
    std::vector<std::uint16_t> lists{static_cast<std::uint16_t>(kPlayerModelEntry), 0xFFFF};
    lists.insert(lists.end(), kPlayerAnimationSlots, static_cast<std::uint16_t>(kPlayerAnimationEntry));
    lists[2 + kFidgetAnimationSlot] = static_cast<std::uint16_t>(kFidgetAnimationEntry);
    for (const std::uint32_t slot : kEndingAnimationSlots) {
        lists[2 + slot] = static_cast<std::uint16_t>(kFidgetAnimationEntry);
    }
    lists.insert(lists.end(), {0xFFFF, static_cast<std::uint16_t>(kPlayerSpriteImageEntry), 0xFFFF,
                               static_cast<std::uint16_t>(kPlayerHitShapeEntry), 0xFFFF});
    std::vector<std::uint8_t> bytes;
    for (const std::uint16_t number : lists) {
        append_u16(bytes, number);
    }
    rows_.put_overlay_bytes(3, kPlayerResourceLists, bytes);
    rows_.put_overlay_bytes(3, game::section03::kDefaultHitShapes,
                            image_bytes::one_sphere_hit_shapes(kDefaultHitHeight, kDefaultHitRadius));

    rows_.put_overlay_bytes(3, kFreeStates, {std::begin(kFreeStateOfLevel), std::end(kFreeStateOfLevel)});
    rows_.put_overlay_bytes(3, kLocomotionAnimations, {std::begin(kAnimationOfLevel), std::end(kAnimationOfLevel)});
    rows_.put_overlay_bytes(3, kFootstepIntervals + 2, {std::begin(kWalkingFootsteps), std::end(kWalkingFootsteps)});

    namespace fn3 = game::section03::fn;
    for (std::uint32_t state = 1; state <= 5; ++state) {
        rows_.put_overlay_word(3, kPlayerStateTable + 8 * state, fn3::velm_player_free_control);
        rows_.put_overlay_word(3, kPlayerStateTable + 8 * state + 4, fn3::velm_player_walk_motion);
    }
    rows_.put_overlay_word(3, kPlayerStateTable + 8 * kExitState, fn3::velm_player_exit_control);
    rows_.put_overlay_word(3, kPlayerStateTable + 8 * kExitState + 4, fn3::velm_player_exit_motion);
    rows_.put_overlay_word(3, kPlayerStateTable + 8 * kArrivalState, fn3::velm_player_arrival_control);
    rows_.put_overlay_word(3, kPlayerStateTable + 8 * kArrivalState + 4, fn3::velm_player_level_motion);
    rows_.put_overlay_word(3, kPlayerStateTable + 8 * kIdleFidgetState, fn3::velm_player_idle_fidget_control);
    rows_.put_overlay_word(3, kPlayerStateTable + 8 * kIdleFidgetState + 4, fn3::velm_player_idle_fidget_motion);
    rows_.put_overlay_word(3, kPlayerStateTable + 8 * kIdleTiredState, fn3::velm_player_idle_tired_control);
    rows_.put_overlay_word(3, kPlayerStateTable + 8 * kIdleTiredState + 4, fn3::velm_player_brake_motion);
    for (const auto& states :
         {std::span<const StateRoutines>{kHitStates}, std::span<const StateRoutines>{kItemUseStates}}) {
        for (const StateRoutines& state : states) {
            rows_.put_overlay_word(3, kPlayerStateTable + 8 * state.state, state.control);
            rows_.put_overlay_word(3, kPlayerStateTable + 8 * state.state + 4, state.motion);
        }
    }
    rows_.put_overlay_word(3, kPlayerStateTable + 8 * kHeldState, game::section00::fn::velm_return_zero);
    rows_.put_overlay_word(3, kPlayerStateTable + 8 * kHeldState + 4, fn3::velm_player_face_contact_motion);

    std::vector<std::uint32_t> scripts;
    for (const std::uint32_t number : kPlayerSpriteScripts) {
        scripts.push_back(kPlayerSpriteScript + kPlayerSpriteScriptSize * number);
    }
    // The held item's sprite, which the fidget starts beside its model: the same one frame.
    scripts.insert(scripts.end(), {game::section03::kHeldSpriteScript, game::section03::kHeldSpriteScriptCharacter5});
    for (const std::uint32_t script : scripts) {
        rows_.put_overlay_word(3, script, kPlayerSpriteFrames);
        rows_.put_overlay_word(3, script + 4, kPlayerSpriteDelays);
        rows_.put_overlay_bytes(3, script + 8, {kPlayerSpriteSegments[0], kPlayerSpriteSegments[1]});
    }
    rows_.put_overlay_bytes(3, kPlayerSpriteFrames, {0, 255});
    rows_.put_overlay_bytes(3, kPlayerSpriteDelays, {kPlayerSpriteDelay});
    for (std::uint32_t c = 0; c < kCharacters; ++c) {
        rows_.put_overlay_half(3, kPlayerResourceOffsets + 2 * c, static_cast<std::uint16_t>(kCharacterOffsetStep * c));
        const std::uint32_t items = kPlayerItemResources + 10 * c;
        rows_.put_overlay_half(3, items, static_cast<std::uint16_t>(kItemModelBase + c));
        for (std::uint32_t k = 0; k < 4; ++k) {
            rows_.put_overlay_half(3, items + 2 + 2 * k, static_cast<std::uint16_t>(kItemPartsBase + 4 * c + k));
        }
        // Every character's float object is the same one.
        rows_.put_overlay_half(3, kPlayerFloatResources + 4 * c, kFloatModelItem);
        rows_.put_overlay_half(3, kPlayerFloatResources + 4 * c + 2, kFloatAnimationItem);
    }
}

void GameImage::put_area_on_the_first_room(std::int32_t area) {
    using namespace game_image_world;
    rows_.put_overlay_word(3, kAreaTable + 4 * static_cast<std::uint32_t>(area), kAreaRecord);
}

void GameImageRows::put_area_cutscene(std::int32_t area, std::uint32_t rom,
                                      const std::vector<std::vector<std::uint8_t>>& streams) {
    using namespace game_image_world;
    if (streams.size() > kCutsceneTracks) {
        throw std::out_of_range("more streams than tracks");
    }
    std::vector<std::uint8_t> script(kCutsceneStreams, 0);
    for (std::size_t n = 0; n < streams.size(); ++n) {
        put_u32_at(script, 4 * n, static_cast<std::uint32_t>(script.size()));
        script.insert(script.end(), streams[n].begin(), streams[n].end());
    }
    pad_to(script, (script.size() + 3) / 4 * 4);
    put_u32_at(script, 4 * kCutsceneTracks, static_cast<std::uint32_t>(script.size()));
    pad_to(script, script.size() + kCutsceneMessagesSize);
    const std::uint32_t entry = kCutsceneTable + 8 * static_cast<std::uint32_t>(area - kFirstCutsceneArea);
    put_overlay_word(3, entry, rom);
    put_overlay_word(3, entry + 4, rom + static_cast<std::uint32_t>(script.size()));
    cartridge_.put(rom, script);
}

void GameImage::put_first_area() {
    using namespace game_image_world;
    put_area_on_the_first_room(kFirstArea);

    std::vector<std::uint8_t> room;
    append_u16(room, kRoomModelItem);
    append_u16(room, kRoomCollisionItem);
    append_u16(room, kRoomModelItem);  // the alternative look is the same room
    append_u16(room, 0);
    append_u32(room, 0);  // no asset list
    append_u32(room, 0);  // no animated textures
    append_u32(room, kRoomEntries);
    append_u32(room, kRoomDrawDistance);
    append_u16(room, 0xFFFF);  // no sky
    room.push_back(0);         // fog off
    room.insert(room.end(), std::begin(kRoomColour), std::end(kRoomColour));
    append_u16(room, static_cast<std::uint16_t>(kFogNear));
    append_u16(room, static_cast<std::uint16_t>(kFogFar));
    room.push_back(kRoomCameraSetUp);
    pad_to(room, 0x24);
    rows_.put_overlay_bytes(3, kRoomRecord, room);
    // Area 285's room after flag 112 is the same room.
    rows_.put_overlay_bytes(3, game::section03::kArea285LaterRoom, room);

    std::vector<std::uint8_t> entries;
    for (const auto& place : {kEntry0, kEntry1}) {
        for (std::uint32_t i = 0; i < 4; ++i) {
            append_u16(entries, static_cast<std::uint16_t>(place[i]));
        }
    }
    rows_.put_overlay_bytes(3, kRoomEntries, entries);

    put_area_cutscene(kFirstArea, kFirstAreaCutscene, {image_bytes::halves(kFirstAreaStream)});
    put_area_cutscene(kGuideEventArea, kGuideEventCutscene, {});

    put_area_on_the_first_room(kDemoArea);
    std::vector<std::uint8_t> input;
    for (const DemoInput& record : kDemoInput) {
        for (int t = 0; t < record.ticks; ++t) {
            for (const std::uint16_t half : {static_cast<std::uint16_t>(record.stick_x),
                                             static_cast<std::uint16_t>(record.stick_y), record.held, record.pressed}) {
                append_u16(input, half);
            }
        }
    }
    append_u16(input, static_cast<std::uint16_t>(game::section03::kDemoInputEnd));
    pad_to(input, input.size() + 6);
    if (input.size() > game::section03::kDemoInputRomEnd - game::section03::kDemoInputRom) {
        throw std::length_error("the demo's input outgrows its cartridge block");
    }
    cartridge_.put(game::section03::kDemoInputRom, input);
}

void GameImage::put_stage_overlay() {
    using namespace game_image_world;
    std::map<std::uint32_t, std::uint32_t> spawn_lists;  // each list's offset and end
    // Each stage with the area its exit leads to: the road's on to the next, the story's event
    // area to its town.
    std::vector<std::pair<const Stage*, std::int32_t>> stages;
    for (std::size_t n = 0; n < std::size(kStages); ++n) {
        stages.emplace_back(&kStages[n], n + 1 < std::size(kStages) ? kStages[n + 1].area : 0);
    }
    stages.emplace_back(&kStoryEventArea, kStoryTown);
    const std::vector<stage_kinds::StageKind> rows = stage_kinds::collected_stage_rows();
    for (const auto& [stage_row, next_area] : stages) {
        const Stage& stage = *stage_row;
        const std::vector<stage_kinds::StageKind> kinds = stage_kinds_of(rows, stage.area);
        rows_.put_overlay_word(3, kAreaTable + 4 * static_cast<std::uint32_t>(stage.area), stage.record);
        rows_.put_overlay_word(3, stage.record, kRoomRecord);
        rows_.put_overlay_word(3, stage.record + 4, stage.spawn_list);
        rows_.put_overlay_word(3, stage.record + 8, stage.exits);
        if (stage.exits != 0) {
            rows_.put_overlay_word(3, stage.exits, static_cast<std::uint32_t>(next_area));
            rows_.put_overlay_bytes(3, stage.exits + 4, {0});  // its entry 0
        }
        std::vector<std::uint8_t> spawns;
        std::int16_t attacked = 0;
        std::int16_t ahead = 0;
        const bool guided =
            std::any_of(kinds.begin(), kinds.end(), [](const stage_kinds::StageKind& k) { return k.guide; });
        const std::int16_t spacing = guided ? kGuidedTalkerSpacing : kTalkerSpacing;
        for (std::size_t p = 0; p < kinds.size(); ++p) {
            const stage_kinds::StageKind& k = kinds[p];
            const bool near_place = k.runs && !k.at_entry && !k.talks && !k.guide && !k.attacked;
            if (near_place && p >= std::size(kNearPlaces)) {
                throw std::out_of_range("more running kinds than near places");
            }
            std::int16_t x = near_place ? kNearPlaces[p][0] : kFarX;
            std::int16_t z = near_place ? kNearPlaces[p][1] : kFarZ;
            std::int16_t y = kSpawnHeight;
            if (k.at_entry) {
                x = kEntry0[0];
                z = static_cast<std::int16_t>(kEntry0[2] - k.behind_arrival);
            } else if (k.talks || k.guide) {
                x = kEntry0[0];
                y = guided ? kSpawnHeight : 0;
                z = static_cast<std::int16_t>(kAheadOfTheEntry + spacing * ahead++);
                if (z >= kExitStripStart - spacing) {
                    throw std::out_of_range("more talkers ahead than the way on holds");
                }
            } else if (k.attacked) {
                x = static_cast<std::int16_t>(kEntry0[0] + kAttackDistance + kAttackedSpacing * attacked++);
                z = kEntry0[2];
            }
            const std::int16_t point[] = {k.kind,          x, y,           z, 45, k.parameters[0], k.parameters[1],
                                          k.parameters[2], 0, k.parameter5};
            for (const std::int16_t half : point) {
                append_u16(spawns, static_cast<std::uint16_t>(half));
            }
        }
        append_u16(spawns, 0xFFFF);  // the list's end
        // A list that grows into the next one's room would hand that stage the wrong kinds.
        const std::uint32_t end = stage.spawn_list + static_cast<std::uint32_t>(spawns.size());
        const auto next = spawn_lists.lower_bound(stage.spawn_list);
        if (end > game::section03::kAreaSpawnListSize || (next != spawn_lists.end() && next->first < end) ||
            (next != spawn_lists.begin() && std::prev(next)->second > stage.spawn_list)) {
            throw std::out_of_range("a stage's spawn list runs into another's");
        }
        spawn_lists[stage.spawn_list] = end;
        cartridge_.put(kSpawnLists + stage.spawn_list, spawns);
    }
    for (const std::int32_t area : {kStoryTown, kLaterEventArea, kJumperTown}) {
        rows_.put_overlay_word(3, kAreaTable + 4 * static_cast<std::uint32_t>(area), kStoryEventArea.record);
    }
    put_area_cutscene(kStoryEventArea.area, kStoryEventCutscene, {});
    put_area_cutscene(kLaterEventArea, kLaterEventCutscene, {});
    // The towns greet the arrival with one character.
    rows_.put_overlay_bytes(
        3, kStoryTownText,
        image_bytes::halves({static_cast<std::int16_t>(game::section01::text::kCommonMarker), kStoryTownCharacter,
                             static_cast<std::int16_t>(game::section01::text::kMessageEnd)}));
    for (const std::uint32_t message :
         {game::section03::kArea256ArrivalMessage, game::section03::kArea285ArrivalMessage}) {
        rows_.put_overlay_bytes(3, message, image_bytes::words({kStoryTownText, 0}));
    }
}

std::uint8_t GameImage::stage_overlay_code(std::uint32_t rom) {
    for (const stage_kinds::StageKind& k : stage_kinds::collected_stage_rows()) {
        if (k.at.rom == rom) {
            return stage_kinds::overlay_code(k.at);
        }
    }
    throw std::out_of_range("no stage holds the overlay");
}

std::vector<GameImage::StageSections> GameImage::stages() {
    using namespace game_image_world;
    const std::vector<stage_kinds::StageKind> rows = stage_kinds::collected_stage_rows();
    std::vector<StageSections> stages;
    for (const Stage& stage : kStages) {
        StageSections sections{stage.area, {}, {}, {}, {}, {}, 0, {}, {}};
        for (const stage_kinds::StageKind& k : stage_kinds_of(rows, stage.area)) {
            if (std::none_of(sections.sections.begin(), sections.sections.end(),
                             [&](const StageSection& held) { return held.number == k.at.section; })) {
                sections.sections.push_back({k.at.section, k.at.rom});
            }
            if (k.runs) {
                sections.spawned.push_back(k.kind);
            }
            if (k.talks) {
                sections.talkers.push_back(k.kind);
            }
            if (k.silent) {
                sections.silent_talkers.push_back(k.kind);
            }
            if (k.attacked) {
                sections.attacked.push_back(k.kind);
            }
            if (k.guide) {
                sections.guide = k.kind;
            }
            if (k.scenery) {
                sections.scenery.push_back(k.kind);
            }
            if (k.companion_led) {
                sections.companion_led.push_back(k.kind);
            }
        }
        stages.push_back(sections);
    }
    return stages;
}

void GameImage::put_world_items() {
    using namespace game_image_world;
    rows_.put_item(0, kPlayerModelItem, one_node_model(1));
    rows_.put_item(0, kFloatModelItem, one_node_model(2));
    rows_.put_item(0, kFloatAnimationItem, still_animation());
    rows_.put_item(0, kPlayerAnimationItem, still_animation());
    rows_.put_item(0, kShadowModelItem, one_node_model(3));
    rows_.put_item(0, kDemoModelItem, one_node_model(4));
    rows_.put_item(0, kDemoAnimationItem, still_animation());
    for (const std::uint32_t character : {kDemoCharacter, kNewGameCharacter}) {
        rows_.put_item(0, kItemModelBase + character, one_node_model(5 + character));
        rows_.put_item(0, kFidgetAnimationEntry + kCharacterOffsetStep * character,
                       image_bytes::one_channel_animation(kFidgetAnimationLength));
    }
    for (const std::uint32_t character : {kDemoCharacter, kNewGameCharacter}) {
        rows_.put_item(0, kPlayerHitShapeEntry + kCharacterOffsetStep * character,
                       image_bytes::hit_shape_asset(kPlayerHitHeight, kPlayerHitRadius));
    }
    for (std::uint32_t piece = 0; piece < kFramePieces; ++piece) {
        rows_.put_item(0, kLargeFrameFirstItem + piece, frame_piece());
    }
    rows_.put_item(50, kRoomModelItem, one_piece_scenery());
    rows_.put_item(51, kPanelsPieceItem, panels_piece());
    rows_.put_item(50, kRoomCollisionItem, flat_floor());
}

}  // namespace test_support
