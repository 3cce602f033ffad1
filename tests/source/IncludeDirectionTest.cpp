// Every #include under src/ runs downward: engine < sdk < foundation < game < stage < ui < screens, and app
// (the executable) may include anything. The engine and the SDK stand-ins are libraries of their own that the game
// links; an upward include there is a link cycle waiting to happen. Inside the game library an upward include
// ties a lower subsystem to everything above it, so it goes through one of the narrow headers below or not at all.

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A header through which a lower game subsystem may call up, and why that is the narrow way to do it. Entries
// must be headers that exist and that some lower subsystem includes; a stale entry fails the test.
struct AllowedInclude {
    std::string_view header; // path under src/, e.g. "game/root/ContextEvents.h"
    std::string_view reason;
};

constexpr std::array<AllowedInclude, 3> kAllowedUpwardIncludes{{
    {"stage/StageComponents.h",
     "the game's start-up registration in game/root names every subsystem's component types; the header declares "
     "one function and a layer number and includes nothing"},
    {"ui/UIComponents.h",
     "the game's start-up registration in game/root names every subsystem's component types; the header declares "
     "one function and includes nothing"},
    {"ui/framework/ScreenHooks.h",
     "the root context's restart and popup queue and the stage manager's stage start call into the screens, and "
     "the stage effects find the screens' fly-to-target set; the header declares four functions and forward "
     "declarations, nothing else of the UI"},
}};

struct SourceFile {
    std::string path; // under src/, with forward slashes
    std::string text;
};

struct Finding {
    std::string file;
    int line = 0; // 0 for a finding about the file or the allow-list as a whole
    std::string message;
};

struct IncludeReport {
    std::vector<Finding> findings;
    // Includes that named a file of src/, so a scan that found none can be told from a clean one.
    int projectIncludes = 0;
};

constexpr int kAppRank = 7;

std::optional<int> Rank(std::string_view subsystem) {
    static const std::map<std::string_view, int> ranks{{"engine", 0}, {"sdk", 1}, {"foundation", 2}, {"game", 3},
                                                       {"stage", 4},  {"ui", 5},  {"screens", 6},    {"app", kAppRank}};
    auto found = ranks.find(subsystem);
    return found == ranks.end() ? std::nullopt : std::optional<int>(found->second);
}

bool InGameLibrary(int rank) {
    return rank >= 2 && rank < kAppRank;
}

