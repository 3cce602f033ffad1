/*
 * Exercises asset loading and caching against two content trees: fixtures on disk, and a temporary
 * folder whose files are rewritten between loads. Setup registers two small kinds, points the
 * content root at the fixtures and zeroes a load counter, so a test can tell a cached answer from
 * a second read. Checks then look at the pointer returned, the text it holds, the counter or the
 * captured log. The root and the registered kinds are reached through static calls, so a test that
 * needs another root must set it after the common setup has run.
 */
#include "engine/assets/Resources.h"

#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"
#include "support/RuntimeFixture.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

// A kind with two file forms, recording what its loader was given.
struct Blob {
    std::string file;
    // The extensionless path the caller asked for, while file is the name found on disk: loading
    // Blobs/Two gives path "Blobs/Two" and file "Two.blob.json".
    std::string path;
    std::string text;
};

// A second kind over .txt files, to show the cache keeps kinds apart.
struct Note {
    std::string text;
};

// No RegisterKind call names this type, so loading it must fail for want of a loader.
// NeverRegistered is a separate type because the calls that do name it are meant to throw.
struct Unregistered {};
struct NeverRegistered {};

int blobLoads = 0;

// Extensions are listed in order of preference, so .blob wins over .blob.json. Both loaders report
// failure by returning null rather than by throwing.
void RegisterTestKinds() {
    Resources::RegisterKind<Blob>(
        "blob", {".blob", ".blob.json"}, [](const fs::path& file, std::string_view path) -> std::shared_ptr<Blob> {
            // Counted before the read, so failed loads count too; the retry test relies on this to
            // see 2.
            ++blobLoads;
            std::optional<std::string> text = Resources::ReadText(file);
            // A file that starts with "broken" can be read but is still refused, which lets a
            // fixture file provoke a loader failure at will.
            if (!text || text->starts_with("broken")) {
                return nullptr;
            }
            return std::make_shared<Blob>(Blob{file.filename().string(), std::string(path), *text});
        });
    Resources::RegisterKind<Note>("note", {".txt"}, [](const fs::path& file, std::string_view) {
        std::optional<std::string> text = Resources::ReadText(file);
        return text ? std::make_shared<Note>(Note{*text}) : nullptr;
    });
}

// Creates the parent folders first, since ofstream does not. Binary mode keeps newlines as single
// bytes on every platform, and the temporary stream closes at the end of its statement, so the
// text is written out before a following load.
void WriteFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

class ResourcesTest : public testing_support::RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        RegisterTestKinds();
        Resources::SetContentRoot(fs::path(TINDLEBY_TEST_FIXTURES) / "resources" / "content");
        blobLoads = 0;
    }
};

TEST_F(ResourcesTest, DefaultRootIsTheContentFolder) {
    // Has to replace the fixture root that SetUp put in place, or the check below would see the
    // test content.
    Resources::Initialize();
    EXPECT_EQ(Resources::ContentRoot(), fs::path(TINDLEBY_CONTENT_DIR));
}

TEST_F(ResourcesTest, TextAssetsLoadByExtensionlessPath) {
    struct Case {
        const char* path;
        const char* name;
        const char* text;
    };
    // The expected texts keep braces and final newline because a text asset holds the file's raw
    // content, not a parsed value. The name is the last path segment, so Text/Deep/Inner is called
    // Inner.
    const Case cases[] = {
        {"Text/Hello", "Hello", "{\"greeting\": \"hi\"}\n"},
        {"Text/Notes", "Notes", "plain notes\n"},
        {"Text/Both", "Both", "{\"form\": \"json\"}\n"}, // .json is tried before .txt
        {"Text/Deep/Inner", "Inner", "deep\n"},
    };
    for (const Case& c : cases) {
        const std::shared_ptr<TextAsset> asset = Resources::Load<TextAsset>(c.path);
        ASSERT_TRUE(asset) << c.path;
        EXPECT_EQ(asset->name, c.name) << c.path;
        EXPECT_EQ(asset->text, c.text) << c.path;
    }
}

TEST_F(ResourcesTest, MissingAssetsAreNullAndLogged) {
    // Two paths differ from a real one in case alone and must miss even where the file system
    // ignores case. Text/Hello.json misses because extensions are added to the path as given, and
    // Text is a folder.
    const char* paths[] = {"Text/Missing", "text/hello", "Text/HELLO", "Text/Hello.json", "Text"};
    for (const char* path : paths) {
        LogCapture capture;
        EXPECT_FALSE(Resources::Load<TextAsset>(path)) << path;
        EXPECT_FALSE(Resources::Exists<TextAsset>(path)) << path;
        EXPECT_TRUE(capture.Contains(LogLevel::Warning, std::string("no text asset at '") + path + "'")) << path;
    }
}

