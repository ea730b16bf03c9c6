#pragma once

#include <benchmark/benchmark.h>

#include <vector>

// The console's table, then for every run that did not fail the lines of
// Report: the run's figures as ratios against a floor measured in the same run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) final {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (!run.error_occurred) Report(run);
    }
  }

 protected:
  virtual void Report(const Run& run) = 0;

  // Seconds of one iteration, in real time and in CPU time.
  [[nodiscard]] static double Seconds(const Run& run) {
    return run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
  }
  [[nodiscard]] static double CpuSeconds(const Run& run) {
    return run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
  }
};
