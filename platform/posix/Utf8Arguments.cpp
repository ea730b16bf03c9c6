/*
 * Copies argv, then builds a null-terminated pointer array over the copies.
 */
#include "platform/Utf8Arguments.h"

Utf8Arguments::Utf8Arguments(int argc, char** argv) : words_(argv, argv + argc) {
  for (std::string& word : words_) pointers_.push_back(word.data());
  pointers_.push_back(nullptr);
}