TEST_F(ResourcesTest, UnsafePathsAreRefusedAndLogged) {
    struct Case {
        std::string path;
        const char* logged;
    };
    // The NUL case needs its explicit length: 10 characters of Text/Hello, the NUL and 4 of .png
    // make 15, where a plain literal would end at the NUL. That is also why path is a std::string
    // here.
    const Case refused[] = {
        {"", "refused path '': it is empty"},
        {"../secret", "refused path '../secret': it holds '..'"},
        {"Text/../../secret", "it holds '..'"},
        {"/etc/passwd", "refused path '/etc/passwd': it starts with '/'"},
        {"Text\\Hello", "it holds a backslash"},
        {std::string("Text/Hello\0.png", 15), "refused path 'Text/Hello\\x00.png': it holds a NUL"},
        {"Text//Hello", "it has an empty segment"},
        {"Text/", "it has an empty segment"},
    };
    for (const Case& c : refused) {
        LogCapture capture;
        EXPECT_FALSE(Resources::IsSafePath(c.path)) << c.logged;
        // Checked before Load and Exists run, so the message is known to come from IsSafePath
        // itself.
        EXPECT_TRUE(capture.Contains(LogLevel::Error, c.logged)) << c.logged;
        EXPECT_FALSE(Resources::Load<TextAsset>(c.path)) << c.logged;
        EXPECT_FALSE(Resources::Exists<TextAsset>(c.path)) << c.logged;
    }
    // Dots are refused only as a ".." segment: one inside a name, or a leading "./", passes
    // without an error.
    for (const char* path : {"Text/Hello", "a.b/c", "x", "./Text/Hello"}) {
        LogCapture capture;
        EXPECT_TRUE(Resources::IsSafePath(path)) << path;
        EXPECT_EQ(capture.Count(LogLevel::Error), 0u) << path;
    }
}

TEST_F(ResourcesTest, KindsTryTheirExtensionsInOrderAndGetFileAndPath) {
    // Both forms of Three exist, so its file name shows which extension was tried first; Two has
    // just the second form and proves the fallback.
    const std::shared_ptr<Blob> three = Resources::Load<Blob>("Blobs/Three");
    ASSERT_TRUE(three);
    EXPECT_EQ(three->file, "Three.blob");
    EXPECT_EQ(three->path, "Blobs/Three");

    const std::shared_ptr<Blob> two = Resources::Load<Blob>("Blobs/Two");
    ASSERT_TRUE(two);
    EXPECT_EQ(two->file, "Two.blob.json");
    EXPECT_EQ(two->text, "two\n");
}

TEST_F(ResourcesTest, CacheIsKeyedByKindAndPath) {
    const std::shared_ptr<TextAsset> first = Resources::Load<TextAsset>("Text/Notes");
    // Compares pointers, so a fresh asset with equal text would fail here.
    EXPECT_EQ(Resources::Load<TextAsset>("Text/Notes"), first);

    const std::shared_ptr<Note> note = Resources::Load<Note>("Text/Notes");
    ASSERT_TRUE(note);
    EXPECT_EQ(note->text, "plain notes\n");
    EXPECT_EQ(Resources::Load<TextAsset>("Text/Notes"), first);

    // Both results are dropped at once, so a count of 1 shows that the cache itself keeps the
    // asset alive.
    Resources::Load<Blob>("Blobs/One");
    Resources::Load<Blob>("Blobs/One");
    EXPECT_EQ(blobLoads, 1);
}

TEST_F(ResourcesTest, ExistsDoesNotLoad) {
    EXPECT_TRUE(Resources::Exists<Blob>("Blobs/One"));
    EXPECT_TRUE(Resources::Exists<Blob>("Blobs/Two"));
    EXPECT_FALSE(Resources::Exists<Blob>("Text/Hello"));
    // Adding .json to this path gives Hero.blob.json, which is on disk. A direct lookup therefore
    // finds it as text, although LoadAll leaves it out.
    EXPECT_TRUE(Resources::Exists<TextAsset>("Text/Hero.blob"));
    EXPECT_EQ(blobLoads, 0);
}

TEST_F(ResourcesTest, LoaderFailuresAreLoggedAndRetried) {
    LogCapture capture;
    EXPECT_FALSE(Resources::Load<Blob>("Blobs/Broken"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "cannot load blob 'Blobs/Broken' from "));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Broken.blob"));
    EXPECT_FALSE(Resources::Load<Blob>("Blobs/Broken"));
    EXPECT_EQ(blobLoads, 2) << "a failure must not be cached: the file may be fixed";
}

TEST_F(ResourcesTest, UnregisteredKindIsNullAndLogged) {
    LogCapture capture;
    EXPECT_FALSE(Resources::Load<Unregistered>("Text/Hello"));
    // The expected text includes the namespaces, so moving or renaming the struct changes it.
    EXPECT_TRUE(
        capture.Contains(LogLevel::Error, "no loader is registered for engine::(anonymous namespace)::Unregistered"));
}

