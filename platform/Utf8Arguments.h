#pragma once

#include <string>
#include <vector>

// The program's arguments as UTF-8 strings, for a parser that wants argc and
// argv: on Linux the bytes of argv as they came; on Windows the words of the
// UTF-16 command line, since the C runtime's argv there is in the ANSI code
// page and loses what it cannot hold.
class Utf8Arguments {
 public:
  Utf8Arguments(int argc, char** argv);
  Utf8Arguments(const Utf8Arguments&) = delete;
  Utf8Arguments& operator=(const Utf8Arguments&) = delete;

  [[nodiscard]] int Count() const { return static_cast<int>(words_.size()); }
  // Count() strings and a null pointer after them, owned by this object.
  [[nodiscard]] char** Values() { return pointers_.data(); }

 private:
  std::vector<std::string> words_;
  std::vector<char*> pointers_;
};
