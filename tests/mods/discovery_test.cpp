#include "mod_folder_fixture.h"

#include "runtime/mods/bounded_input.h"

#include <zip.h>

namespace {

using namespace runtime::mods;
using mods_test::Files;
using mods_test::manifest;
using nlohmann::json;

class Discovery : public mods_test::ModFolderTest {
protected:
    std::string manifest_text(const std::string& id, const std::string& game = "test.game") {
        return manifest(id, game).dump();
    }
};

TEST_F(Discovery, EmptyFolderOpensNothingAndClearsTheEnabledSets) {
    add("a");
    scan_and_apply();
    ASSERT_EQ(context_.enabled_mod_ids().size(), 1u);
    std::filesystem::remove_all(mods() / "a");
    EXPECT_TRUE(scan().empty());
    EXPECT_EQ(context_.opened_mod_count(), 0u);
    EXPECT_TRUE(context_.enabled_mod_ids().empty());
    EXPECT_TRUE(context_.scan_mods_folder(folder_ / "nowhere").empty());
}

TEST_F(Discovery, ExtensionsDecideWhatIsAMod) {
    mods_test::make_mod_zip(mods() / "a.nrm", {{"mod.json", manifest_text("a")}});
    mods_test::make_mod_zip(mods() / "b.zip", {{"mod.json", manifest_text("b")}});
    mods_test::make_mod_zip(mods() / "c.NRM", {{"mod.json", manifest_text("c")}});
    mods_test::make_mod_folder(mods() / "d.nrm", {{"mod.json", manifest_text("d")}});
    testing::internal::CaptureStdout();
    EXPECT_TRUE(scan().empty());
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Opening mod a\nSkipping non-mod b.zip\nSkipping non-mod c.NRM\nOpening mod d\n");
    EXPECT_TRUE(context_.find_mod_summary("a"));
    EXPECT_TRUE(context_.find_mod_summary("d"));
    EXPECT_EQ(context_.opened_mod_count(), 2u);
}

struct BadMod {
    const char* name;
    bool zipped;
    Files files;
    ModOpenError error;
};

class BadMods : public Discovery, public testing::WithParamInterface<BadMod> {};

TEST_P(BadMods, FailWithTheirError) {
    const auto& c = GetParam();
    const auto path = mods() / (c.zipped ? "x.nrm" : "x");
    if (c.zipped) {
        mods_test::make_mod_zip(path, c.files);
    } else {
        mods_test::make_mod_folder(path, c.files);
    }
    const auto failures = scan();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].path, path);
    EXPECT_EQ(failures[0].error, c.error);
    EXPECT_EQ(context_.opened_mod_count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Containers, BadMods,
    testing::Values(
        BadMod{"FolderWithoutManifest", false, {{"readme.txt", "x"}}, ModOpenError::ManifestMissing},
        BadMod{"ArchiveWithoutManifest", true, {{"readme.txt", "x"}}, ModOpenError::ManifestMissing},
        BadMod{"ArchiveManifestInOtherCase", true, {{"Mod.json", "{}"}}, ModOpenError::ManifestMissing},
        BadMod{"ArchiveManifestInSubfolder", true, {{"x/mod.json", "{}"}}, ModOpenError::ManifestMissing},
        BadMod{"FolderManifestNotJson", false, {{"mod.json", "{"}}, ModOpenError::ManifestParseFailed},
        BadMod{"OtherGame", false, {{"mod.json", manifest("x", "other.game").dump()}}, ModOpenError::DifferentGame},
        BadMod{"IdLeavingItsFolder",
               true,
               {{"mod.json", manifest("../../x", "test.game").dump()}},
               ModOpenError::InvalidModId},
        BadMod{"EmptyId", false, {{"mod.json", manifest("", "test.game").dump()}}, ModOpenError::InvalidModId},
        BadMod{"FolderManifestTooLarge",
               false,
               {{"mod.json", manifest("x").dump() + std::string(kMaxManifestSize, ' ')}},
               ModOpenError::FileTooLarge},
        BadMod{"ArchiveManifestTooLarge",
               true,
               {{"mod.json", manifest("x").dump() + std::string(kMaxManifestSize, ' ')}},
               ModOpenError::FileTooLarge},
        BadMod{"ManifestNestedTooDeeply",
               true,
               {{"mod.json", std::string(kMaxJsonDepth + 1, '[') + std::string(kMaxJsonDepth + 1, ']')}},
               ModOpenError::ManifestParseFailed}),
    [](const auto& info) { return info.param.name; });

TEST_F(Discovery, RegisteredExtensionThatIsNoArchive) {
    mods_test::write_text(mods() / "x.nrm", "not a zip at all");
    const auto failures = scan();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].error, ModOpenError::InvalidZip);
}

// A stored (uncompressed) entry whose bytes were changed after the archive was made fails its
// checksum when read, and reads as absent.
TEST_F(Discovery, DamagedArchiveEntryReadsAsAbsent) {
    const std::string text = manifest_text("damaged");
    const auto path = mods() / "x.nrm";
    {
        int error = 0;
        zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        const auto index = zip_file_add(zip, "mod.json", zip_source_buffer(zip, text.data(), text.size(), 0), 0);
        zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
        ASSERT_EQ(zip_close(zip), 0);
    }
    std::string bytes = mods_test::read_text(path);
    const auto at = bytes.find("damaged");
    ASSERT_NE(at, std::string::npos);
    bytes[at] = 'D';
    mods_test::write_text(path, bytes);
    const auto failures = scan();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].error, ModOpenError::ManifestMissing);
}

