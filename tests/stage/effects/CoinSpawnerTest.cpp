#include "stage/effects/CoinSpawner.h"

#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/GameFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class CoinSpawnerTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        auto prefab = engine::Resources::Load<engine::ObjectTemplate>("Prefabs/UI/Effect/CoinBurst");
        ASSERT_TRUE(prefab);
        root = engine::Instantiate(*prefab);
        ASSERT_NE(root, nullptr);
        spawner = root->GetComponentInChildren<CoinSpawn::CoinSpawner>();
        ASSERT_NE(spawner, nullptr);
        vfx = root->GetTransform()->Find("Vfx");
        ASSERT_NE(vfx, nullptr);
        ASSERT_NE(spawner->targetPoint.Get(), nullptr);
        ASSERT_NE(spawner->targetAnimator.Get(), nullptr);
    }

    int Count(const engine::Transform* parent, const std::string& name) const {
        int count = 0;
        for (int i = 0; i < parent->ChildCount(); ++i) {
            count += parent->GetChild(i)->Name() == name ? 1 : 0;
        }
        return count;
    }
    int Coins() const { return Count(root->GetTransform(), "BurstCoin(Clone)"); }
    int Arrivals() const { return Count(vfx, "CoinArrival(Clone)"); }

    engine::GameObject* root = nullptr;
    CoinSpawn::CoinSpawner* spawner = nullptr;
    engine::Transform* vfx = nullptr;
};

// Coins appear one after another, each its own delay after the last, and land after their take-off delay plus the
// journey at their speed; a coin that never lands, or an arrival sparkle that never goes, piles up on the screen.
TEST_F(CoinSpawnerTest, CoinsAppearOnTheirDelaysAndLandAfterTheirJourney) {
    spawner->spawnRadius = 0;
    spawner->minSpeed = spawner->maxSpeed = 1000;
    spawner->minStartFlightDelay = spawner->maxStartFlightDelay = 0.2f;
    const std::vector<float> delays = spawner->startDelays;
    ASSERT_EQ(delays.size(), spawner->coinPrefabs.size());
    const float journey =
        engine::Vector3::Distance(spawner->GetTransform()->Position(), spawner->targetPoint->Position());
    ASSERT_GT(journey, 300.0f);

    const double begin = engine::Time::ScaledTime();
    std::vector<double> appeared;
    std::vector<double> landed;
    bool sawArrivalState = false;
    for (int frame = 0; frame < 60 * 4 && landed.size() < delays.size(); ++frame) {
        Step();
        const double now = engine::Time::ScaledTime() - begin;
        while (static_cast<int>(appeared.size()) < spawner->SpawnedCount()) {
            appeared.push_back(now);
        }
        const int gone = spawner->SpawnedCount() - Coins();
        while (static_cast<int>(landed.size()) < gone) {
            landed.push_back(now);
        }
        sawArrivalState = sawArrivalState || spawner->targetAnimator->GetCurrentAnimatorStateInfo(0).IsName(
                                                 CoinSpawn::CoinSpawner::kArrivalState);
    }
    ASSERT_EQ(appeared.size(), delays.size());
    ASSERT_EQ(landed.size(), delays.size());
    // Each delay is waited after the coin before it; a wait ends at the first frame past it.
    const double flight = 0.2 + journey / 1000.0;
    for (size_t i = 0; i < delays.size(); ++i) {
        const double since = i == 0 ? 0.0 : appeared[i - 1];
        EXPECT_GE(appeared[i] - since, delays[i] - 1e-6) << "coin " << i;
        EXPECT_LE(appeared[i] - since, delays[i] + 2.0 / 60) << "coin " << i;
        // Landed once within 0.1 of the end, seen at the next frame and removed at that frame's end.
        EXPECT_GE(landed[i] - appeared[i], flight - 1e-3) << "coin " << i;
        EXPECT_LE(landed[i] - appeared[i], flight + 3.0 / 60) << "coin " << i;
    }
    EXPECT_TRUE(sawArrivalState) << "the target is told of each arrival";
    EXPECT_EQ(Arrivals(), static_cast<int>(delays.size()));
    for (int i = 0; i < vfx->ChildCount(); ++i) {
        EXPECT_EQ(vfx->GetChild(i)->Position(), spawner->targetPoint->Position());
    }
    // Each sparkle removes itself a second after it appears.
    StepSeconds(1.1);
    EXPECT_EQ(Arrivals(), 0);
}

TEST_F(CoinSpawnerTest, CoinsAppearWithinTheRadiusAndSurviveTheirSpawnerGoing) {
    spawner->spawnRadius = 80;
    spawner->minStartFlightDelay = spawner->maxStartFlightDelay = 5; // all still waiting when checked
    StepSeconds(0.6);
    ASSERT_EQ(Coins(), static_cast<int>(spawner->coinPrefabs.size()));
    const engine::Vector3 centre = spawner->GetTransform()->Position();
    for (int i = 0; i < root->GetTransform()->ChildCount(); ++i) {
        const engine::Transform* child = root->GetTransform()->GetChild(i);
        if (child->Name() == "BurstCoin(Clone)") {
            EXPECT_LE(engine::Vector3::Distance(child->Position(), centre), 80.01f);
        }
    }
    // The spawner's flights end with it, touching nothing that is gone.
    engine::GameObject::Destroy(spawner->GetGameObject());
    StepSeconds(6);
    EXPECT_EQ(Arrivals(), 0);
}

} // namespace
