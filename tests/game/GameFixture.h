#pragma once

#include "support/EngineFixture.h"

#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// The engine fixture plus the game's registrations on the shipped content: the game's components and scenes,
// fresh platform stand-ins and self-made managers, and no tables loaded until a context loads them.
class GameFixture : public EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads "Main" directly, without the start-up scene.
    void LoadMain();
    // Switches the content folder to a copy of the shipped content with these files added or replaced
    // (relative path -> text), for cases the shipped content does not show; undone at tear-down.
    void UseContentCopyWith(const std::vector<std::pair<std::string, std::string>>& files);
    // The device as the host reports it, with another system language.
    static void SetDeviceLanguage(const std::string& language);

private:
    std::unique_ptr<TempDir> contentCopy;
};

} // namespace testing_support
