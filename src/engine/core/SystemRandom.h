#pragma once

#include <array>
#include <cstdint>

namespace engine {

// A general-purpose integer generator for shuffles, shaped like the platform's System.Random: Knuth's
// subtractive method with the same seeding, so a seeded instance repeats the platform's sequence.
// Each instance has its own state; a default-constructed one is seeded from the time.
class SystemRandom {
public:
    SystemRandom();
    explicit SystemRandom(int32_t seed);

    // [0, INT32_MAX).
    int32_t Next();
    // [0, maxExclusive); 0 with a warning when maxExclusive is negative.
    int32_t Next(int32_t maxExclusive);
    // [min, maxExclusive); min when they are equal, min with a warning when min > maxExclusive.
    int32_t Next(int32_t min, int32_t maxExclusive);
    // [0, 1).
    double NextDouble();

private:
    int32_t InternalSample();
    double Sample();
    double SampleForLargeRange();

    std::array<int32_t, 56> seedArray{};
    int next = 0;
    int nextPrime = 21;
};

} // namespace engine
