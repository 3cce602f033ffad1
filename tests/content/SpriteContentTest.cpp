#include "engine/assets/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "game/GameFixture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Text values of the content's JSON files that name a sprite: {"asset": "Sprites/..."} in templates, "sprite" in
// tiles, and whatever tables name.
std::set<std::string> NamedSprites() {
    std::set<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(TINDLEBY_CONTENT_DIR)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") {
            continue;
        }
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        std::vector<nlohmann::json> pending{nlohmann::json::parse(text.str(), nullptr, false)};
        while (!pending.empty()) {
            nlohmann::json node = std::move(pending.back());
            pending.pop_back();
            if (node.is_string() && node.get<std::string>().starts_with("Sprites/")) {
                found.insert(node.get<std::string>());
            } else if (node.is_structured()) {
                for (const auto& child : node) {
                    pending.push_back(child);
                }
            }
        }
    }
    return found;
}

using SpriteContentTest = testing_support::GameFixture;

// Every sprite the content names is there as a picture, a descriptor, or both: a descriptor alone is a sprite
// whose art does not exist yet (the window shows its placeholder, and scripts/setup writes a placeholder picture
// for it).
TEST_F(SpriteContentTest, EveryNamedSpriteHasAPictureOrADescriptor) {
    const std::set<std::string> named = NamedSprites();
    ASSERT_FALSE(named.empty());
    for (const std::string& path : named) {
        const fs::path base = fs::path(TINDLEBY_CONTENT_DIR) / path;
        const bool picture = fs::exists(base.string() + ".png");
        const bool descriptor = fs::exists(base.string() + ".sprite.json");
        EXPECT_TRUE(picture || descriptor) << path << " has neither " << path << ".png nor " << path << ".sprite.json";
        EXPECT_TRUE(engine::Resources::Load<engine::Sprite>(path)) << path;
    }
}

// A picture the game ships reads as one, so the window never falls back to a rectangle for a broken file.
TEST_F(SpriteContentTest, EveryShippedPictureDecodes) {
    int pictures = 0;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(TINDLEBY_CONTENT_DIR) / "Sprites")) {
        if (entry.is_regular_file() && entry.path().extension() == ".png") {
            ++pictures;
            EXPECT_TRUE(engine::Texture2D::LoadPng(entry.path().string())) << entry.path();
        }
    }
    EXPECT_GT(pictures, 0);
}

} // namespace
