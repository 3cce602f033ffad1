/*
 * Checks that loading a registered scene runs its build callback and replaces the objects of the
 * scene before it, except those handed to DontDestroyOnLoad. The asynchronous path returns an
 * operation that advances with the frames and builds the scene only once activation is allowed. A
 * name that was not registered gives a finished operation or a null scene.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class Manager : public Component {};

using SceneTest = testing_support::EngineFixture;

TEST_F(SceneTest, LoadReplacesScenesButKeepsSurvivors) {
    SceneManager::RegisterScene("First", [](Scene&) {
        GameObject::Create("level");
        GameObject* keeper = GameObject::Create("keeper");
        keeper->AddComponent<Manager>();
        SceneManager::DontDestroyOnLoad(keeper);
    });
    SceneManager::RegisterScene("Second", [](Scene&) { GameObject::Create("other"); });
    SceneManager::LoadScene("First");
    // A Ref turns false once its object is destroyed, so it can be tested after the second load,
    // when a raw pointer would dangle.
    Ref<GameObject> level(GameObject::Find("level"));
    Ref<GameObject> keeper(GameObject::Find("keeper"));
    ASSERT_TRUE(level);
    EXPECT_EQ(keeper->GetScene()->Name(), "DontDestroyOnLoad");

    SceneManager::LoadScene("Second");
    EXPECT_FALSE(level);
    EXPECT_TRUE(keeper);
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "Second");
    EXPECT_NE(SceneManager::FindObjectOfType<Manager>(), nullptr);
    keeper->SetActive(false);
    EXPECT_EQ(SceneManager::FindObjectOfType<Manager>(), nullptr) << "only active objects are found";
}

TEST_F(SceneTest, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    bool built = false;
    SceneManager::RegisterScene("Main", [&](Scene&) { built = true; });
    auto op = SceneManager::LoadSceneAsync("Main");
    op->SetAllowSceneActivation(false);
    std::vector<float> seen;
    // Six frames are enough for progress to climb to 0.9 and stall there.
    for (int i = 0; i < 6; ++i) {
        Step();
        seen.push_back(op->Progress());
    }
    EXPECT_FALSE(built);
    EXPECT_FALSE(op->IsDone());
    EXPECT_FLOAT_EQ(seen.back(), 0.9f);
    EXPECT_LT(seen.front(), 0.9f);
    op->SetAllowSceneActivation(true);
    Step();
    EXPECT_TRUE(built);
    EXPECT_TRUE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
}

TEST_F(SceneTest, UnknownSceneIsLoggedNotCrashed) {
    auto op = SceneManager::LoadSceneAsync("Nowhere");
    // The operation is already done, so code polling it does not wait forever.
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(SceneManager::LoadScene("Nowhere"), nullptr);
}

} // namespace
} // namespace engine
