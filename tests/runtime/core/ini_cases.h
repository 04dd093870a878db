// The cases of the INI profile rules, read and write, as data: the rules'
// own tests (ini_profile_test.cpp) and the comparison with Windows' profile
// functions (tests/windows) run the same table. GBK bytes are written as hex
// escapes; the comment beside a case says which characters they are.
#pragma once

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace vel::ini_cases {

// A case's text: bytes written in the table, or a large text made only when
// the case runs.
class Text {
 public:
  Text(const char* bytes) : bytes_(bytes) {}
  Text(std::string bytes) : bytes_(std::move(bytes)) {}
  Text(std::string (*make)()) : make_(make) {}
  std::string Bytes() const { return make_ != nullptr ? make_() : bytes_; }

 private:
  std::string bytes_;
  std::string (*make_)() = nullptr;
};

struct ReadCase {
  std::string name;
  Text text;
  std::string section;
  std::string key;
  Text expected;
};

std::vector<ReadCase> ReadCases();

struct WriteCase {
  std::string name;
  Text text;
  std::string section;
  std::string key;
  std::string value;
  Text expected;
};

std::vector<WriteCase> WriteCases();

// Failures name the case; its texts can be megabytes long.
inline void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }
inline void PrintTo(const WriteCase& c, std::ostream* out) { *out << c.name; }

}  // namespace vel::ini_cases
