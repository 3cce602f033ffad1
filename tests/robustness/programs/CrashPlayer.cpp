// The child of the crash-safety test: the whole game, headless, on a data folder, playing until it is killed.
//
// It runs the real start-up (launch count, tables, player services, the stage), then plays in real time, one frame
// per 1/60 s: every frame it earns a coin through the in-game manager and a gem and an item through ItemService,
// and the buff timer it started ticks down through the root context. Every sixth frame it levels up a station
// instead (through UpgradeStation, unlocking a locked one as if its price were paid; a grade rise grants gems),
// until every station is at its target. After each frame's writes have been flushed it prints one line, so the
// parent knows what the store must hold whenever the kill lands:
//
//   seen launch=L logout=0|1 coin=C gem=G item=I buff=B lv.KEY=N...   the state this run found, before its play
//   play coin=C gem=G item=I buff=B lv.KEY=N...    after each frame of play; B is the stored buff timer's float bits
//
// C is the balance as its stored text reads back: above 1000 coins the text keeps three to five digits. N is the
// level of the station of product KEY as the store holds it.
//
// SIGTERM ends the run through the game's own quit path (the logout stamp) and exits 0.
//
// Usage: crash_player DATA_DIR CONTENT_DIR

#include "engine/core/Engine.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/text/CultureInfo.h"
#include "foundation/data/StageInfoGameData.h"
#include "foundation/save/Const.h"
#include "foundation/util/DataUtil.h"
#include "game/root/CommandLine.h"
#include "game/root/Context.h"
#include "game/root/GameHost.h"
#include "game/services/CoolTimeChecker.h"
#include "game/services/CurrencyState.h"
#include "game/services/ItemService.h"
#include "game/services/ItemState.h"
#include "stage/InGameManager.h"
#include "stage/Stage.h"
#include "stage/map/StageMap.h"
#include "stage/structures/UpgradeStation.h"

#include <atomic>
#include <bit>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <fmt/format.h>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kCurrency = "gem";
constexpr const char* kItem = "crashTestItem";
constexpr CoolTimeType kBuff = CoolTimeType::coinBooster;
// Long enough never to run out during a run, so every frame of play stores a new value.
constexpr float kBuffSeconds = 10000.0f;
constexpr auto kFrame = std::chrono::microseconds(1000000 / 60);
// Stage 1's two stations reach their targets of 30 after some 360 frames: about the play of the CI's 200 kills.
constexpr int kLevelUpEvery = 6;

std::atomic<bool> quitRequested{false};

void OnTerm(int) {
    quitRequested = true;
}

// One write(2) per line: a line is in the pipe whole or not at all when the kill lands.
void Say(const std::string& line) {
    const std::string text = line + "\n";
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, text.data() + written, text.size() - written);
        if (n <= 0) {
            return;
        }
        written += static_cast<std::size_t>(n);
    }
}

std::uint32_t BuffBits() {
    return std::bit_cast<std::uint32_t>(ItemService::CoolTimeChecker().GetValue(kBuff));
}

class Player {
public:
    // Called at the start of every frame, before the frame's own work.
    void Frame() {
        Core::Context* context = Core::Context::Instance();
        InGameManager* manager = InGameManager::Instance();
        if (context == nullptr || !context->HasTables() || manager == nullptr || manager->StageData() == nullptr) {
            return; // still starting up: nothing of the player's is written by this program yet
        }
        if (!playing) {
            // The services have loaded the store and nothing has ticked yet: this is what the kill left.
            playing = true;
            Say(fmt::format("seen launch={} logout={} coin={} gem={} item={} buff={}{}",
                            engine::PlayerPrefs::GetInt(Const::Save::LaunchCount),
                            engine::PlayerPrefs::HasKey(Const::Save::LastLoggedoutDate) ? 1 : 0, StoredCoins(), Gem(),
                            Item(), BuffBits(), StoredLevels(*manager)));
            if (!ItemService::CoolTimeChecker().IsActive(kBuff)) {
                ItemService::CoolTimeChecker().SetValue(kBuff, kBuffSeconds);
            }
            next = std::chrono::steady_clock::now();
        } else {
            // Real time from here on, so the parent's kill lands among frames of play.
            next += kFrame;
            std::this_thread::sleep_until(next);
        }
        // A level-up frame writes nothing else, so the write in flight at a kill is one of the two kinds.
        if (++frame % kLevelUpEvery != 0 || !LevelUpOne(*manager)) {
            manager->IncreaseCoin(1);
            ItemService::GetCurrencyState(kCurrency)->IncreaseAmount(1);
            ItemService::GetItemState(kItem)->IncreaseAmount(1);
        }
        Say(fmt::format("play coin={} gem={} item={} buff={}{}", StoredCoins(), Gem(), Item(), BuffBits(),
                        StoredLevels(*manager)));
    }

private:
    // What the store holds of the balance, read back as the game reads it.
    static std::int64_t StoredCoins() {
        const std::string text = engine::PlayerPrefs::GetString(Const::Save::InGame::CoinAmount, "");
        return static_cast<std::int64_t>(Utils::DataUtil::ToCoinValue(text, engine::CultureInfo::Invariant()));
    }
    // The first station below its target, in file order, one level up; false when all are at their targets.
    static bool LevelUpOne(InGameManager& manager) {
        StageMap* map = manager.GetStage() != nullptr ? manager.GetStage()->Map() : nullptr;
        if (map == nullptr) {
            return false;
        }
        for (UpgradeStation* station : map->UpgradeStations()) {
            if (!station->IsUnlocked()) {
                station->Unlock(); // goes to level 1
                return true;
            }
            if (!station->IsMaxLevel()) {
                return station->LevelUp();
            }
        }
        return false;
    }
    // " lv.KEY=N" for every station of the running stage, read from the store.
    static std::string StoredLevels(const InGameManager& manager) {
        const StageMap* map = manager.GetStage() != nullptr ? manager.GetStage()->Map() : nullptr;
        std::string text;
        if (map == nullptr) {
            return text;
        }
        for (const auto& [key, station] : map->UpgradeStationByKey()) {
            text += fmt::format(
                " lv.{}={}", key,
                engine::PlayerPrefs::GetInt(Const::Save::InGame::GetProductLevelKey(manager.StageData()->key, key)));
        }
        return text;
    }
    static std::int32_t Gem() { return ItemService::GetCurrencyState(kCurrency)->Amount(); }
    static std::int32_t Item() { return ItemService::GetItemState(kItem)->Amount(); }

    bool playing = false;
    long frame = 0;
    std::chrono::steady_clock::time_point next;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: crash_player DATA_DIR CONTENT_DIR\n");
        return 2;
    }
    struct sigaction action {};
    action.sa_handler = OnTerm;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);

    std::string error;
    std::optional<Core::CommandLine> line = Core::CommandLine::Parse(
        {"--headless", "--mute", "--seconds", "inf", "--data-dir", argv[1], "--content", argv[2]}, error);
    if (!line) {
        std::fprintf(stderr, "crash_player: %s\n", error.c_str());
        return 2;
    }
    Core::GameHost host(*line);
    host.stopRequested = [] { return quitRequested.load(); };
    if (!host.Start()) {
        std::fprintf(stderr, "crash_player: cannot start: %s\n", host.Failure().c_str());
        return 1;
    }
    Player player;
    engine::Engine::AddHook(engine::FrameHook::Input, [&player] { player.Frame(); });
    host.Run();
    host.Stop();
    Say("quit");
    return host.Failure().empty() ? 0 : 1;
}
