#include "engine/core/Random.h"

#include "engine/core/Runtime.h"

#include <algorithm>
#include <chrono>

namespace engine {
namespace {

constexpr uint32_t SeedMultiplier = 1'812'433'253u; // Knuth's multiplier, as used to spread MT19937 seeds

Random::State StateFromSeed(uint32_t seed) {
    Random::State state{};
    state.x = seed;
    state.y = state.x * SeedMultiplier + 1;
    state.z = state.y * SeedMultiplier + 1;
    state.w = state.z * SeedMultiplier + 1;
    return state;
}

// Unseeded runs still vary from one start to the next; tests call InitState.
Random::State TimeSeeded() {
    return StateFromSeed(static_cast<uint32_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count()));
}

Random::State& Current() {
    static Random::State state = TimeSeeded();
    return state;
}

// A run seeded by the one before must not replay its sequence.
const bool registered = Runtime::RegisterReset(
    "Random", [] { Current() = TimeSeeded(); }, Runtime::Phase::Engine);

} // namespace

void Random::InitState(uint32_t seed) {
    Current() = StateFromSeed(seed);
}

Random::State Random::GetState() {
    return Current();
}

void Random::SetState(const State& state) {
    // An all-zero xorshift state would only ever produce zeros.
    Current() = (state == State{0, 0, 0, 0}) ? StateFromSeed(0) : state;
}

uint32_t Random::NextBits() {
    State& s = Current();
    uint32_t t = s.x ^ (s.x << 11);
    s.x = s.y;
    s.y = s.z;
    s.z = s.w;
    s.w = s.w ^ (s.w >> 19) ^ t ^ (t >> 8);
    return s.w;
}

float Random::Value() {
    // 23 bits over 2^23 - 1 steps reaches both 0 and 1 exactly.
    constexpr uint32_t mask = 0x7F'FFFF;
    return static_cast<float>(NextBits() & mask) / static_cast<float>(mask);
}

int Random::Range(int min, int max) {
    if (max <= min) {
        return min;
    }
    // The span is computed unsigned so that Range(INT_MIN, INT_MAX) does not overflow.
    const uint32_t span = static_cast<uint32_t>(max) - static_cast<uint32_t>(min);
    return static_cast<int>(static_cast<uint32_t>(min) + NextBits() % span);
}

float Random::Range(float min, float max) {
    const float t = Value();
    const float value = min + (max - min) * t;
    // Rounding in the product may step one ulp past an end; keep the promise of an inclusive range.
    return std::clamp(value, std::min(min, max), std::max(min, max));
}

Vector2 Random::InsideUnitCircle() {
    for (;;) {
        const Vector2 point{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (point.SqrMagnitude() <= 1.0f) {
            return point;
        }
    }
}

Vector3 Random::InsideUnitSphere() {
    for (;;) {
        const Vector3 point{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (point.x * point.x + point.y * point.y + point.z * point.z <= 1.0f) {
            return point;
        }
    }
}

} // namespace engine
