// The enemy layer's start: the sections' own store lists reach the layer bound to their sections,
// and the program log records at start the kinds and store rows still missing.
#include "app/enemy_motion.h"
#include "app_test_files.h"
#include "native/enemies/enemy_store_sites.h"
#include "osemu/errors.h"
#include "runtime/runtime.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

constexpr std::uint32_t kSection4 = 0xCEC60;
constexpr std::uint32_t kSection10 = 0xEBAC0;

class EnemyMotionStart : public ::testing::Test {
protected:
    EnemyMotionStart() { runtime::set_program_folder(folder.path()); }
    ~EnemyMotionStart() override {
        app::uninstall_enemy_motion();
        runtime::set_program_folder({});
    }

    app_test::TempFolder folder;
};

TEST_F(EnemyMotionStart, SectionStoreRowsAreFoundUnderTheirOwnSectionOnly) {
    app::install_enemy_motion();
    const velm::native_enemy::EnemyStoreSite* shot =
        velm::native_enemy::native_enemy_find_store_site(kSection10, 0x8021F6EC);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->base, 1u);
    EXPECT_EQ(shot->offset, 12);
    EXPECT_EQ(shot->kind, 19u);
    // Section 4 shares the load slot and its guest addresses; its rows are not section 10's.
    EXPECT_EQ(velm::native_enemy::native_enemy_find_store_site(kSection4, 0x8021F6EC), nullptr);
    app::uninstall_enemy_motion();
    EXPECT_EQ(velm::native_enemy::native_enemy_find_store_site(kSection10, 0x8021F6EC), nullptr);
}

TEST_F(EnemyMotionStart, TheProgramLogRecordsTheRowsStillMissing) {
    app::install_enemy_motion();
    const std::string log = app_test::read_text(folder.path() / osemu::kFatalLogName);
    EXPECT_NE(log.find("Native enemy kinds still without their section's routines:"), std::string::npos) << log;
    EXPECT_NE(log.find("section 0x12FD90: 264 265 272 273 316 317 374 375 376"), std::string::npos) << log;
    EXPECT_NE(log.find("section 4 (0xCEC60): 0 of 19 store rows"), std::string::npos) << log;
    EXPECT_EQ(log.find("section 10 ("), std::string::npos) << log;
    EXPECT_EQ(log.find("section 0xEBAC0:"), std::string::npos) << log;
}

}  // namespace
