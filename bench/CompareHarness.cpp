/*
 * Measures the CPU time two callables take per run and reduces the rounds to medians. Compare has
 * SizeBatch choose a batch for each side, derives the number of rounds from both, then alternates
 * the timed batches; TimeBatch does all the measuring.
 */
#include "CompareHarness.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace compare {

double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Taken by value because sorting reorders it. An even count averages the middle two: 1, 2, 4, 10
// gives 3.
double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

namespace {

// Seconds per run over a batch of runs.
double TimeBatch(const Contender& contender, int runs)
{
    contender.BeforeBatch();
    // The clock starts after BeforeBatch, which keeps its cost out of the result.
    const double start = ThreadSeconds();
    for (int i = 0; i < runs; ++i)
        contender.Run();
    return (ThreadSeconds() - start) / runs;
}

struct Batch {
    int Runs = 1;
    double SecondsPerRun = 0;
};

// Twice warm, then grows the batch until it is long enough to trust the
// estimate, and sizes it to the budget's batch length.
Batch SizeBatch(const Contender& contender, double target)
{
    TimeBatch(contender, 1);
    TimeBatch(contender, 1);
    int runs = 1;
    double perRun = TimeBatch(contender, runs);
    while (perRun * runs < target / 4 && runs < (1 << 20)) {
        runs *= 4;
        perRun = TimeBatch(contender, runs);
    }
    // The floor avoids dividing by zero when the clock saw no time pass; clamping before the cast
    // keeps the value within int.
    const double sized = std::ceil(target / std::max(perRun, 1e-9));
    return {static_cast<int>(std::clamp(sized, 1.0, double(1 << 22))), perRun};
}

} // namespace

Comparison Compare(const Contender& ours, const Contender& theirs, const Budget& budget)
{
    const Batch oursBatch = SizeBatch(ours, budget.BatchSeconds);
    const Batch theirsBatch = SizeBatch(theirs, budget.BatchSeconds);
    const double roundSeconds = oursBatch.Runs * oursBatch.SecondsPerRun + theirsBatch.Runs * theirsBatch.SecondsPerRun;
    // With the default budget, rounds of 0.04 s would allow about 100 and are cut to 15; rounds of
    // 2 s allow 2 and are raised to 5, overrunning WorkloadSeconds.
    const int rounds = std::clamp(static_cast<int>(budget.WorkloadSeconds / std::max(roundSeconds, 1e-9)),
                                  budget.MinRounds, budget.MaxRounds);
    std::vector<double> oursTimes, theirsTimes, ratios;
    for (int round = 0; round < rounds; ++round) {
        const double o = TimeBatch(ours, oursBatch.Runs);
        const double t = TimeBatch(theirs, theirsBatch.Runs);
        oursTimes.push_back(o);
        theirsTimes.push_back(t);
        // Each ratio pairs neighbouring batches, so a slow spell that hits both largely cancels
        // out.
        ratios.push_back(o / std::max(t, 1e-12));
    }
    return {Median(oursTimes), Median(theirsTimes), Median(ratios), rounds};
}

} // namespace compare