std::string_view Subsystem(std::string_view path) {
    auto slash = path.find('/');
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

// "a/b/../c.h" to "a/c.h"; empty when the path climbs out of src/.
std::string Normalize(std::string_view path) {
    std::vector<std::string> parts;
    std::stringstream in{std::string(path)};
    for (std::string part; std::getline(in, part, '/');) {
        if (part.empty() || part == ".") {
            continue;
        }
        if (part == "..") {
            if (parts.empty()) {
                return {};
            }
            parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::string out;
    for (const std::string& part : parts) {
        out += (out.empty() ? "" : "/") + part;
    }
    return out;
}

struct IncludeLine {
    int line;
    std::string target;
    bool quoted;
};

// The #include lines of a file, skipping those inside block comments.
std::vector<IncludeLine> Includes(const std::string& text) {
    std::vector<IncludeLine> out;
    std::istringstream in(text);
    bool inComment = false;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        std::string code;
        for (size_t i = 0; i < line.size(); ++i) {
            if (inComment) {
                if (line.compare(i, 2, "*/") == 0) {
                    inComment = false;
                    ++i;
                }
            } else if (line.compare(i, 2, "/*") == 0) {
                inComment = true;
                ++i;
            } else if (line.compare(i, 2, "//") == 0) {
                break;
            } else {
                code += line[i];
            }
        }
        size_t at = code.find_first_not_of(" \t");
        if (at == std::string::npos || code[at] != '#') {
            continue;
        }
        at = code.find_first_not_of(" \t", at + 1);
        if (at == std::string::npos || code.compare(at, 7, "include") != 0) {
            continue;
        }
        at = code.find_first_not_of(" \t", at + 7);
        if (at == std::string::npos || (code[at] != '"' && code[at] != '<')) {
            continue; // a macro include names no file we can see
        }
        const char close = code[at] == '"' ? '"' : '>';
        const size_t end = code.find(close, at + 1);
        if (end == std::string::npos) {
            continue;
        }
        out.push_back({number, code.substr(at + 1, end - at - 1), close == '"'});
    }
    return out;
}

// Checks the files, all given by their path under src/. An include that names none of them is a system or
// library header and is not checked.
IncludeReport CheckIncludeDirection(const std::vector<SourceFile>& files, std::span<const AllowedInclude> allowed) {
    IncludeReport report;
    std::set<std::string, std::less<>> known;
    for (const SourceFile& file : files) {
        known.insert(file.path);
    }
    // Valid entries, and whether a lower subsystem went through each.
    std::map<std::string_view, bool> used;
    for (const AllowedInclude& entry : allowed) {
        const auto rank = Rank(Subsystem(entry.header));
        if (!known.contains(entry.header)) {
            report.findings.push_back({std::string(entry.header), 0, "allow-listed header does not exist"});
        } else if (!rank || !InGameLibrary(*rank)) {
            report.findings.push_back(
                {std::string(entry.header), 0, "allow-list entries are for the game library's own subsystems"});
        } else {
            used[entry.header] = false;
        }
    }

    for (const SourceFile& file : files) {
        const auto fromRank = Rank(Subsystem(file.path));
        if (!fromRank) {
            report.findings.push_back(
                {file.path, 0,
                 "lies outside the include order (engine, sdk, foundation, game, stage, ui, screens, "
                 "app): give its folder a place in the order"});
            continue;
        }
        const std::string folder = file.path.substr(0, file.path.rfind('/') + 1);
        for (const IncludeLine& include : Includes(file.text)) {
            std::string target;
            if (include.quoted) {
                if (std::string local = Normalize(folder + include.target); known.contains(local)) {
                    target = local;
                }
            }
            if (target.empty()) {
                if (std::string rooted = Normalize(include.target); known.contains(rooted)) {
                    target = rooted;
                }
            }
            if (target.empty()) {
                continue;
            }
            ++report.projectIncludes;
            const std::string_view toSubsystem = Subsystem(target);
            const auto toRank = Rank(toSubsystem);
            if (*fromRank == kAppRank || (toRank && *toRank <= *fromRank)) {
                continue;
            }
            if (toRank && InGameLibrary(*fromRank) && InGameLibrary(*toRank)) {
                if (auto entry = used.find(target); entry != used.end()) {
                    entry->second = true;
                    continue;
                }
            }
            report.findings.push_back({file.path, include.line,
                                       "includes \"" + include.target + "\": " + std::string(Subsystem(file.path)) +
                                           " may not include " + std::string(toSubsystem) +
                                           " (engine < sdk < foundation < game < stage < ui < screens)"});
        }
    }
    for (const auto& [header, wasUsed] : used) {
        if (!wasUsed) {
            report.findings.push_back(
                {std::string(header), 0, "allow-listed, but no lower subsystem includes it: drop the entry"});
        }
    }
    return report;
}

std::vector<std::string> Describe(const IncludeReport& report) {
    std::vector<std::string> out;
    for (const Finding& finding : report.findings) {
        out.push_back(finding.file + ":" + std::to_string(finding.line) + ": " + finding.message);
    }
    return out;
}

std::vector<SourceFile> ReadSourceTree(const std::filesystem::path& root) {
    std::vector<SourceFile> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() ||
            (extension != ".h" && extension != ".hpp" && extension != ".cpp" && extension != ".inl")) {
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        files.push_back({entry.path().lexically_relative(root).generic_string(), text.str()});
    }
    std::sort(files.begin(), files.end(), [](const SourceFile& a, const SourceFile& b) { return a.path < b.path; });
    return files;
}

TEST(IncludeDirectionTest, EveryIncludeUnderSrcRunsDownward) {
    const std::vector<SourceFile> files = ReadSourceTree(TINDLEBY_SOURCE_DIR);
    ASSERT_FALSE(files.empty()) << "no sources under " << TINDLEBY_SOURCE_DIR;
    const IncludeReport report = CheckIncludeDirection(files, kAllowedUpwardIncludes);
    EXPECT_GT(report.projectIncludes, 0) << "no include named a file of src/: the scan itself is broken";
    for (const std::string& finding : Describe(report)) {
        ADD_FAILURE() << "src/" << finding;
    }
}

// The checker on a small tree held in memory, so that a checker that lets everything pass cannot hide here.
TEST(IncludeDirectionTest, TheCheckerNamesFileAndLineOfEachUpwardInclude) {
    const std::vector<SourceFile> tree{
        {"engine/core/Base.h", "#pragma once\n#include <vector>\n"},
        {"engine/render/Art.h", "#pragma once\n#include \"engine/core/Base.h\"\n#include \"sdk/Ads.h\"\n"},
        {"sdk/Ads.h", "#pragma once\n#include \"engine/core/Base.h\"\n"},
        {"sdk/Leak.cpp", "#include \"sdk/Ads.h\"\n\n#include \"foundation/data/Row.h\"\n"},
        {"foundation/data/Row.h", "#pragma once\n#include \"engine/core/Base.h\"\n#include \"sdk/Ads.h\"\n"},
        {"foundation/data/Row.cpp", "#include \"Row.h\"\n#include \"../../game/root/Context.h\"\n"},
        {"foundation/data/Quiet.cpp", "/* #include \"game/root/Context.h\"\n   still a comment */ #include \"Row.h\"\n"
                                      "// #include \"screens/store/Store.h\"\n"},
        {"foundation/data/Spaced.h", "  #  include   <game/root/Context.h>\n"},
        {"game/root/Context.h", "#pragma once\n#include \"foundation/data/Row.h\"\n"},
        {"game/root/Narrow.h", "#pragma once\n"},
        {"foundation/save/UsesNarrow.cpp", "#include \"game/root/Narrow.h\"\n"},
        {"engine/core/UsesNarrow.cpp", "#include \"game/root/Narrow.h\"\n"},
        {"stage/map/Map.h", "#pragma once\n#include \"game/root/Context.h\"\n#include \"ui/hud/Hud.h\"\n"},
        {"ui/hud/Hud.h", "#pragma once\n#include \"stage/map/Map.h\"\n#include \"screens/store/Store.h\"\n"},
        {"screens/store/Store.h", "#pragma once\n#include \"ui/hud/Hud.h\"\n#include \"stage/map/Map.h\"\n"},
        {"app/main.cpp", "#include \"screens/store/Store.h\"\n#include \"engine/core/Base.h\"\n"},
        {"tools/Stray.cpp", "#include \"engine/core/Base.h\"\n"},
    };
    const std::array<AllowedInclude, 2> allowed{{
        {"game/root/Narrow.h", "fixture: a narrow header a lower subsystem may call up through"},
        {"game/root/Missing.h", "fixture: names no file"},
    }};

    const std::vector<std::string> expected{
        "engine/render/Art.h:3: includes \"sdk/Ads.h\": engine may not include sdk "
        "(engine < sdk < foundation < game < stage < ui < screens)",
        "sdk/Leak.cpp:3: includes \"foundation/data/Row.h\": sdk may not include foundation "
        "(engine < sdk < foundation < game < stage < ui < screens)",
        "foundation/data/Row.cpp:2: includes \"../../game/root/Context.h\": foundation may not include game "
        "(engine < sdk < foundation < game < stage < ui < screens)",
        "foundation/data/Spaced.h:1: includes \"game/root/Context.h\": foundation may not include game "
        "(engine < sdk < foundation < game < stage < ui < screens)",
        "engine/core/UsesNarrow.cpp:1: includes \"game/root/Narrow.h\": engine may not include game "
        "(engine < sdk < foundation < game < stage < ui < screens)",
        "ui/hud/Hud.h:3: includes \"screens/store/Store.h\": ui may not include screens "
        "(engine < sdk < foundation < game < stage < ui < screens)",
        "stage/map/Map.h:3: includes \"ui/hud/Hud.h\": stage may not include ui "
        "(engine < sdk < foundation < game < stage < ui < screens)",
        "tools/Stray.cpp:0: lies outside the include order (engine, sdk, foundation, game, stage, ui, screens, app): "
        "give its folder a place in the order",
        "game/root/Missing.h:0: allow-listed header does not exist",
    };
    std::vector<std::string> found = Describe(CheckIncludeDirection(tree, allowed));
    std::vector<std::string> sortedExpected = expected;
    std::sort(found.begin(), found.end());
    std::sort(sortedExpected.begin(), sortedExpected.end());
    EXPECT_EQ(found, sortedExpected);

    // Without the list the narrow header is an upward include like any other.
    found = Describe(CheckIncludeDirection(tree, {}));
    EXPECT_NE(std::find(found.begin(), found.end(),
                        "foundation/save/UsesNarrow.cpp:1: includes \"game/root/Narrow.h\": foundation may not include "
                        "game (engine < sdk < foundation < game < stage < ui < screens)"),
              found.end());

    // An entry outside the game library, or one nothing needs, is reported rather than kept.
    const std::array<AllowedInclude, 2> stale{{{"sdk/Ads.h", "fixture: the sdk is not part of the game library"},
                                               {"game/root/Context.h", "fixture: nothing lower includes it"}}};
    const std::vector<SourceFile> small{tree[0], tree[2], tree[8], tree[4]};
    found = Describe(CheckIncludeDirection(small, stale));
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{
                         "game/root/Context.h:0: allow-listed, but no lower subsystem includes it: drop the entry",
                         "sdk/Ads.h:0: allow-list entries are for the game library's own subsystems",
                     }));
}

} // namespace
