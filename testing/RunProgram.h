#pragma once

#include <string>
#include <vector>

// One run of a program of ours, as a shell would start it: its status and what
// it wrote on each stream. Environment changes are NAME=VALUE to set and NAME
// alone to remove.
struct ProgramRun {
  int status = -1;  // the exit status; -1 when it did not exit normally
  std::string out;
  std::string err;

  [[nodiscard]] std::string FirstLine(const std::string& text) const { return text.substr(0, text.find('\n')); }
  [[nodiscard]] std::string FirstLineOfOutput() const { return FirstLine(out.empty() ? err : out); }
};

// The program's streams are pipes; the input is written first, so it must fit
// a pipe's buffer (a few KiB).
[[nodiscard]] ProgramRun RunProgram(const std::string& path, const std::vector<std::string>& arguments,
                                    const std::string& input = {}, const std::vector<std::string>& environment = {});
