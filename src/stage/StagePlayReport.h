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
// every unit it ordered); the count runs over every stage of the run. The pool is looked at once a frame, so a
// customer given back and taken again within one frame is not seen to leave: the pool hands out its oldest idle
// customer, so that needs every other customer to be in the shop.
class StagePlayReport {
public:
    // Call after every frame: the line for the game-second just passed, or none when no new game-second began or
    // no stage runs.
    std::optional<std::string> OnFrame();

    int Served() const { return served; }
    // Customers in the shop (taken from the pool and not given back), after the last OnFrame.
    int InShop() const { return static_cast<int>(inShop.size()); }
    // Game-seconds the longest-staying customer in the shop has been there, after the last OnFrame; 0 when empty.
    double LongestStay() const;
    // That customer; null when the shop is empty.
    CustomerBase* LongestStaying() const;
    // Shown employees holding a job, and shown employees.
    static int BusyEmployees(const InGameManager& manager);
    static int ShownEmployees(const InGameManager& manager);
    static std::string Line(const InGameManager& manager, double gameSeconds, int served);

private:
    void CountCustomers(const InGameManager& manager);

    // Instance ids of the customers in use after the last frame.
    struct Visit {
        engine::Ref<CustomerBase> customer;
        double enteredAt = 0;
    };
    std::unordered_map<std::int64_t, Visit> inShop;
    int served = 0;
    double nextSecond = 1.0;
};
