// The replacement database: "prism.json" read with its defaults and written back sorted, the
// wildcard filters, and resolving listed textures to the images a pack holds.
#include "pack_fixtures.h"

#include "prism/packs/file_system_directory.h"
#include "prism/packs/replacement_database.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace {

using namespace packs_test;
using namespace Prism;

ReplacementDatabase parsed(const std::string& text) {
    ReplacementDatabase database;
    EXPECT_TRUE(parseReplacementDatabase(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), database))
        << text;
    return database;
}

bool parses(const std::string& text) {
    ReplacementDatabase database;
    return parseReplacementDatabase(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), database);
}

TEST(ReplacementDatabase, ConfigurationDefaults) {
    const auto empty = parsed(R"({"configuration": {}})").configuration;
    EXPECT_EQ(empty.autoPath, ReplacementAutoPath::Prism);
    EXPECT_EQ(empty.defaultOperation, ReplacementOperation::Stream);
    EXPECT_EQ(empty.defaultShift, ReplacementShift::None);
    EXPECT_FALSE(empty.forceNearestFiltering);
    EXPECT_EQ(empty.hashVersion, 1u);
    EXPECT_EQ(empty.configurationVersion, 3u);

    const auto missing = parsed("{}").configuration;
    EXPECT_EQ(missing.defaultShift, ReplacementShift::Half);
    EXPECT_EQ(missing.hashVersion, 5u);

    EXPECT_EQ(parsed(R"({"configuration": {"configurationVersion": 3}})").configuration.defaultShift,
              ReplacementShift::Half);
}

TEST(ReplacementDatabase, TexturesAndEnumerationSpellings) {
    const auto database = parsed(R"({"textures": [
        {"hashes": {"prismv1": "00000000000000ab"}, "path": "a"},
        {"hashes": {"prism": "00000000000000cd", "prismv1": "ignored"}, "operation": 2},
        {"hashes": {"rice": "R#1_all"}, "operation": "STREAM", "shift": "half"},
        {"operation": "stall", "shift": "bogus"}],
      "operationFilters": [{"wildcard": "ui\\*"}], "shiftFilters": [{}]})");
    ASSERT_EQ(database.textures.size(), 4u);
    EXPECT_EQ(database.textures[0].hashes.prism, "00000000000000ab");
    EXPECT_EQ(database.textures[0].operation, ReplacementOperation::Auto);
    EXPECT_EQ(database.textures[1].hashes.prism, "00000000000000cd");
    EXPECT_EQ(database.textures[1].operation, ReplacementOperation::Preload);
    EXPECT_EQ(database.textures[2].operation, ReplacementOperation::Preload);
    EXPECT_EQ(database.textures[2].shift, ReplacementShift::Half);
    EXPECT_EQ(database.textures[3].operation, ReplacementOperation::Stall);
    EXPECT_EQ(database.textures[3].shift, ReplacementShift::None);
    EXPECT_EQ(database.operationFilters[0].wildcard, "ui/*");
    EXPECT_EQ(database.operationFilters[0].operation, ReplacementOperation::Stream);
    EXPECT_EQ(database.shiftFilters[0].shift, ReplacementShift::Half);
    EXPECT_EQ(database.getReplacement(0xab).path, "a");
    EXPECT_EQ(database.getReplacement(0x99).operation, ReplacementOperation::Auto);
}

TEST(ReplacementDatabase, WritesSortedKeysWithFourSpaces) {
    ReplacementDatabase database = parsed(R"({"configuration": {"hashVersion": 4, "autoPath": "rice"},
        "textures": [{"path": "p", "hashes": {"prismv1": "12"}},
                     {"path": "q", "hashes": {"prism": "34"}, "shift": "none"}],
        "extraFiles": ["x.txt"]})");
    std::ostringstream out;
    ASSERT_TRUE(writeReplacementDatabase(database, out));
    EXPECT_EQ(out.str(), R"({
    "configuration": {
        "autoPath": "rice",
        "configurationVersion": 3,
        "defaultOperation": "stream",
        "defaultShift": "none",
        "forceNearestFiltering": false,
        "hashVersion": 4
    },
    "extraFiles": [
        "x.txt"
    ],
    "operationFilters": [],
    "shiftFilters": [],
    "textures": [
        {
            "hashes": {
                "prism": "12",
                "rice": ""
            },
            "path": "p"
        },
        {
            "hashes": {
                "prism": "34",
                "rice": ""
            },
            "path": "q",
            "shift": "none"
        }
    ]
}
)");
}