TEST_F(Discovery, DuplicateIdsAfterAFailedFirst) {
    mods_test::make_mod_folder(mods() / "1", {{"mod.json", manifest_text("dup", "other.game")}});
    mods_test::make_mod_folder(mods() / "2", {{"mod.json", manifest_text("dup")}});
    mods_test::make_mod_folder(mods() / "3", {{"mod.json", manifest_text("ok")}});
    mods_test::make_mod_folder(mods() / "4", {{"mod.json", manifest_text("ok")}});
    const auto failures = scan();
    ASSERT_EQ(failures.size(), 3u);
    EXPECT_EQ(failures[0].error, ModOpenError::DifferentGame);
    EXPECT_EQ(failures[0].error_text, "other.game");
    EXPECT_EQ(failures[1].error, ModOpenError::DuplicateMod);
    EXPECT_EQ(failures[1].error_text, "dup");
    EXPECT_EQ(failures[2].path, mods() / "4");
    EXPECT_EQ(context_.path_of(*context_.find_mod_index("ok")), mods() / "3");
}

TEST_F(Discovery, ContentKindsThumbnailAndToggling) {
    mods_test::make_mod_zip(mods() / "plain.nrm", {{"mod.json", manifest_text("plain")}, {"thumb.png", "png"}});
    mods_test::make_mod_folder(
        mods() / "code",
        {{"mod.json", manifest_text("code")}, {"mod_syms.bin", ""}, {"thumb.dds", "dds"}, {"thumb.png", "png"}});
    mods_test::make_mod_zip(mods() / "patch.nrm", {{"mod.json", manifest_text("patch")}, {"patch.bps", "x"}});
    ASSERT_TRUE(scan().empty());
    const auto thumbnail = [&](const char* id) {
        const auto& bytes = context_.thumbnail_of(*context_.find_mod_index(id));
        return std::string(bytes.begin(), bytes.end());
    };
    EXPECT_EQ(thumbnail("code"), "dds");
    EXPECT_EQ(thumbnail("plain"), "png");
    EXPECT_EQ(thumbnail("patch"), "");
    EXPECT_TRUE(context_.is_runtime_toggleable(*context_.find_mod_index("plain")));
    EXPECT_FALSE(context_.is_runtime_toggleable(*context_.find_mod_index("code")));
    EXPECT_FALSE(context_.is_runtime_toggleable(*context_.find_mod_index("patch")));
}

// Two entries of one name cannot be added through the archive library, so the second entry is
// renamed in the finished archive (names are outside the checksummed data).
TEST_F(Discovery, ArchiveWithTwoManifestsIsRefused) {
    const auto path = mods() / "x.nrm";
    mods_test::make_mod_zip(path, {{"mod.json", manifest_text("first")}, {"mod.jsoX", manifest_text("second")}});
    std::string bytes = mods_test::read_text(path);
    for (auto at = bytes.find("mod.jsoX"); at != std::string::npos; at = bytes.find("mod.jsoX")) {
        bytes[at + 7] = 'n';
    }
    mods_test::write_text(path, bytes);
    const auto failures = scan();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].error, ModOpenError::DuplicateManifest);
    EXPECT_EQ(context_.opened_mod_count(), 0u);
}

TEST_F(Discovery, ThumbnailAboveItsCapIsLeftOut) {
    const std::string largest(kMaxThumbnailSize, 'a');
    mods_test::make_mod_zip(mods() / "big.nrm", {{"mod.json", manifest_text("big")}, {"thumb.png", largest + "b"}});
    mods_test::make_mod_folder(mods() / "fits", {{"mod.json", manifest_text("fits")}, {"thumb.dds", largest}});
    ASSERT_TRUE(scan().empty());
    EXPECT_TRUE(context_.thumbnail_of(*context_.find_mod_index("big")).empty());
    EXPECT_EQ(context_.thumbnail_of(*context_.find_mod_index("fits")).size(), kMaxThumbnailSize);
}

TEST_F(Discovery, OpeningLoadsTheStoredConfiguration) {
    add("m", {{"config_schema", {{"options", {{{"id", "level"}, {"name", "n"}, {"type", "Number"}}}}}}});
    mods_test::write_text(folder_ / "mod_config" / "m.json", R"({"mod_id":"m","storage":{"level":4}})");
    ASSERT_TRUE(scan().empty());
    EXPECT_EQ(context_.config_value(0, "level"), ConfigValue(4.0));
    EXPECT_EQ(context_.config_value(1, "level"), ConfigValue());
}

TEST(ContainerKinds, Refusals) {
    ModContext context;
    EXPECT_FALSE(context.register_container_kind("nrm", {}, true));
    EXPECT_FALSE(context.register_container_kind("tar.gz", {}, true));
    EXPECT_FALSE(context.register_container_kind("pak", {2}, true));
    EXPECT_TRUE(context.register_container_kind("pak", {0, 1}, true));
    EXPECT_EQ(context.code_content_kind(), 0u);
    EXPECT_EQ(context.rom_patch_content_kind(), 1u);
}

TEST(ModGameIds, RepeatedIdKeepsItsIndex) {
    ModContext context;
    for (const char* id : {"a", "a", "b"}) {
        context.register_mod_game_id(id);
    }
    EXPECT_EQ(context.game_index_of("a"), 0u);
    EXPECT_EQ(context.game_index_of("b"), 1u);
    EXPECT_FALSE(context.game_index_of("c"));
}

}  // namespace
