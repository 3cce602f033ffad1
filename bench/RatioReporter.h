#pragma once

// The console report of Google Benchmark, plus lines comparing the medians of benchmarks of the same run: a figure
// from one run on one machine is only worth its ratio to another measured beside it.

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench_support {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Ratio {
        std::string label;
        std::string numerator;   // benchmark names, as registered
        std::string denominator; // ...
    };

    // Plain text, so the figures read the same in a terminal, a log and a file.
    explicit RatioReporter(std::vector<Ratio> wanted) : ConsoleReporter(OO_Tabular), ratios(std::move(wanted)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                medians[run.run_name.function_name] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            }
        }
    }

    // Seconds of the benchmark's median iteration; 0 when it did not run.
    double Median(const std::string& name) const {
        auto it = medians.find(name);
        return it == medians.end() ? 0.0 : it->second;
    }

    void PrintRatios() const {
        std::printf("\nRatios of medians (wall time per iteration), this run:\n");
        for (const Ratio& ratio : ratios) {
            const double top = Median(ratio.numerator);
            const double bottom = Median(ratio.denominator);
            if (top <= 0 || bottom <= 0) {
                std::printf("  %s: not measured\n", ratio.label.c_str());
                continue;
            }
            std::printf("  %s: %.1f us / %.1f us = %.2f\n", ratio.label.c_str(), top * 1e6, bottom * 1e6, top / bottom);
        }
    }

private:
    std::vector<Ratio> ratios;
    std::map<std::string, double> medians;
};

// BENCHMARK_MAIN with the ratio lines after the report.
inline int RunWithRatios(int argc, char** argv, std::vector<RatioReporter::Ratio> ratios) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter(std::move(ratios));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench_support
