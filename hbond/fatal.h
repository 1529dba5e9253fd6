// The error that ends a run at once, and the texts its diagnostics are made
// of. (The usage banner and the open failure end a run without one.)
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace hbond {

// Ends a run at once: the diagnostic goes to standard error and the exit
// status is not 0. what() is its first line, the operation and the reason;
// about(), when not empty, its second line: the file, line or option the
// error concerns, as it stands (it is escaped where it is written).
class FatalError : public std::runtime_error {
 public:
  explicit FatalError(const std::string& what, std::string about = "")
      : std::runtime_error(what), about_(std::move(about)) {}
  const std::string& about() const { return about_; }

 private:
  std::string about_;
};

// The system's text for error number `error`, as strerror gives it, without
// strerror's shared buffer. The first form writes nothing to the heap.
const char* error_text(int error, char* buf, std::size_t size);
std::string error_text(int error);

// `text` with each control character (below 0x20, and 0x7f) written as \xNN.
// Every text the run writes to standard error beyond its fixed words goes
// through it: the second line of a diagnostic, the name in the warning.
std::string escaped(std::string_view text);

// `text` in double quotes, for a value word or a field in a second line.
std::string quoted(std::string_view text);

}  // namespace hbond
