/*
 * Loads each AudioName value through ResourceLoader and checks the clip's name, format and length,
 * then looks at two places that use sound: the music each chapter row names, and the AudioManager
 * in the main scene. The clip test walks the enum alone, while the chapter test initializes the
 * tables before it reads them. The scene test loads the main scene and steps once before it counts
 * managers.
 */
#include "engine/audio/AudioClip.h"
#include "engine/core/EnumTraits.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "foundation/data/ChapterInfoGameData.h"
#include "foundation/data/TableContainer.h"
#include "foundation/resources/AudioName.h"
#include "foundation/resources/ResourceLoader.h"
#include "game/GameFixture.h"
#include "game/audio/AudioManager.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Every sound the game names ships as a clip the mixer can play: a silent or missing file would only show as a
// quiet game, so it fails here with the name.
using AudioContentTest = testing_support::GameFixture;

TEST_F(AudioContentTest, EverySoundNameHasAPlayableClip) {
    for (const auto& entry : engine::EnumTraits<AudioName>::entries) {
        SCOPED_TRACE(std::string(entry.name));
        // Opened before the load and renewed per entry, so the warning count below covers this
        // clip alone.
        engine::LogCapture capture;
        ResourceLoader::AudioPtr clip = ResourceLoader::LoadAudio(entry.value);
        ASSERT_NE(clip, nullptr) << "no clip under Sounds/";
        EXPECT_EQ(clip->Name(), entry.name) << "a clip plays under the name it spells";
        EXPECT_FALSE(clip->Path().empty());
        EXPECT_GT(clip->Channels(), 0);
        EXPECT_GT(clip->Frequency(), 0);
        EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 0u) << "the file's header is not readable";
        // The two ranges leave a gap: 1.7 seconds is too short for a name starting with BGM_ and
        // too long for any other.
        if (entry.name.starts_with("BGM_")) {
            EXPECT_GE(clip->Length(), 2.0f) << "music loops: a blip would repeat like a fault";
        } else {
            EXPECT_GT(clip->Length(), 0.0f);
            EXPECT_LE(clip->Length(), 1.5f) << "effects overlap on their source, so they are kept short";
        }
    }
}

TEST_F(AudioContentTest, EveryChapterPlaysShippedMusic) {
    ASSERT_TRUE(Table::TableContainer::This().Initialize());
    // An empty table would let the loop below pass without checking a single chapter.
    ASSERT_FALSE(Dataset::ChapterInfoGameData::All().empty());
    for (const Dataset::ChapterInfoGameData& chapter : Dataset::ChapterInfoGameData::All()) {
        SCOPED_TRACE(chapter.key);
        EXPECT_TRUE(engine::EnumToName(chapter.bgmName).starts_with("BGM_"));
        EXPECT_NE(ResourceLoader::LoadAudio(chapter.bgmName), nullptr);
    }
}

TEST_F(AudioContentTest, TheMainSceneHoldsOneAudioManager) {
    LoadMain();
    Step();
    EXPECT_EQ(engine::SceneManager::FindObjectsOfType<AudioManager>(true).size(), 1u);
}

} // namespace
