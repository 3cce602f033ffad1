#pragma once

#include "foundation/resources/PoolType.h"
#include "game/GameFixture.h"

#include <string>
#include <utility>
#include <vector>

class PoolManager;
class Stage;

namespace stage_testing {

// The main scene on a content copy in which the customer and unlock-box templates are plain pooled objects
// ("AutoRelease" of their type), so pool tests see only the pool's own behaviour; the effect templates are the
// shipped ones.
class PoolFixture : public testing_support::GameFixture {
protected:
    using Files = std::vector<std::pair<std::string, std::string>>;

    // The stand-in templates with the overrides laid over them, then the main scene.
    void StartStage(const Files& overrides = {});

    static std::string StandInTemplate(const std::string& name, PoolType type);
    static Stage* RunningStage();
    static PoolManager* StagePool();
};

} // namespace stage_testing