TEST(ReplacementDatabase, DamagedDocumentsAreRefused) {
    for (const char* text : {"[]", "{\"textures\": {}}", "{\"textures\": [1]}", "{\"configuration\": 3}",
                             "{\"configuration\": {\"hashVersion\": \"5\"}}", "{\"textures\": [{\"path\": 1}]}",
                             "{\"extraFiles\": [false]}", "{\"configuration\": {\"hashVersion\": 5.2e300}}",
                             "{\"configuration\": {\"hashVersion\": -1}}", "{\"textures\": [", "\xff\xfe"}) {
        EXPECT_FALSE(parses(text)) << text;
    }
    EXPECT_FALSE(parses(std::string(100, '[') + std::string(100, ']')));
    EXPECT_FALSE(parses(R"({"extraFiles": )" + std::string(100, '[') + std::string(100, ']') + "}"));
}

// A database is measured before its parse builds it: each bound is met by a database that still
// loads whole and passed by one more level, byte or value, refused with a message naming it. The
// values' edge is a pack of 400,000 textures, each path and hash its own, with extra files making
// up the rest.
TEST(ReplacementDatabase, DatabasesAreHeldToTheirBounds) {
    const auto nested = [](std::size_t levels) {
        return R"({"notes": )" + std::string(levels, '[') + std::string(levels, ']') + "}";
    };
    const auto withPath = [](std::size_t length) {
        return R"({"textures": [{"path": ")" + std::string(length, 'p') + R"(", "hashes": {"prism": "7a"}}]})";
    };
    // The document and each colon and comma count: 1 + 1 ("textures") + 4 x 400,000 (inside the
    // textures) + 399,999 (between them) + 2 ("extraFiles") + 97,149 (between extra files) = 2^21.
    std::string valuesAtBound = R"({"textures": [)";
    for (int i = 0; i < 400000; ++i) {
        valuesAtBound += (i == 0 ? "" : ",") + std::string{R"({"path":"t)"} + std::to_string(i) +
                         R"(","hashes":{"prism":")" + hashToString(0x5000000 + i) + R"("}})";
    }
    valuesAtBound += R"(],"extraFiles":[)";
    for (int i = 0; i < 97150; ++i) {
        valuesAtBound += (i == 0 ? "\"x" : ",\"x") + std::to_string(i) + "\"";
    }
    valuesAtBound += "]}";
    // One more extra file before the list's and the document's ends.
    const std::string valuesPastBound = valuesAtBound.substr(0, valuesAtBound.size() - 2) + R"(,"x97150"]})";
    const auto padded = [](std::size_t size) {
        std::string text = R"({"textures": []})";
        return text + std::string(size - text.size(), ' ');
    };
    const auto hasTextures = [](std::size_t count, std::uint64_t hash, const std::string& path) {
        return [=](const ReplacementDatabase& database) {
            EXPECT_EQ(database.textures.size(), count);
            EXPECT_EQ(database.getReplacement(hash).path, path);
        };
    };
    const auto nothing = [](const ReplacementDatabase&) {};
    const struct {
        const char* what;
        std::string text;
        const char* refusal;  // nullptr: it loads, and `loaded` looks at what it holds
        std::function<void(const ReplacementDatabase&)> loaded;
    } cases[] = {
        {"nested to the bound", nested(15), nullptr, nothing},
        {"nested past it", nested(16), "the pack's database nested deeper than 16 levels", {}},
        {"a path at the bound", withPath(32768), nullptr, hasTextures(1, 0x7a, std::string(32768, 'p'))},
        {"a path past it", withPath(32769), "the pack's database holds a string longer than 32768 bytes", {}},
        {"values at the bound", valuesAtBound, nullptr,
         [&](const ReplacementDatabase& database) {
             hasTextures(400000, 0x5000000 + 399999, "t399999")(database);
             ASSERT_EQ(database.extraFiles.size(), 97150u);
             EXPECT_EQ(database.extraFiles.back(), "x97149");
         }},
        {"values past it", valuesPastBound, "the pack's database holds more than 2097152 values", {}},
        {"bytes at the bound", padded(kMaxDatabaseBytes), nullptr, hasTextures(0, 0, "")},
        {"bytes past it", padded(kMaxDatabaseBytes + 1), "the pack's database is larger than 33554432 bytes", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ReplacementDatabase database;
        testing::internal::CaptureStderr();
        const bool loaded =
            parseReplacementDatabase(reinterpret_cast<const std::uint8_t*>(c.text.data()), c.text.size(), database);
        const std::string said = testing::internal::GetCapturedStderr();
        if (c.refusal == nullptr) {
            EXPECT_TRUE(loaded);
            EXPECT_EQ(said, "");
            c.loaded(database);
        } else {
            EXPECT_FALSE(loaded);
            EXPECT_EQ(said, std::string{"JSON parsing error: "} + c.refusal + "\n");
        }
    }
}

