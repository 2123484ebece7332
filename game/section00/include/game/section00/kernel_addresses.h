#pragma once
// Guest addresses the kernel's files share: its queues, its loop and scheduler words, the frame
// banks, the heap and memory-layout words, and the guest functions one kernel file calls in
// another or in the code of other subsystems.

#include <cstdint>

namespace game::section00::kernel {

// Message queues created at boot, and the words the queues' users keep.
constexpr std::uint32_t kGameLoopQueue = 0x801A99E0;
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

// Build variant of the cartridge's data and the console's TV type word.
constexpr std::uint32_t kBuildVariant = 0x8007CD80;
constexpr std::uint32_t kTvType = 0x80000300;

// The two frame banks and the fields of a bank the kernel touches.
constexpr std::uint32_t kFrameBank0 = 0x8010E310;
constexpr std::uint32_t kFrameBankSize = 0x31728;
constexpr std::uint32_t frame_bank(std::uint32_t index) { return kFrameBank0 + kFrameBankSize * index; }
constexpr std::uint32_t kBankDoneMessage = 0xC0;
constexpr std::uint32_t kBankPreNmiMessage = 0xE0;
constexpr std::uint32_t kBankFramebuffer = 0x100;
constexpr std::uint32_t kBankWorkArea = 0x108;
constexpr std::uint32_t kBankWorkAreaSize = 0x12220;
constexpr std::uint32_t kBankDisplayList = kBankWorkArea + kBankWorkAreaSize;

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

// Kernel functions, by guest address.
namespace fn {
constexpr std::uint32_t kEntry = 0x80025C00;
constexpr std::uint32_t kSchedulerCreate = 0x80026670;
constexpr std::uint32_t kSchedulerAddClient = 0x800267B8;
constexpr std::uint32_t kSchedulerGetCmdQueue = 0x800268A0;
constexpr std::uint32_t kSchedulerThread = 0x800268A8;
constexpr std::uint32_t kSchedulerOnRetrace = 0x80026A28;
constexpr std::uint32_t kSchedulerOnRspDone = 0x80026B28;
constexpr std::uint32_t kSchedulerOnRdpDone = 0x80026C44;
constexpr std::uint32_t kSchedulerTaskReady = 0x80026CEC;
constexpr std::uint32_t kSchedulerTaskComplete = 0x80026D40;
constexpr std::uint32_t kSchedulerAppendTask = 0x80026DCC;
constexpr std::uint32_t kSchedulerExec = 0x80026E24;
constexpr std::uint32_t kSchedulerYield = 0x80026F2C;
constexpr std::uint32_t kSchedulerSelect = 0x80026F64;
constexpr std::uint32_t kVideoStandardAdjust = 0x80027150;
constexpr std::uint32_t kModeSwitchStep = 0x800271B0;
constexpr std::uint32_t kRomDma = 0x8002730C;
constexpr std::uint32_t kBoot = 0x80027414;
constexpr std::uint32_t kIdleThread = 0x800276B0;
constexpr std::uint32_t kSystemQueuesInit = 0x80027754;
constexpr std::uint32_t kGameLoop = 0x8002787C;
constexpr std::uint32_t kMainThread = 0x80027A88;
constexpr std::uint32_t kProcessFill = 0x80027FEC;
constexpr std::uint32_t kProcessClear = 0x80028018;
constexpr std::uint32_t kProcessHold = 0x80028040;
constexpr std::uint32_t kProcessStart = 0x80028060;
constexpr std::uint32_t kProcessRelease = 0x800280BC;
constexpr std::uint32_t kProcessInstall = 0x800280DC;
constexpr std::uint32_t kProcessInitAll = 0x80028178;
constexpr std::uint32_t kProcessRunPass = 0x800281B8;
constexpr std::uint32_t kGfxTaskSend = 0x8002FE20;
constexpr std::uint32_t kFrameBuild = 0x8002FF64;
constexpr std::uint32_t kMainStep = 0x800307F8;
constexpr std::uint32_t kAssetTableClear = 0x800308DC;
constexpr std::uint32_t kAssetFreeAll = 0x8003093C;
constexpr std::uint32_t kSceneBumpSet = 0x800309E0;
constexpr std::uint32_t kSceneBumpGet = 0x800309EC;
constexpr std::uint32_t kSceneBumpAlign16 = 0x800309F8;
constexpr std::uint32_t kAssetLoad = 0x80030AE8;
constexpr std::uint32_t kAssetRelease = 0x80030C44;
constexpr std::uint32_t kAssetReleaseLater = 0x80030CC8;
constexpr std::uint32_t kAssetSweep = 0x80030D00;
constexpr std::uint32_t kVideoAndHeapSetup = 0x800314E4;
constexpr std::uint32_t kSceneHeapInit = 0x8003155C;
constexpr std::uint32_t kMemoryLayoutSetDefault = 0x80031588;
constexpr std::uint32_t kSceneReleaseAll = 0x80031738;
constexpr std::uint32_t kHeapRegionInit = 0x80033A14;
constexpr std::uint32_t kHeapInit = 0x80033A50;
constexpr std::uint32_t kHeapAllocIn = 0x80033A88;
constexpr std::uint32_t kHeapAlloc = 0x80033B68;
constexpr std::uint32_t kHeapFreeIn = 0x80033BA4;
constexpr std::uint32_t kHeapFree = 0x80033C50;
constexpr std::uint32_t kRomStreamReadByte = 0x80034000;
constexpr std::uint32_t kStreamPutByte = 0x800340D0;
constexpr std::uint32_t kRomStreamDecode = 0x800340E8;
constexpr std::uint32_t kLoadRomItem = 0x80042E30;
constexpr std::uint32_t kInitialGameProcess = 0x800433D8;
constexpr std::uint32_t kOverlayAreaClear = 0x80043390;
}  // namespace fn

// Functions of other subsystems the kernel calls, by guest address.
namespace ext {
constexpr std::uint32_t kFadeInit = 0x80028814;
constexpr std::uint32_t kFadeStep = 0x80028948;
constexpr std::uint32_t kFadeDraw = 0x800289D8;
constexpr std::uint32_t kFbBackgroundOff = 0x80028434;
constexpr std::uint32_t kDrawFramebufferBackground = 0x80028474;
constexpr std::uint32_t kFrameBanksInit = 0x8002F518;
constexpr std::uint32_t kDlFramePreamble = 0x8002F828;
constexpr std::uint32_t kPadQueueInit = 0x80030168;
constexpr std::uint32_t kPadInit = 0x800301B0;
constexpr std::uint32_t kPadRead = 0x80030324;
constexpr std::uint32_t kPadAccumulate = 0x80030380;
constexpr std::uint32_t kPadLatch = 0x800304A8;
constexpr std::uint32_t kPadEdges = 0x800305E0;
constexpr std::uint32_t kDoNothing = 0x80030CC0;
constexpr std::uint32_t kGameModeBytesInit = 0x80031488;
constexpr std::uint32_t kGameModeSet = 0x800314B4;
constexpr std::uint32_t kSetDrawPassEnabled = 0x80031658;
constexpr std::uint32_t kSetUpdatePassEnabled = 0x80031664;
constexpr std::uint32_t kDrawStatsClear = 0x800331A4;
constexpr std::uint32_t kTimeMarkStep = 0x800331F8;
constexpr std::uint32_t kTimeStepDuration = 0x8003321C;
constexpr std::uint32_t kTimeMarkBuild = 0x8003324C;
constexpr std::uint32_t kHeapNoteHighWater = 0x800339F0;
constexpr std::uint32_t kDelayedFreeTick = 0x80038B4C;
constexpr std::uint32_t kBootVideoAndPakScreen = 0x8003C150;
constexpr std::uint32_t kRumbleInitAll = 0x8003CBE8;
constexpr std::uint32_t kRumbleBootProbe = 0x8003CC20;
constexpr std::uint32_t kRumbleTick = 0x8003CD48;
constexpr std::uint32_t kVoiceBootInit = 0x8003D110;
constexpr std::uint32_t kVoiceTick = 0x8003D39C;
constexpr std::uint32_t kSoundStart = 0x80042800;
constexpr std::uint32_t kSoundUpdate = 0x8004281C;
constexpr std::uint32_t kGameStateNew = 0x80042F20;
constexpr std::uint32_t kSaveBootLoad = 0x800440A0;
constexpr std::uint32_t kSoundStopGroups = 0x80047EF4;
constexpr std::uint32_t kViSetYScale = 0x80059BD0;
constexpr std::uint32_t kAfterPreNmi = 0x8005DEC0;
constexpr std::uint32_t kMemset = 0x80061F90;
}  // namespace ext

}  // namespace game::section00::kernel
