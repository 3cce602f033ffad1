#pragma once

// The multipliers the bought stage upgrades put on one product, or on every product.
struct ProductStatData {
    float IncreasePrice = 1;
    float DecreaseTime = 1;

    void Reset() {
        IncreasePrice = 1;
        DecreaseTime = 1;
    }
};
