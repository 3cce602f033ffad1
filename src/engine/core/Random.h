#pragma once

#include "engine/core/Math.h"

#include <cstdint>

namespace engine {

// The process-wide seedable random source that game logic draws from (weighted picks, spawn choices).
// A xorshift128 generator: the same seed gives the same sequence on every machine. Main thread only.
class Random {
public:
    // The generator's whole state, to save and restore a sequence around a draw.
    struct State {
        uint32_t x;
        uint32_t y;
        uint32_t z;
        uint32_t w;
        bool operator==(const State&) const = default;
    };

    static void InitState(uint32_t seed);
    static State GetState();
    static void SetState(const State& state);

    // Uniform in [0, 1], both ends included.
    static float Value();
    // Uniform in [min, max); min when max <= min.
    static int Range(int min, int max);
    // Uniform in [min, max], both ends included; the ends may come in either order.
    static float Range(float min, float max);
    // Uniform over the disc and the ball of radius 1 (edge included), by rejection from the square and the cube.
    static Vector2 InsideUnitCircle();
    static Vector3 InsideUnitSphere();

private:
    static uint32_t NextBits();
};

} // namespace engine
