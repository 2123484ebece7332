// The frame gates: the nine program rows in table order, the reason a frame stays on the game's own
// road, the scene identity and the Manual rate from the PC settings.
#include "native_session_fixture.h"

#include "native/ui_scene.h"
#include "native/ui_source.h"
#include "runtime/native_hooks/windows_and_text.h"

#include <string>

namespace {

using namespace native_session_test;

TEST(FrameGates, TheNineRowsStandInTableOrderWithTheirDividers) {
    const std::vector<std::pair<std::string, std::uint32_t>> expected{
        {"scene34-image", 3},     {"reviewed-minigames-20", 3}, {"reviewed-minigames-30", 2},
        {"world-scripted-20", 3}, {"world-scripted-30", 2},     {"world-gameplay-20", 3},
        {"world-gameplay-30", 2}, {"reviewed-common-ui-20", 3}, {"reviewed-common-ui-30", 2},
    };
    std::vector<std::pair<std::string, std::uint32_t>> rows;
    for (std::uint32_t i = 0; i < kNativeProgramCount; ++i) {
        rows.emplace_back(native_program_rows()[i].name, native_program_rows()[i].divider);
    }
    EXPECT_EQ(rows, expected);
}

class FrameGateSelection : public NativeSessionFixture {};

TEST_F(FrameGateSelection, TheFirstRowWhoseGateHoldsWinsAndTheDividerPicksTheRow) {
    native_minigame_accepts_scene.install([](std::uint8_t*) { return true; });
    native_cutscene_scene_eligible.install([](std::uint8_t*) { return true; });
    mem().set_u32(s0::kRetracesPerStep, 3);
    EXPECT_STREQ(native_select_program(rdram())->name, "reviewed-minigames-20") << "minigames before cutscenes";
    mem().set_u32(s0::kRetracesPerStep, 2);
    EXPECT_STREQ(native_select_program(rdram())->name, "reviewed-minigames-30");
    native_minigame_accepts_scene.uninstall();
    EXPECT_STREQ(native_select_program(rdram())->name, "world-scripted-30");
    native_cutscene_scene_eligible.uninstall();
    EXPECT_STREQ(native_select_program(rdram())->name, "reviewed-common-ui-30");
    mem().set_u32(s0::kRetracesPerStep, 4);
    EXPECT_EQ(native_select_program(rdram()), nullptr);
}

TEST_F(FrameGateSelection, TheGameplayRowsNeedTheWorldOverlay) {
    ::native_ui_common_scene.uninstall();
    native_gameplay_preview_accepts_frame.install([](std::uint8_t*) { return true; });
    EXPECT_EQ(native_select_program(rdram()), nullptr) << "section 3 is not loaded";
}

struct ReasonCase {
    const char* name;
    void (*arrange)(const GuestMemory&);
    const char* reason;
};

void world_entries(const GuestMemory& m) {
    m.set_u32(s0::kProcessSlots + 16, 0x801BB730);
    m.set_u32(s0::kProcessSlots + 20 + 16, 0x801BB848);
}

const ReasonCase kReasons[] = {
    {"divider", [](const GuestMemory& m) { m.set_u32(s0::kRetracesPerStep, 1); }, "unreviewed Source divider"},
    {"copy", [](const GuestMemory& m) { m.set_u32(0x801A9C88, 1); }, "framebuffer copy/transition"},
    {"drawing", [](const GuestMemory& m) { m.set_u32(s0::kDrawPassSwitch, 0); }, "graphics disabled"},
    {"slot2_state1", [](const GuestMemory& m) { m.set_u32(s0::kProcessSlots + 2 * 20, 1); },
     "additional Source process"},
    {"slot2_state5",
     [](const GuestMemory& m) {
         m.set_u32(s0::kProcessSlots + 2 * 20, 5);
         world_entries(m);
     },
     "world module not loaded"},
    {"world", world_entries, "world module not loaded"},
    {"auxiliary_unloaded",
     [](const GuestMemory& m) {
         m.set_u32(s0::kProcessSlots + 16, 0x801B4FE4);
         m.set_u32(s0::kProcessSlots + 20 + 16, 0x801B5064);
     },
     "Source initialization/transition or unreviewed callback pair"},
    {"loader", [](const GuestMemory& m) { m.set_u32(s0::kProcessSlots + 16, 0x800433D8); },
     "Source loader/scene replacement"},
    {"other", [](const GuestMemory& m) { m.set_u32(s0::kProcessSlots + 16, 0x801C0088); },
     "Source initialization/transition or unreviewed callback pair"},
};

class FrameBoundaryReason : public NativeSessionFixture, public ::testing::WithParamInterface<ReasonCase> {};

TEST_P(FrameBoundaryReason, NamesTheFirstReasonThatMatches) {
    GetParam().arrange(mem());
    EXPECT_STREQ(native_frame_boundary_reason(rdram()), GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(Cases, FrameBoundaryReason, ::testing::ValuesIn(kReasons),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameGateSelection, TheIdentityHoldsTheEntriesTheOwnerSectionTheDividerAndTheLoadStamp) {
    mem().set_u32(s0::kProcessSlots + 16, 0x801C1111);
    mem().set_u32(s0::kProcessSlots + 20 + 16, 0x801C2222);
    const NativeProgram& row = *native_select_program(rdram());
    const SceneIdentity identity = native_scene_identity_build(rdram(), row);
    EXPECT_EQ(identity.slot0_entry, 0x801C1111u);
    EXPECT_EQ(identity.slot1_entry, 0x801C2222u);
    EXPECT_EQ(identity.section_rom, kMenuRom);
    EXPECT_EQ(identity.divider, 2u);
    EXPECT_NE(identity.stamp, 0u);
    EXPECT_TRUE(native_program_still_applies(rdram(), row, identity, true));
    load_menu();
    EXPECT_FALSE(native_program_still_applies(rdram(), row, identity, true)) << "the overlay was loaded again";
}

// The common UI gate as the session's installer fills it, on the scene's process slots and words.
struct CommonUiCase {
    const char* name;
    std::uint32_t update;  // the running pair's entries
    std::uint32_t draw;
    bool world;  // the world module loaded in place of the menu overlay
    void (*arrange)(std::uint8_t* rdram);
    const char* row;  // nullptr: no row takes the scene
};

constexpr std::uint32_t kWorldMode = 0x8021D484;
constexpr std::uint32_t kAreaChange = 0x802170EC;
constexpr std::uint32_t kBlankFrames = 0x802170F0;
constexpr std::uint32_t kFadeMode = 0x801A99A0;

void as_is(std::uint8_t*) {}
void divider(std::uint8_t* rdram, std::uint32_t value) { GuestMemory{rdram}.set_u32(s0::kRetracesPerStep, value); }
void world_mode(std::uint8_t* rdram, std::int32_t mode) { GuestMemory{rdram}.set_s32(kWorldMode, mode); }
void fade(std::uint8_t* rdram, std::uint8_t mode) { GuestMemory{rdram}.set_u8(kFadeMode, mode); }
// The last Source update of the world ran the camera-mode dispatcher.
void camera_dispatch_recorded(std::uint8_t* rdram) {
    GuestMemory{rdram}.set_u32(0x801AA648, 1);
    GuestMemory{rdram}.set_u32(0x801A9500, 1);
    native_ui_source_recording_open(rdram);
    velm_native_ui_mark_screen(rdram, 0x4000);
    native_ui_source_recording_close();
}

constexpr std::uint32_t kContinue[] = {0x801BCEF8, 0x801BD078};
constexpr std::uint32_t kWorld[] = {0x801BB730, 0x801BB848};

const CommonUiCase kCommonUiCases[] = {
    {"continue", kContinue[0], kContinue[1], false, as_is, "reviewed-common-ui-30"},
    {"continue_at_20", kContinue[0], kContinue[1], false, [](std::uint8_t* r) { divider(r, 3); },
     "reviewed-common-ui-20"},
    {"file", 0x801BFAA4, 0x801BFC44, false, as_is, "reviewed-common-ui-30"},
    {"title", 0x801C0BBC, 0x801C0C88, false, as_is, "reviewed-common-ui-30"},
    {"ending", 0x801C24A4, 0x801C267C, false, as_is, "reviewed-common-ui-30"},
    {"stage_map", 0x801BB52C, 0x801BB648, false, as_is, "reviewed-common-ui-30"},
    {"world_camera", 0x801F9B58, 0x801F9C88, true, as_is, "reviewed-common-ui-30"},
    {"boot_screen", 0x801C0088, 0x801C012C, false, as_is, nullptr},
    {"no_screen", 0x801C1111, 0x801C2222, false, as_is, nullptr},
    {"continue_at_60", kContinue[0], kContinue[1], false, [](std::uint8_t* r) { divider(r, 1); }, nullptr},
    {"continue_over_framebuffer_background", kContinue[0], kContinue[1], false,
     [](std::uint8_t* r) { GuestMemory{r}.set_u32(0x801A9C88, 1); }, nullptr},
    {"world_play", kWorld[0], kWorld[1], true, as_is, nullptr},
    {"world_screen_a", kWorld[0], kWorld[1], true, [](std::uint8_t* r) { world_mode(r, 1); }, "reviewed-common-ui-30"},
    {"world_screen_c", kWorld[0], kWorld[1], true, [](std::uint8_t* r) { world_mode(r, 3); }, "reviewed-common-ui-30"},
    {"world_mode_4", kWorld[0], kWorld[1], true, [](std::uint8_t* r) { world_mode(r, 4); }, nullptr},
    {"world_screen_during_area_change", kWorld[0], kWorld[1], true,
     [](std::uint8_t* r) {
         world_mode(r, 2);
         GuestMemory{r}.set_s32(kAreaChange, 1);
     },
     nullptr},
    {"world_screen_with_blank_frames", kWorld[0], kWorld[1], true,
     [](std::uint8_t* r) {
         world_mode(r, 2);
         GuestMemory{r}.set_s32(kBlankFrames, 2);
     },
     nullptr},
    {"world_fading_in", kWorld[0], kWorld[1], true, [](std::uint8_t* r) { fade(r, 0xFF); }, "reviewed-common-ui-30"},
    {"world_fading_out", kWorld[0], kWorld[1], true, [](std::uint8_t* r) { fade(r, 1); }, "reviewed-common-ui-30"},
    {"world_fade_mode_2", kWorld[0], kWorld[1], true, [](std::uint8_t* r) { fade(r, 2); }, nullptr},
    {"world_camera_dispatch", kWorld[0], kWorld[1], true, camera_dispatch_recorded, "reviewed-common-ui-30"},
};

class CommonUiGate : public NativeSessionFixture, public ::testing::WithParamInterface<CommonUiCase> {
protected:
    void SetUp() override {
        NativeSessionFixture::SetUp();
        install_ui_source_hooks();
        install_ui_scene_hooks();
    }
};

TEST_P(CommonUiGate, SelectsTheUiRowForItsScenes) {
    const CommonUiCase& c = GetParam();
    if (c.world) {
        load_world();
    }
    for (std::uint32_t slot = 0; slot < 2; ++slot) {
        mem().set_u32(s0::kProcessSlots + 20 * slot, 2);
        mem().set_u32(s0::kProcessSlots + 20 * slot + 12, slot);
        mem().set_u32(s0::kProcessSlots + 20 * slot + 16, slot == 0 ? c.update : c.draw);
    }
    c.arrange(rdram());
    const NativeProgram* row = native_select_program(rdram());
    if (c.row == nullptr) {
        EXPECT_EQ(row, nullptr) << row->name;
    } else {
        ASSERT_NE(row, nullptr);
        EXPECT_STREQ(row->name, c.row);
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, CommonUiGate, ::testing::ValuesIn(kCommonUiCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct RateCase {
    std::int32_t mode;
    std::int32_t limit;
    std::uint32_t rate;
};

class ManualFrameRate : public ::testing::TestWithParam<RateCase> {
protected:
    void TearDown() override { apply_frame_rate_setting(0, 0); }
};

TEST_P(ManualFrameRate, ComesFromTheSettingsModeAndLimit) {
    apply_frame_rate_setting(GetParam().mode, GetParam().limit);
    EXPECT_EQ(native_manual_frame_rate(), GetParam().rate);
}

INSTANTIATE_TEST_SUITE_P(Settings, ManualFrameRate,
                         ::testing::Values(RateCase{0, 144, 0}, RateCase{2, 144, 144}, RateCase{2, 60, 60},
                                           RateCase{2, 360, 360}, RateCase{2, 59, 60}, RateCase{2, 1000, 360},
                                           RateCase{2, -5, 60}));

TEST(ManualFrameRateNotice, AnOutOfRangeLimitIsClampedWithANoticeOnStandardError) {
    testing::internal::CaptureStderr();
    apply_frame_rate_setting(2, 1000);
    const std::string notice = testing::internal::GetCapturedStderr();
    EXPECT_EQ(notice, "frame_rate_limit 1000 is outside 60..360; using 360\n");
    apply_frame_rate_setting(0, 0);
}

}  // namespace
