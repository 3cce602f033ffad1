#include "game/GameFixture.h"

#include "engine/assets/Resources.h"
#include "engine/core/Device.h"
#include "engine/core/Scene.h"
#include "game/root/Registration.h"
#include "ui/framework/ScreenDoubles.h"

#include <filesystem>
#include <fstream>

namespace testing_support {

void GameFixture::SetUp() {
    EngineFixture::SetUp();
    Core::RegisterAll();
    // The test screens' templates ship under Prefabs/UI/Test, so the content check builds them too.
    ScreenDoubles::RegisterScreenDoubles();
}

void GameFixture::TearDown() {
    // The engine's shutdown puts the content folder back; the copy can go after it.
    EngineFixture::TearDown();
    contentCopy.reset();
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
