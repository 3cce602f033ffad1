#pragma once

#include "support/EngineFixture.h"

#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// The engine fixture plus the game's registrations on the shipped content: every subsystem's components and the
// game's scenes. The engine's start already gave fresh platform stand-ins and managers and no loaded tables.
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
