/*
 * Draws pseudo-random numbers from a table of 55 values held by each instance. The constructor
 * fills and mixes the table from the seed; InternalSample then steps two indices through it and
 * stores each result back. Sample and SampleForLargeRange scale those results for the bounded
 * draws. Time-seeded instances also share a counter, which the engine reset sets to zero.
 */
#include "engine/core/SystemRandom.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <chrono>
#include <cstdlib>
#include <limits>

namespace engine {
namespace {

constexpr int32_t Big = std::numeric_limits<int32_t>::max();
constexpr int32_t Seed = 161'803'398; // the golden ratio's digits, Knuth's choice

// The method is defined on wrapping 32-bit arithmetic; large seeds do wrap.
int32_t WrappingSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// Two generators made in the same tick must still differ: each time seed also counts the generators made.
int32_t& Counter() {
    static int32_t counter = 0;
    return counter;
}

const bool registered = Runtime::RegisterReset(
    "SystemRandom", [] { Counter() = 0; }, Runtime::Phase::Engine);

int32_t TimeSeed() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    return static_cast<int32_t>(static_cast<uint64_t>(now) ^ (static_cast<uint64_t>(++Counter()) * 0x9E37'79B9u));
}

} // namespace

SystemRandom::SystemRandom() : SystemRandom(TimeSeed()) {}

SystemRandom::SystemRandom(int32_t seed) {
    // INT32_MIN has no positive counterpart in 32 bits, so Big stands in for it. Seeds 5 and -5
    // give the same sequence.
    const int32_t subtraction = seed == std::numeric_limits<int32_t>::min() ? Big : std::abs(seed);
    int32_t mj = WrappingSub(Seed, subtraction);
    seedArray[55] = mj;
    int32_t mk = 1;
    int ii = 0;
    for (int i = 1; i < 55; ++i) {
        // Steps of 21 modulo 55 visit slots 1 to 54 once each (21, 42, 8, 29...); slot 55 is
        // already set and slot 0 stays unused.
        ii += 21;
        if (ii >= 55) {
            ii -= 55;
        }
        seedArray[ii] = mk;
        mk = WrappingSub(mj, mk);
        if (mk < 0) {
            mk += Big;
        }
        mj = seedArray[ii];
    }
    for (int k = 1; k < 5; ++k) {
        for (int i = 1; i < 56; ++i) {
            // The partner slot is 31 ahead, wrapping within 1 to 55: i = 24 reads slot 55, i = 25
            // reads slot 1.
            int n = i + 30;
            if (n >= 55) {
                n -= 55;
            }
            seedArray[i] = WrappingSub(seedArray[i], seedArray[1 + n]);
            if (seedArray[i] < 0) {
                seedArray[i] += Big;
            }
        }
    }
}

int32_t SystemRandom::InternalSample() {
    if (++next >= 56) {
        next = 1;
    }
    if (++nextPrime >= 56) {
        nextPrime = 1;
    }
    int32_t value = WrappingSub(seedArray[next], seedArray[nextPrime]);
    // Results stay in [0, Big - 1], which keeps Sample below 1.
    if (value == Big) {
        --value;
    }
    if (value < 0) {
        value += Big;
    }
    seedArray[next] = value;
    return value;
}

double SystemRandom::Sample() {
    return InternalSample() * (1.0 / Big);
}

double SystemRandom::SampleForLargeRange() {
    // One sample has only 31 bits; a range wider than that combines two, the second choosing the sign half.
    int32_t result = InternalSample();
    if (InternalSample() % 2 == 0) {
        result = -result;
    }
    // Shifts [-(Big - 1), Big - 1] to [0, 2 * Big - 2], so the division stays below 1.
    double d = result;
    d += Big - 1;
    d /= 2.0 * Big - 1;
    return d;
}

int32_t SystemRandom::Next() {
    return InternalSample();
}

int32_t SystemRandom::Next(int32_t maxExclusive) {
    if (maxExclusive < 0) {
        Log::Warning("SystemRandom::Next: negative bound {} gives 0", maxExclusive);
        return 0;
    }
    // Truncation rounds down: a sample of 0.37 with bound 10 gives 3. A bound of 0 still uses up a
    // draw.
    return static_cast<int32_t>(Sample() * maxExclusive);
}

int32_t SystemRandom::Next(int32_t min, int32_t maxExclusive) {
    if (min > maxExclusive) {
        Log::Warning("SystemRandom::Next: min {} is above max {}, gives min", min, maxExclusive);
        return min;
    }
    const int64_t range = static_cast<int64_t>(maxExclusive) - min;
    if (range <= Big) {
        return static_cast<int32_t>(Sample() * static_cast<double>(range)) + min;
    }
    // The sum is made in 64 bits because the scaled offset alone may exceed INT32_MAX.
    return static_cast<int32_t>(static_cast<int64_t>(SampleForLargeRange() * static_cast<double>(range)) + min);
}

double SystemRandom::NextDouble() {
    return Sample();
}

} // namespace engine
