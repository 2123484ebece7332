#include "case_results.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "corpus_program.h"

namespace velm_test {

unsigned expect_cases_match(const std::vector<uint8_t>& qemu, const std::vector<uint8_t>& recompiled,
                            unsigned cases_per_test) {
    constexpr unsigned kBytes = 4 * kCorpusResultWords;
    if (qemu.size() != recompiled.size() || qemu.size() % kBytes != 0) {
        ADD_FAILURE() << "qemu wrote " << qemu.size() << " bytes of results, the recompiled corpus "
                      << recompiled.size();
        return 1;
    }
    unsigned mismatches = 0;
    for (std::size_t offset = 0; offset < qemu.size(); offset += kBytes) {
        if (std::equal(qemu.begin() + offset, qemu.begin() + offset + kBytes, recompiled.begin() + offset))
            continue;
        if (++mismatches > 20)
            continue;
        std::string want, got;
        for (unsigned i = 0; i < kBytes; ++i) {
            want += fmt::format("{:02x}", qemu[offset + i]);
            got += fmt::format("{:02x}", recompiled[offset + i]);
        }
        const std::size_t c = offset / kBytes;
        ADD_FAILURE() << "test " << c / cases_per_test << " case " << c % cases_per_test << ": qemu " << want
                      << ", recompiled " << got;
    }
    return mismatches;
}

}  // namespace velm_test