// Many textures in one array: every one of them arrives, in order.
TEST(ReplacementDatabase, ReadsALongTextureList) {
    std::string text = R"({"textures": [)";
    for (int i = 0; i < 5000; ++i) {
        text += (i == 0 ? "" : ",") + std::string{R"({"path": "t)"} + std::to_string(i) +
                R"(", "hashes": {"prism": ")" + hashToString(0x1000 + i) + R"("}})";
    }
    const auto database = parsed(text + "]}");
    ASSERT_EQ(database.textures.size(), 5000u);
    EXPECT_EQ(database.textures[4999].path, "t4999");
    EXPECT_EQ(database.getReplacement(0x1000 + 1234).path, "t1234");
}

TEST(ReplacementDatabase, AddReplacementReplacesTheRecordOfItsHash) {
    ReplacementDatabase database;
    EXPECT_EQ(database.addReplacement({"a", {"0000000000000001", ""}}), 0u);
    EXPECT_EQ(database.addReplacement({"b", {"0000000000000002", ""}}), 1u);
    EXPECT_EQ(database.addReplacement({"c", {"1", ""}, ReplacementOperation::Stall}), 0u);
    ASSERT_EQ(database.textures.size(), 2u);
    EXPECT_EQ(database.textures[0].path, "c");
    EXPECT_EQ(database.textures[0].operation, ReplacementOperation::Stall);
}

TEST(ReplacementDatabase, HashText) {
    EXPECT_EQ(hashToString(0xab), "00000000000000ab");
    EXPECT_EQ(stringToHash("  0x1F zz"), 0x1Fu);
    EXPECT_EQ(stringToHash(""), 0u);
    EXPECT_EQ(stringToHash("fffffffffffffffff"), UINT64_MAX);
    EXPECT_EQ(removeKnownExtension("dir/Tex.DDS"), "dir/Tex");
    EXPECT_EQ(removeKnownExtension("tex.png"), "tex");
    EXPECT_EQ(removeKnownExtension("tex.gif"), "tex.gif");
}

struct WildcardCase {
    const char* wildcard;
    const char* path;
    bool matches;
};

