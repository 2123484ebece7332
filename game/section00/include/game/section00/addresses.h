#pragma once
// Where section 0 lives, and the data words and records several of its files share. Function
// addresses come from the job tables (game::section00::fn, game/function_table.h); words one file
// owns are named at the top of that file.

#include "osemu/message_queue.h"
#include "osemu/os_records.h"

#include <array>
#include <cstdint>

namespace game::section00 {

constexpr std::uint32_t kRomAddress = 0x1000;
constexpr std::uint32_t kRamAddress = 0x80025C00;
// Code and data up to the start of the overlay area; the zeroed data the boot clears follows.
constexpr std::uint32_t kBssStart = 0x8007EA80;
constexpr std::uint32_t kSize = kBssStart - kRamAddress;
// Resident: loaded over no overlay.
constexpr std::array<std::uint8_t, 2> kLoadedOver{};
// The MIPS code ends where the RSP boot microcode of the graphics task begins.
constexpr std::uint32_t kRspBootMicrocode = 0x80062620;
constexpr std::uint32_t kCodeEnd = kRspBootMicrocode;

// The one-slot queue bound to the serial-interface event, through which all controller, EEPROM,
// accessory and voice traffic waits.
constexpr std::uint32_t kSerialQueue = 0x801AA668;

// Controllers: the usable-controller mask and the status records of the status query.
constexpr std::uint32_t kPadPresentMask = 0x801A48B4;
constexpr std::uint32_t kPadStatusRecords = 0x801B1408;
// Module-facing pad tables, one halfword per controller.
constexpr std::uint32_t kPadHeld = 0x801A9504;
constexpr std::uint32_t kPadNewlyPressed = 0x801A48EC;
constexpr std::uint32_t kPadStickHeld = 0x801A39E2;
constexpr std::uint32_t kPadStickNewlyEntered = 0x801A48CC;

// The word holding the address at which the next display-list command is written.
constexpr std::uint32_t kDisplayListPointer = 0x801B1424;

// The view point every world draw and the spawner measure from (floats), which the draws
// subtract from world positions; a demonstration starts from none.
constexpr std::uint32_t kViewPointX = 0x800DAE54;
constexpr std::uint32_t kViewPointY = 0x800FE878;
constexpr std::uint32_t kViewPointZ = 0x800DD3F0;
// The three words apart, x, y, z, for what saves or watches the view point whole.
constexpr std::array<std::uint32_t, 3> kViewPoint = {kViewPointX, kViewPointY, kViewPointZ};

// Resident display lists of the split-screen draws: the one that ends them (the whole screen
// again), and the four that each begin one of four views.
constexpr std::uint32_t kFullScreenViewportList = 0x8006FE38;
constexpr std::uint32_t kQuarterViewportLists[4] = {0x8006FE50, 0x8006FE68, 0x8006FE80, 0x8006FE98};

// The next free 64-byte matrix slot of the frame (cleared by the frame build); slot n lies at the
// current bank's matrix area + kMatrixSlotsOffset + 64 n.
constexpr std::uint32_t kMatrixSlotCounter = 0x801A48D8;
constexpr std::uint32_t kMatrixSlotsOffset = 0x140;
constexpr std::uint32_t kMatrixSlotBytes = 64;
// The base matrix of a node-tree or model draw, fixed point, in the current bank's matrix area.
constexpr std::uint32_t kBaseMatrixOffset = 0xFB40;
// The scale the billboard meshes of both model draws apply (f32 x, y, z).
constexpr std::uint32_t kBillboardScale[3] = {0x801AC6D0, 0x801A9530, 0x801A48DC};

// The three 512-byte save-slot images.
constexpr std::uint32_t kSaveSlots = 0x80087A20;
constexpr std::uint32_t kSaveSlotSize = 512;
constexpr std::uint32_t save_slot(std::uint32_t n) { return kSaveSlots + kSaveSlotSize * n; }

// Message queues created at boot, and the words the queues' users keep.
// The game loop's queue is named by the OS emulation, whose native wake posts reach it.
using osemu::kGameLoopQueue;
constexpr std::uint32_t kGameLoopQueueBuffer = 0x801A9510;
constexpr std::int32_t kGameLoopQueueCapacity = 8;
constexpr std::uint32_t kRomDmaReplyQueue = 0x801AA630;
constexpr std::uint32_t kRomDmaReplyBuffer = 0x801AC6CC;
constexpr std::uint32_t kSchedulerCommandQueueWord = 0x80171584;
constexpr std::uint32_t kCartridgeHandleWord = 0x801A48D4;

// The game's scheduler record and the game loop's client record in it.
constexpr std::uint32_t kScheduler = 0x801A69D0;
constexpr std::uint32_t kGameLoopClient = 0x80171C44;

// Flags and counters shared by the boot, the scheduler, the game loop and the main step.
constexpr std::uint32_t kPreNmiFlag = 0x801AA680;
constexpr std::uint32_t kRetracesPerStep = 0x801A39DC;
constexpr std::uint32_t kRetracesSinceStep = 0x801AC694;
constexpr std::uint32_t kRetracesTotal = 0x801A48C8;
constexpr std::uint32_t kDrawnFlag = 0x801A48C0;
constexpr std::uint32_t kHoldFlag = 0x801B1430;
constexpr std::uint32_t kFramesInFlight = 0x801AA618;
constexpr std::uint32_t kNextBankIndex = 0x801A9544;
constexpr std::uint32_t kGameStepsRun = 0x801AC6B4;
constexpr std::uint32_t kDrawPassDelay = 0x801A48E0;
constexpr std::uint32_t kFirstStepCounter = 0x8017157C;
constexpr std::uint32_t kDrawPassSwitch = 0x801A9500;
constexpr std::uint32_t kUpdatePassSwitch = 0x801AA648;
constexpr std::uint32_t kPendingSwitch = 0x801B1400;
constexpr std::uint32_t kGameMode = 0x801A950C;
constexpr std::uint32_t kAssetHighestIndex = 0x801B1418;

// Build variant of the cartridge's data.
constexpr std::uint32_t kBuildVariant = 0x8007CD80;

// The words the console's boot code leaves below the game, which the runtime's boot writes: the OS
// library's records name them once.
using osemu::kColdReset;
using osemu::kMemorySize;
using osemu::kResetType;
using osemu::kRomBase;
using osemu::kTvType;
using osemu::kTvTypeNtsc;

// The two frame banks (their fields: velm_frame_bank, game/section00/frame_bank.h).
constexpr std::uint32_t kFrameBank0 = 0x8010E310;
constexpr std::uint32_t kFrameBankSize = 0x31728;
constexpr std::uint32_t frame_bank(std::uint32_t index) { return kFrameBank0 + kFrameBankSize * index; }

// Memory layout: screen size, framebuffers and the scene heap's region.
constexpr std::uint32_t kScreenWidth = 0x801AA658;
constexpr std::uint32_t kScreenHeight = 0x801A48C4;
constexpr std::uint32_t kDepthImage = 0x801AA650;
constexpr std::uint32_t kFramebufferA = 0x801AA61C;
constexpr std::uint32_t kFramebufferB = 0x801715A4;
constexpr std::uint32_t kSceneMemoryTop = 0x801AC6A8;  // also the heap's start
constexpr std::uint32_t kHeapSize = 0x801A9C8C;
constexpr std::uint32_t kHeapHead = 0x80070F40;
constexpr std::uint32_t kHeapHighWater = 0x80070F44;
constexpr std::uint32_t kNoHeap = 0xFFFFFFFF;

// The video modes the game sets: the kernel's table of 80-byte records, which the scheduler indexes
// at its start, and the game's own low- and high-resolution records, which every screen's set-up
// takes after it.
constexpr std::uint32_t kVideoModes = 0x80077670;
constexpr std::uint32_t kVideoModeSize = 80;
constexpr std::uint32_t kViModeLowResolution = 0x800787F0;
constexpr std::uint32_t kViModeHighResolution = 0x80078890;

// Set in the cartridge's initialised data: the scheduler lifts the VI's blank, which its start
// sets, when the first frame is swapped in, and clears the word.
constexpr std::uint32_t kFirstFrameFlag = 0x8006FA9C;

// Video features of every screen the game sets up: gamma, gamma dither and divot off, dither
// filter on.
constexpr std::uint32_t kViSpecialFeatures = 0x6A;

// The cartridge item header buffer of the asset loader.
constexpr std::uint32_t kItemHeaderBuffer = 0x80171C30;

// The process slots.
constexpr std::uint32_t kProcessSlots = 0x801A44F0;
constexpr std::uint32_t kProcessSlotSize = 20;
constexpr std::uint32_t kProcessSlotCount = 8;
constexpr std::uint32_t kCurrentProcessSlot = 0x80171590;

// The world module's cutscene update (section 3), whose entry the overlay tracking hooks: the
// section's function table takes its address from here, as section 0 cannot include the world's
// headers.
constexpr std::uint32_t kCutsceneUpdate = 0x801E4484;

// The world's demonstration input index (s16), in the world's variables of the slot the menu
// overlay shares: the title screen's second demonstration clears it before the world loads.
constexpr std::uint32_t kDemoInputIndex = 0x8021D4BC;

// Each world system stores its own code here when it starts; nothing in the game reads it.
constexpr std::uint32_t kProgressWord = 0x801B141C;

}  // namespace game::section00
