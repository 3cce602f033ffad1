#pragma once

// Additive bonuses of a group of employees (all, the main character, one job), fed by the equipment and the
// speed upgrades. Chances are fractions in [0, 1]; the rest are rates added to 1.
struct EmployeeStatData {
    float IncreaseMovementSpeed = 0;
    float IncreaseProductPrice = 0;
    float IncreaseTotalProductPrice = 0;
    float ImmediatelyMakePercentage = 0;
    float PerfectMakePercentage = 0;
    float IncreaseMakeSpeed = 0;

    void Reset() { *this = EmployeeStatData{}; }

    EmployeeStatData& operator+=(const EmployeeStatData& other) {
        IncreaseMovementSpeed += other.IncreaseMovementSpeed;
        IncreaseProductPrice += other.IncreaseProductPrice;
        IncreaseTotalProductPrice += other.IncreaseTotalProductPrice;
        ImmediatelyMakePercentage += other.ImmediatelyMakePercentage;
        PerfectMakePercentage += other.PerfectMakePercentage;
        IncreaseMakeSpeed += other.IncreaseMakeSpeed;
        return *this;
    }
};