TEST(ReplacementDatabase, WildcardTable) {
    const WildcardCase cases[] = {
        {"a?c", "abc", true},
        {"a?c", "ac", false},
        {"a?c", "abcd", false},
        {"*.dds", "x/y.dds", true},
        {"*.dds", "y.png", false},
        {"", "", true},
        {"", "a", false},
        {"**", "anything", true},
        {"*", "", true},
        {"ui/*", "ui/a", true},
        {"ui/*", "UI/a", false},
        {"*a*b", "xxaxxbxb", true},
        {"*a*b", "xxaxxbxc", false},
        {"a*", "*", false},
        {"?", "*", true},
        {"a***b", "ab", true},
        {"a***b", "axyb", true},
        {"*?", "", false},
        {"*?x", "ax", true},
        {"?*?", "ab", true},
        {"?*?", "a", false},
        {"*a?c*", "zzabcabd", true},
        {"*ab", "aab", true},
        {"x*x*x", "xxx", true},
        {"x*x*x", "xx", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(matchesWildcard(c.path, c.wildcard), c.matches) << c.wildcard << " on " << c.path;
    }
}

// The pattern a backtracking matcher retries at every position, at the longest lengths matched, and
// names and patterns beyond those lengths, which match nothing.
TEST(ReplacementDatabase, WildcardLengths) {
    const std::string longestPath(kMaxMatchedPathLength, 'a');
    const std::string almost = "*" + std::string(kMaxWildcardLength - 2, 'a') + "b";
    EXPECT_FALSE(matchesWildcard(longestPath, almost));
    EXPECT_TRUE(matchesWildcard(longestPath.substr(1) + "b", almost));
    EXPECT_TRUE(matchesWildcard(longestPath, "*" + std::string(kMaxWildcardLength - 1, 'a')));
    EXPECT_FALSE(matchesWildcard(longestPath + "a", "*"));
    EXPECT_FALSE(matchesWildcard("a", "*" + std::string(kMaxWildcardLength, '*')));
    // Patterns follow their states 64 to a word: a star as the last state of one word reaches the
    // first of the next, and a character matched there moves on into it.
    const std::string starAt63 = std::string(63, 'a') + "*b";
    EXPECT_TRUE(matchesWildcard(std::string(63, 'a') + "b", starAt63));
    EXPECT_TRUE(matchesWildcard(std::string(63, 'a') + "xyzb", starAt63));
    EXPECT_FALSE(matchesWildcard(std::string(62, 'a') + "b", starAt63));
}

TEST(ReplacementDatabase, FiltersResolveOperations) {
    const auto database = parsed(R"({"operationFilters": [{"wildcard": "*", "operation": "stall"},
                                                          {"wildcard": "ui/*", "operation": "preload"}],
                                     "shiftFilters": [{"wildcard": "*.png", "shift": "none"}]})");
    EXPECT_EQ(database.resolveOperation("ui/a", ReplacementOperation::Auto), ReplacementOperation::Preload);
    EXPECT_EQ(database.resolveOperation("b", ReplacementOperation::Auto), ReplacementOperation::Stall);
    EXPECT_EQ(database.resolveOperation("ui/a", ReplacementOperation::Stream), ReplacementOperation::Stream);
    EXPECT_EQ(database.resolveShift("a.png", ReplacementShift::Auto), ReplacementShift::None);
    EXPECT_EQ(database.resolveShift("a.dds", ReplacementShift::Auto), ReplacementShift::Half);
}

// A call's filters cost every filter's length once, and for each path and filter the path's
// length times the filter's length in 64-character words, plus one; a filter too long to match
// anything costs its one step. A 67,108,761-character filter and "*" over a path of 100 characters
// take 67108761 + 1 + 1 + 101 = 2^26 steps, exactly the bound; one character more and the filters
// are left out for the pack's default.
TEST(ReplacementDatabase, FilterWorkIsHeldToItsBound) {
    ReplacementDatabase database;
    database.configuration.defaultOperation = ReplacementOperation::Stream;
    database.operationFilters.push_back({std::string(67108761, '*'), ReplacementOperation::Preload});
    database.operationFilters.push_back({"*", ReplacementOperation::Stall});
    const struct {
        std::size_t pathLength;
        ReplacementOperation resolved;
        bool said;
    } cases[] = {{100, ReplacementOperation::Stall, false}, {101, ReplacementOperation::Stream, true}};
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(database.resolveOperation(std::string(c.pathLength, 'p'), ReplacementOperation::Auto), c.resolved)
            << c.pathLength;
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said.find("more than 67108864 steps") != std::string::npos, c.said) << said;
    }
}

