#pragma once

#include "engine/core/Object.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

class CustomerBase;
class InGameManager;

// What a headless run prints of the played stage: each game-second, the balance, the customers served so far and
// the employees busy with a job. A customer counts as served when it goes back to the pool full (it was given
// every unit it ordered); the count runs over every stage of the run.
class StagePlayReport {
public:
    // Call after every frame: the line for the game-second just passed, or none when no new game-second began or
    // no stage runs.
    std::optional<std::string> OnFrame();

    int Served() const { return served; }
    // Customers in the shop (taken from the pool and not given back), after the last OnFrame.
    int InShop() const { return static_cast<int>(inShop.size()); }
    // Shown employees holding a job, and shown employees.
    static int BusyEmployees(const InGameManager& manager);
    static int ShownEmployees(const InGameManager& manager);
    static std::string Line(const InGameManager& manager, double gameSeconds, int served);

private:
    void CountCustomers(const InGameManager& manager);

    // Instance ids of the customers in use after the last frame.
    std::unordered_map<std::int64_t, engine::Ref<CustomerBase>> inShop;
    int served = 0;
    double nextSecond = 1.0;
};
