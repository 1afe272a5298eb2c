#pragma once

#include <functional>
#include <vector>

// Times two contenders against each other in interleaved rounds, on the
// thread's CPU clock: other processes on a shared machine then cost us
// cache misses, not whole time slices.
namespace compare {

double ThreadSeconds();
double Median(std::vector<double> values);

struct Contender {
    std::function<void()> Run;
    // Untimed, before every timed batch of runs (flushing posted events, say).
    std::function<void()> BeforeBatch = [] {};
};

struct Budget {
    double BatchSeconds = 0.02; // each contender's timed batch in a round
    double WorkloadSeconds = 4; // all rounds of a workload together
    int MinRounds = 5;
    int MaxRounds = 15;
};

struct Comparison {
    double OursSeconds = 0;   // median seconds per run
    double TheirsSeconds = 0; // median seconds per run
    double Ratio = 0;         // median of the rounds' ours / theirs
    int Rounds = 0;
};

// Warms both up, picks how many runs make a batch, then runs rounds of one
// batch of ours and one of theirs.
Comparison Compare(const Contender& ours, const Contender& theirs, const Budget& budget);

} // namespace compare