// A pack of 5,000 operation and 5,000 shift filters of 511 characters over 200 textures would ask
// some 10^8 steps: its filters are dropped for the whole pack, once, and each texture takes its
// own operation and shift or else the defaults.
TEST(ReplacementDatabase, HostileFiltersAreDroppedForTheWholePack) {
    TempFolder folder;
    ReplacementDatabase database;
    database.configuration.defaultOperation = ReplacementOperation::Stream;
    database.configuration.defaultShift = ReplacementShift::None;
    const std::string wildcard = "*" + std::string(510, 'x');
    database.operationFilters.assign(5000, {wildcard, ReplacementOperation::Preload});
    database.operationFilters.push_back({"*", ReplacementOperation::Preload});
    database.shiftFilters.assign(5000, {wildcard, ReplacementShift::Half});
    database.shiftFilters.push_back({"*", ReplacementShift::Half});
    for (int i = 0; i < 200; ++i) {
        const std::string name = "t" + std::to_string(i);
        folder.write("pack/" + name + ".dds", "d");
        database.textures.push_back(
            {name, {hashToString(i + 1), ""}, ReplacementOperation::Auto, ReplacementShift::Auto});
    }
    database.textures[7].operation = ReplacementOperation::Stall;
    database.textures[7].shift = ReplacementShift::Half;
    Prism::FileSystemDirectory pack{folder.path() / "pack"};
    ReplacementResolvedMap resolved;
    std::unordered_set<std::string> preload;
    testing::internal::CaptureStderr();
    database.resolvePaths(pack, 0, resolved, &preload);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said,
              "Texture pack filters ignored: matching them would take more than 67108864 steps; textures without an "
              "operation or shift of their own take the pack's defaults.\n");
    ASSERT_EQ(resolved.size(), 200u);
    for (const auto& [hash, entry] : resolved) {
        const bool own = hash == 8;
        EXPECT_EQ(entry.resolvedOperation, own ? ReplacementOperation::Stall : ReplacementOperation::Stream) << hash;
        EXPECT_EQ(entry.resolvedShift, own ? ReplacementShift::Half : ReplacementShift::None) << hash;
    }
    EXPECT_TRUE(preload.empty());
}

TEST(ReplacementDatabase, ResolvesExplicitAndAutomaticPaths) {
    TempFolder folder;
    folder.write("pack/tex.dds", "d");
    folder.write("pack/tex.png", "p");
    folder.write("pack/ui/0123456789ABCDEF.png", "auto");
    folder.write("pack/notes.txt", "not an image");
    folder.write("pack/00000000000000ee.txt", "wrong extension");
    Prism::FileSystemDirectory pack{folder.path() / "pack"};
    auto database = parsed(R"({"configuration": {"hashVersion": 5},
        "operationFilters": [{"wildcard": "ui/*", "operation": "preload"}],
        "textures": [{"path": "tex.PNG", "hashes": {"prism": "0000000000000001"}},
                     {"path": "other", "hashes": {"prism": "0000000000000001"}},
                     {"path": "tex", "hashes": {"prism": "0000000000000001"}, "operation": "stall"},
                     {"hashes": {"prism": "0123456789abcdef"}},
                     {"hashes": {"prism": "00000000000000ee"}},
                     {"path": "missing", "hashes": {"prism": "0000000000000003"}},
                     {"path": "tex", "hashes": {"prism": ""}}]})");
    ReplacementResolvedMap resolved;
    std::unordered_set<std::string> preload;
    database.resolvePaths(pack, 7, resolved, &preload);
    ASSERT_EQ(resolved.size(), 3u);
    EXPECT_EQ(resolved.at(1).relativePath, "tex.dds");
    EXPECT_EQ(resolved.at(1).textureOperation, ReplacementOperation::Auto) << "the first texture of a hash wins";
    EXPECT_EQ(resolved.at(1).directoryIndex, 7u);
    EXPECT_EQ(resolved.at(0x0123456789abcdef).relativePath, "ui/0123456789ABCDEF.png");
    EXPECT_EQ(resolved.at(0x0123456789abcdef).resolvedOperation, ReplacementOperation::Preload);
    EXPECT_EQ(resolved.at(0).relativePath, "tex.dds") << "an empty prism string resolves under hash 0";
    EXPECT_EQ(preload, (std::unordered_set<std::string>{"ui/0123456789ABCDEF.png"}));
}

TEST(ReplacementDatabase, RiceNamesAndTheLastWalkedFile) {
    TempFolder folder;
    folder.write("pack/NAME#1234ABCD#0#2_all.png", "rice");
    folder.write("pack/plain.png", "no rice name");
    Prism::FileSystemDirectory pack{folder.path() / "pack"};
    auto database = parsed(R"({"configuration": {"autoPath": "rice"},
        "textures": [{"hashes": {"prism": "5", "rice": "1234abcd#0#2"}},
                     {"hashes": {"prism": "6", "rice": "1234ABCD#0#2"}}]})");
    ReplacementResolvedMap resolved;
    database.resolvePaths(pack, 0, resolved, nullptr);
    ASSERT_EQ(resolved.size(), 1u) << "keys are lower-cased, the texture's rice string is used as stored";
    EXPECT_EQ(resolved.at(5).relativePath, "NAME#1234ABCD#0#2_all.png");
}

}  // namespace
