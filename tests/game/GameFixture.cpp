#include "game/GameFixture.h"

#include "engine/Device.h"
#include "engine/Scene.h"
#include "foundation/data/TableContainer.h"
#include "foundation/framework/QVSingleton.h"
#include "game/root/GameScenes.h"
#include "sdk/Analytics.h"
#include "sdk/CallLog.h"
#include "sdk/Haptics.h"
#include "sdk/NativeBridge.h"
#include "sdk/PlatformServices.h"
#include "sdk/PushMessaging.h"
#include "sdk/SocialSdk.h"

namespace testing_support {
namespace {

void ResetGameState() {
    QVSingletonRegistry::ResetAll();
    Table::TableContainer::This().Unload();
    sdk::Analytics::Reset();
    sdk::CallLog::Clear();
    sdk::Haptics::Reset();
    sdk::NativeBridge::Reset();
    sdk::PlatformServices::Reset();
    sdk::PushMessaging::Reset();
    sdk::SocialSdk::Reset();
    engine::Device::ResetToHost();
}

} // namespace

void GameFixture::SetUp() {
    EngineFixture::SetUp();
    ResetGameState();
    Core::RegisterGameComponents();
    Core::RegisterGameScenes();
}

void GameFixture::TearDown() {
    EngineFixture::TearDown();
    ResetGameState();
}

void GameFixture::LoadMain() { engine::SceneManager::LoadScene("Main"); }

} // namespace testing_support
