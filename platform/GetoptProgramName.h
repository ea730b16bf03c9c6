#pragma once

// While it lives, getopt's own messages name the program by the given name.
// glibc's getopt names the vector's first word, which the parser sets; mingw's
// names the C runtime's own first argument, the program's full path, which is
// set to the name for the time being and then put back.
class GetoptProgramName {
 public:
  explicit GetoptProgramName(char* name);
  ~GetoptProgramName();
  GetoptProgramName(const GetoptProgramName&) = delete;
  GetoptProgramName& operator=(const GetoptProgramName&) = delete;

 private:
  char* previous_ = nullptr;
};
