// The corpus compiled by the cross compiler, recompiled here and run on the cases qemu ran: the
// results must match qemu's bit for bit. The compiled corpus and qemu's output come from the kept
// file, so every build runs this; where the cross tools and qemu exist, the kept file is checked
// against what they give now.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "case_results.h"
#include "qemu_fixture.h"
#include "recompiled_program.h"
#include "test_support/temp_folder.h"

#if !defined(_WIN32)
#include "corpus_program.h"
#endif

namespace qemu_fixture_test {
namespace {

using velm_test::QemuFixture;

const std::filesystem::path kKeptFile{VELM_QEMU_FIXTURE};

TEST(QemuFixture, RecompiledCorpusGivesTheResultsQemuGave) {
    QemuFixture fixture;
    std::string error;
    ASSERT_TRUE(velm_test::read_qemu_fixture(kKeptFile, fixture, error)) << error;
    const auto results = fixture.program.objects.find("results");
    ASSERT_NE(results, fixture.program.objects.end());
    ASSERT_FALSE(fixture.qemu_output.empty());

    velm_test::RecompiledProgram recompiled(fixture.program);
    ASSERT_TRUE(recompiled.good());
    recompiled.call("run_cases");
    const std::vector<uint8_t> actual = recompiled.read(results->second, fixture.qemu_output.size());
    EXPECT_EQ(velm_test::expect_cases_match(fixture.qemu_output, actual, velm_test::kQemuFixtureCasesPerTest), 0u);
}

TEST(QemuFixture, ADamagedFileIsRefused) {
    QemuFixture fixture;
    std::string error;
    ASSERT_TRUE(velm_test::read_qemu_fixture(kKeptFile, fixture, error)) << error;
    const test_support::TempFolder folder;
    const std::filesystem::path cut = folder.path() / "cut.bin";
    fixture.qemu_output.pop_back();
    ASSERT_TRUE(velm_test::write_qemu_fixture(cut, fixture));
    // The file's last byte goes: the stated length of qemu's output now runs past the end.
    std::filesystem::resize_file(cut, std::filesystem::file_size(cut) - 1);
    QemuFixture read;
    EXPECT_FALSE(velm_test::read_qemu_fixture(cut, read, error));
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;
}

#if !defined(_WIN32)
// The cross tools and qemu run on Linux only. VELM_WRITE_QEMU_FIXTURE=1 writes the kept file anew
// when the corpus or the tools change.
TEST(QemuFixture, KeptFileIsWhatTheCrossToolsAndQemuGiveNow) {
    VELM_REQUIRE_MIPS_CROSS();
    const velm_test::CorpusProgram corpus =
        velm_test::build_corpus(velm_test::kQemuFixtureOptimisation, velm_test::kQemuFixtureCasesPerTest, 1);
    ASSERT_FALSE(corpus.program.image.empty());
    QemuFixture now{corpus.program, velm_test::MipsCross::run(corpus.program, velm_test::MipsAbi::O32)};
    // qemu prints the whole results array; the file keeps the cases' part, which is all run_cases
    // writes.
    const std::size_t case_bytes = 4 * velm_test::kCorpusResultWords * corpus.case_count;
    ASSERT_GE(now.qemu_output.size(), case_bytes);
    now.qemu_output.resize(case_bytes);
    if (std::getenv("VELM_WRITE_QEMU_FIXTURE") != nullptr) {
        ASSERT_TRUE(velm_test::write_qemu_fixture(kKeptFile, now));
    }

    QemuFixture kept;
    std::string error;
    ASSERT_TRUE(velm_test::read_qemu_fixture(kKeptFile, kept, error)) << error;
    const char* kStale = "; run the test with VELM_WRITE_QEMU_FIXTURE=1 to keep what the tools give now";
    EXPECT_EQ(kept.program.base_vram, now.program.base_vram) << kStale;
    EXPECT_TRUE(kept.program.image == now.program.image) << "the compiled corpus differs" << kStale;
    EXPECT_EQ(kept.program.objects, now.program.objects) << kStale;
    EXPECT_EQ(kept.program.functions.size(), now.program.functions.size()) << kStale;
    for (const auto& [name, symbol] : now.program.functions) {
        const auto found = kept.program.functions.find(name);
        ASSERT_NE(found, kept.program.functions.end()) << name << kStale;
        EXPECT_EQ(found->second.vram, symbol.vram) << name << kStale;
        EXPECT_EQ(found->second.size, symbol.size) << name << kStale;
    }
    EXPECT_TRUE(kept.qemu_output == now.qemu_output) << "qemu's output differs" << kStale;
}
#endif

}  // namespace
}  // namespace qemu_fixture_test
