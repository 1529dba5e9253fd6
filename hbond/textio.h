// Fixed-column fields, free-form lines, and the two number readers.
#pragma once

#include <string>
#include <string_view>

#include "fatal.h"

namespace hbond {

inline constexpr const char* kListEnd = "list in: end of file";
inline constexpr const char* kListNumber = "invalid number: incomprehensible list input";
inline constexpr const char* kListExponent = "exponent field: incomprehensible list input";
inline constexpr const char* kFieldChar = "fmt: read unexpected character";

// Appends `value` rounded to `decimals`, right-justified in `width`. A value
// that rounds to zero has no minus sign; a value that does not fit, and any
// infinity or NaN, fills the field with '*'.
void put_real(std::string& line, float value, int width, int decimals);
// Appends an integer right-justified in `width`, or '*' when it does not fit.
void put_int(std::string& line, long long value, int width);
// The same fields written to `out` (exactly `width` characters); both return
// the end of the field.
char* format_real(char* out, float value, int width, int decimals);
char* format_int(char* out, long long value, int width);
// Appends `text` right-justified in `width` (blanks on the left).
void put_text(std::string& line, std::string_view text, int width);

// A free-form line: one blank before the first text item, later text items
// follow directly, an integer item is one blank and its digits.
class FreeLine {
 public:
  FreeLine& text(std::string_view t);
  FreeLine& integer(long long v);
  const std::string& str() const { return line_; }

 private:
  std::string line_;
};

// Reads a command-line value word as a free-form number into `value`. A
// comma or slash first, or a repeat count with no value, keeps `value`.
// Throws FatalError on a blank word or a word holding no number.
void read_value_word(std::string_view word, float& value);

// Fixed-column number fields of an input record: blanks ignored, an optional
// leading sign, no digits reads as 0. Throws FatalError(kFieldChar) on any
// other character.
int read_int_field(std::string_view field);
// A real field with `implied` decimals when it has no decimal point, and an
// optional exponent (E/D letter, or a sign alone).
float read_real_field(std::string_view field, int implied);

}  // namespace hbond
