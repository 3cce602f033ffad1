#include "game/GameFixture.h"

#include "engine/assets/Resources.h"
#include "engine/core/Device.h"
#include "engine/core/Scene.h"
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

#include <filesystem>
#include <fstream>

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
    if (contentCopy) {
        engine::Resources::SetContentRoot(TINDLEBY_CONTENT_DIR);
        contentCopy.reset();
    }
}

void GameFixture::UseContentCopyWith(const std::vector<std::pair<std::string, std::string>>& files) {
    namespace fs = std::filesystem;
    contentCopy = std::make_unique<TempDir>("tindleby-content");
    fs::copy(TINDLEBY_CONTENT_DIR, contentCopy->Path(), fs::copy_options::recursive);
    for (const auto& [relative, text] : files) {
        fs::path file = contentCopy->Path() / relative;
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    engine::Resources::SetContentRoot(contentCopy->Path());
}

void GameFixture::SetDeviceLanguage(const std::string& language) {
    engine::DeviceInfo info = engine::Device::FromHost();
    info.systemLanguage = language;
    engine::Device::Override(info);
}

void GameFixture::LoadMain() { engine::SceneManager::LoadScene("Main"); }

} // namespace testing_support
