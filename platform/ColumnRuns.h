#pragma once

#include <algorithm>
#include <array>
#include <span>

// Up to kMax runs of columns [left, right), sorted and apart: a run added
// closer than the join gap to others takes them in with the columns between,
// and past kMax the two runs closest to each other join. So a set holds every
// column added and maybe some between them, never fewer.
template <int kMax>
class ColumnRuns {
 public:
  struct Run {
    int left = 0;
    int right = 0;  // one past the last column
    friend bool operator==(const Run&, const Run&) = default;
  };

  // An empty run adds nothing.
  void Add(Run run, int joinGap) {
    if (run.right <= run.left) return;
    int first = 0;
    while (first < count_ && runs_[first].right + joinGap < run.left) ++first;
    int last = first;
    while (last < count_ && runs_[last].left <= run.right + joinGap) {
      run = {std::min(run.left, runs_[last].left), std::max(run.right, runs_[last].right)};
      ++last;
    }
    if (last > first) {
      runs_[first] = run;
      std::copy(runs_.begin() + last, runs_.begin() + count_, runs_.begin() + first + 1);
      count_ -= last - first - 1;
      return;
    }
    if (count_ < kMax) {
      std::copy_backward(runs_.begin() + first, runs_.begin() + count_, runs_.begin() + count_ + 1);
      runs_[first] = run;
      ++count_;
      return;
    }
    // Full: the new run takes its place among the others, then the two closest join.
    std::array<Run, kMax + 1> all;
    std::copy(runs_.begin(), runs_.begin() + first, all.begin());
    all[first] = run;
    std::copy(runs_.begin() + first, runs_.end(), all.begin() + first + 1);
    int closest = 0;
    for (int i = 1; i < kMax; ++i) {
      if (all[i + 1].left - all[i].right < all[closest + 1].left - all[closest].right) closest = i;
    }
    all[closest].right = all[closest + 1].right;
    std::copy(all.begin(), all.begin() + closest + 1, runs_.begin());
    std::copy(all.begin() + closest + 2, all.end(), runs_.begin() + closest + 1);
  }

  // Drops the runs that lie wholly within [left, right).
  void RemoveWithin(int left, int right) {
    const auto end = std::remove_if(runs_.begin(), runs_.begin() + count_,
                                    [&](const Run& run) { return run.left >= left && run.right <= right; });
    count_ = static_cast<int>(end - runs_.begin());
  }
  void Clear() { count_ = 0; }

  [[nodiscard]] bool Empty() const { return count_ == 0; }
  [[nodiscard]] std::span<const Run> Runs() const { return {runs_.data(), static_cast<size_t>(count_)}; }
  // Some column of [left, right) is in a run.
  [[nodiscard]] bool Meets(int left, int right) const {
    return std::any_of(runs_.begin(), runs_.begin() + count_,
                       [&](const Run& run) { return run.left < right && run.right > left; });
  }
  // Every column of [left, right) is in a run.
  [[nodiscard]] bool Covers(int left, int right) const {
    return std::any_of(runs_.begin(), runs_.begin() + count_,
                       [&](const Run& run) { return run.left <= left && run.right >= right; });
  }

  friend bool operator==(const ColumnRuns& a, const ColumnRuns& b) {
    return std::equal(a.runs_.begin(), a.runs_.begin() + a.count_, b.runs_.begin(), b.runs_.begin() + b.count_);
  }

 private:
  std::array<Run, kMax> runs_{};
  int count_ = 0;
};
