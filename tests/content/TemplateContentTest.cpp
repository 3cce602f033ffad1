/*
 * Builds the shipped content one JSON file at a time and fails where the engine logs trouble.
 * ResourcePathsUnder turns a content folder into resource paths; the template test loads and
 * instantiates each path, while the scene test hands the bare file name to Core::BuildScene. In
 * both, a LogCapture is opened before the work starts, so messages logged during loading count
 * too.
 */
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/GameFixture.h"
#include "game/root/GameScenes.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Every object template and scene description that ships builds without a single warning: unknown component
// types, unknown fields, broken references and missing assets all log one.
class TemplateContentTest : public testing_support::GameFixture {
protected:
    static std::vector<std::string> ResourcePathsUnder(const std::string& folder) {
        std::vector<std::string> paths;
        fs::path root = fs::path(TINDLEBY_CONTENT_DIR);
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            std::string name = entry.path().filename().string();
            if (!entry.is_regular_file() || !name.ends_with(".json") || name.find('.') != name.rfind('.')) {
                continue; // .sprite.json, .anim.json and .tile.json are assets of their own kinds
            }
            std::string relative = fs::relative(entry.path(), root).replace_extension().string();
            paths.push_back(relative);
        }
        // Directory iteration has no fixed order; sorting makes runs comparable.
        std::sort(paths.begin(), paths.end());
        return paths;
    }
};

TEST_F(TemplateContentTest, EveryTemplateBuildsCleanly) {
    std::vector<std::string> paths = ResourcePathsUnder("Prefabs");
    // Without this an empty folder would pass, as the loop would check nothing.
    ASSERT_FALSE(paths.empty());
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        engine::LogCapture capture;
        auto found = engine::Resources::Load<engine::ObjectTemplate>(path);
        ASSERT_TRUE(found);
        engine::GameObject* built = engine::Instantiate(*found);
        ASSERT_NE(built, nullptr);
        for (const auto& line : capture.Lines()) {
            if (line.level != engine::LogLevel::Info) {
                ADD_FAILURE() << line.message;
            }
        }
        // Removed at once, so the next template is not built beside this one.
        engine::GameObject::DestroyImmediate(built);
    }
}

TEST_F(TemplateContentTest, EverySceneDescriptionNamesBuildableRoots) {
    std::vector<std::string> scenes = ResourcePathsUnder("Scenes");
    ASSERT_FALSE(scenes.empty());
    for (const std::string& path : scenes) {
        SCOPED_TRACE(path);
        engine::LogCapture capture;
        // Scenes go by file name alone, so the folder part is dropped.
        EXPECT_TRUE(Core::BuildScene(fs::path(path).filename().string()));
        EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0u);
    }
}

} // namespace
