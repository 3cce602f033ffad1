#pragma once

#include <string>

class StageMap;

// A few lines that say what a built map holds: its size, its structures by kind, its grid by tile state, and how
// many of the cells a route may end on can be walked to from the enter point. The headless run prints it.
class StageMapReport {
public:
    StageMapReport() = delete;

    static std::string Describe(const StageMap& map);
    // Cells with the Reachable flag that a walk from the enter point can end on, with no expansion cap: the grid's
    // connectivity, not one route.
    static int CountReachableFromEnter(const StageMap& map);
};