TEST_F(ResourcesTest, BadKindRegistrationIsAProgrammingError) {
    // A valid loader, so that the first two calls below each fail for their extension list alone;
    // the third has a good extension and a null loader.
    const ResourceLoadFunction<NeverRegistered> load = [](const fs::path&, std::string_view) {
        return std::make_shared<NeverRegistered>();
    };
    EXPECT_THROW(Resources::RegisterKind<NeverRegistered>("none", {}, load), std::invalid_argument);
    EXPECT_THROW(Resources::RegisterKind<NeverRegistered>("dotless", {"json"}, load), std::invalid_argument);
    EXPECT_THROW(Resources::RegisterKind<NeverRegistered>("loaderless", {".x"}, nullptr), std::invalid_argument);
}

TEST_F(ResourcesTest, LoadAllListsOneKindRecursivelyInPathOrder) {
    const auto names = [](const auto& assets) {
        std::vector<std::string> out;
        for (const auto& asset : assets) {
            out.push_back(asset->name);
        }
        return out;
    };
    // Hero.blob.json is a blob by its longer extension, not a text asset called "Hero.blob".
    const std::vector<std::string> text = {"Both", "Inner", "Hello", "Notes"};
    // The order follows the full path, not the name: Text/Deep/Inner sorts before Text/Hello, so
    // Inner precedes Hello.
    EXPECT_EQ(names(Resources::LoadAll<TextAsset>("Text")), text);
    // A trailing slash is accepted for a folder, though IsSafePath refuses the same string as an
    // asset path.
    EXPECT_EQ(names(Resources::LoadAll<TextAsset>("Text/")), text);

    // Three is stored in both blob forms and listed once; Broken fails to load and is left out.
    std::vector<std::string> blobs;
    // An empty folder means the whole content root, unlike the empty asset path, which is refused.
    for (const auto& blob : Resources::LoadAll<Blob>("")) {
        blobs.push_back(blob->path);
    }
    EXPECT_EQ(blobs, (std::vector<std::string>{"Blobs/One", "Blobs/Three", "Blobs/Two", "Text/Hero"}));

    LogCapture capture;
    EXPECT_TRUE(Resources::LoadAll<TextAsset>("Nowhere").empty());
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "no folder 'Nowhere'"));
    EXPECT_TRUE(Resources::LoadAll<TextAsset>("../resources").empty());
}

class ResourcesCacheTest : public ResourcesTest {
protected:
    void SetUp() override {
        ResourcesTest::SetUp();
        // Must follow the base setup, which points the root at the fixtures. The folder member
        // already exists by then, since members are built before SetUp runs.
        Resources::SetContentRoot(folder.Path());
        WriteFile(folder.Path() / "A.txt", "a1");
        WriteFile(folder.Path() / "B.txt", "b1");
    }
    void Rewrite() {
        WriteFile(folder.Path() / "A.txt", "a2");
        WriteFile(folder.Path() / "B.txt", "b2");
    }
    testing_support::TempDir folder;
};

TEST_F(ResourcesCacheTest, UnloadUnusedKeepsHeldAssets) {
    const std::shared_ptr<TextAsset> held = Resources::Load<TextAsset>("A");
    Resources::Load<TextAsset>("B");
    Rewrite();
    // The returned pointer dies with this statement, leaving B unused when UnloadUnused runs,
    // while held still keeps A.
    EXPECT_EQ(Resources::Load<TextAsset>("B")->text, "b1") << "served from the cache";

    Resources::UnloadUnused();
    // The same pointer means A was not read again, even though its file now says "a2".
    EXPECT_EQ(Resources::Load<TextAsset>("A"), held);
    EXPECT_EQ(Resources::Load<TextAsset>("B")->text, "b2");
}

TEST_F(ResourcesCacheTest, ClearCacheAndNewRootReadFilesAgain) {
    const std::shared_ptr<TextAsset> held = Resources::Load<TextAsset>("A");
    Rewrite();
    // Drops A from the cache even though it is held, where UnloadUnused would have kept it.
    Resources::ClearCache();
    EXPECT_EQ(Resources::Load<TextAsset>("A")->text, "a2");
    EXPECT_EQ(held->text, "a1") << "a holder keeps its asset";

    testing_support::TempDir other;
    WriteFile(other.Path() / "A.json", "a from elsewhere");
    // No ClearCache comes first: changing the root must by itself drop the cached A, or "a2" would
    // come back.
    Resources::SetContentRoot(other.Path());
    EXPECT_EQ(Resources::Load<TextAsset>("A")->text, "a from elsewhere");
}

TEST_F(ResourcesCacheTest, ReadJsonNamesTheFileAndPlace) {
    WriteFile(folder.Path() / "Bad.json", "{\n  \"a\": 1,\n}\n");
    nlohmann::json json;
    LogCapture capture;
    EXPECT_FALSE(Resources::ReadJson(folder.Path() / "Bad.json", json));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, (folder.Path() / "Bad.json").string() + " is not valid JSON"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "line 3"));

    EXPECT_FALSE(Resources::ReadJson(folder.Path() / "Absent.json", json));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "cannot open"));

    WriteFile(folder.Path() / "Good.json", R"({"a": [1, 2]})");
    ASSERT_TRUE(Resources::ReadJson(folder.Path() / "Good.json", json));
    EXPECT_EQ(json["a"][1], 2);
}

} // namespace
} // namespace engine
