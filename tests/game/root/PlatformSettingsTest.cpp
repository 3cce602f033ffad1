/*
 * Checks that the shipped platform settings load, that settings read from a temporary content root
 * take effect once applied, and that an unparsable file yields the default host and a logged
 * warning. The test swaps the process-wide content root and puts the shipped one back at its end.
 */
#include "game/root/PlatformSettings.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "foundation/framework/QVMisc.h"
#include "game/GameFixture.h"
#include "sdk/NativeBridge.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using PlatformSettingsTest = testing_support::GameFixture;

TEST_F(PlatformSettingsTest, ShippedSettingsLoadAndBrokenOnesKeepDefaults) {
    Core::PlatformSettings shipped = Core::PlatformSettings::Load();
    EXPECT_EQ(shipped.dependencyStatus, "Available");

    testing_support::TempDir content("tindleby-settings");
    std::filesystem::create_directories(content.Path() / "Settings");
    std::ofstream(content.Path() / "Settings" / "Platform.json")
        << R"({"dependencyStatus": "UnavailableOther", "socialGraphHost": "graph.local", "installedPackages": ["a.b"]})";
    engine::Resources::SetContentRoot(content.Path());
    Core::PlatformSettings custom = Core::PlatformSettings::Load();
    custom.Apply();
    EXPECT_EQ(QVMisc::GetFacebookPictureURL("7", FBPictureType::Normal), "http://graph.local/7/picture?type=Normal");
    EXPECT_EQ(sdk::NativeBridge::InstalledPackages(), std::vector<std::string>{"a.b"});

    // The root stays the same while the file changes, so the cache is cleared before loading;
    // otherwise the earlier text could be served again.
    std::ofstream(content.Path() / "Settings" / "Platform.json") << "{ not json";
    engine::Resources::ClearCache();
    engine::LogCapture capture;
    Core::PlatformSettings broken = Core::PlatformSettings::Load();
    EXPECT_EQ(broken.socialGraphHost, "graph.social.example");
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "not readable"));
    // Default settings are applied to undo custom.Apply(), whose effects outlive the custom
    // object.
    Core::PlatformSettings{}.Apply();
    engine::Resources::SetContentRoot(TINDLEBY_CONTENT_DIR);
}

} // namespace
