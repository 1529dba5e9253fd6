#include "textio.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace hbond {

namespace {

constexpr std::int64_t kExactScales[] = {1, 10, 100, 1000, 10000};
constexpr int kFastDecimals = 4;
constexpr float kFastLimit = 1e9f;

// Writes `n` characters of `text` right-justified in `width` at `out`, or
// asterisks when they do not fit; returns the end of the field.
char* put_field(char* out, const char* text, int n, int width) {
  if (n < 0 || n > width) {
    std::memset(out, '*', static_cast<std::size_t>(width));
  } else {
    std::memset(out, ' ', static_cast<std::size_t>(width - n));
    std::memcpy(out + (width - n), text, static_cast<std::size_t>(n));
  }
  return out + width;
}

// The std::string form of a field writer.
template <class Format, class Value>
void append_field(std::string& line, Format format, Value value, int width, int decimals) {
  char buf[512];
  if (width > static_cast<int>(sizeof buf)) width = static_cast<int>(sizeof buf);
  line.append(buf, static_cast<std::size_t>(format(buf, value, width, decimals) - buf));
}

// Writes the digits of q / 10^decimals, with a minus sign when q < 0, so that
// they end at `end`; returns where they start.
char* fixed_digits(char* end, std::int64_t q, int decimals) {
  std::uint64_t m = q < 0 ? 0 - static_cast<std::uint64_t>(q) : static_cast<std::uint64_t>(q);
  char* p = end;
  for (int k = 0; k < decimals; ++k) {
    *--p = static_cast<char>('0' + m % 10);
    m /= 10;
  }
  if (decimals > 0) *--p = '.';
  do {
    *--p = static_cast<char>('0' + m % 10);
    m /= 10;
  } while (m != 0);
  if (q < 0) *--p = '-';
  return p;
}

}  // namespace

char* format_real(char* out, float value, int width, int decimals) {
  if (!std::isfinite(value)) return put_field(out, "", -1, width);
  // The value rounded to nearest, ties to even, as a fixed-point conversion
  // of the value widened to double rounds it. For short fields the scaled
  // value is exact in double, so rounding it to an integer is that rounding;
  // a value that rounds to zero then has no sign, since q is 0.
  char buf[512];
  if (decimals >= 0 && decimals <= kFastDecimals && std::fabs(value) < kFastLimit) {
    const double scaled = static_cast<double>(value) * static_cast<double>(kExactScales[decimals]);
    // Round half to even by hand: both the truncation and the remainder are exact.
    std::int64_t q = static_cast<std::int64_t>(scaled);
    const double rest = std::fabs(scaled - static_cast<double>(q));
    if (rest > 0.5 || (rest == 0.5 && (q & 1) != 0)) q += scaled < 0 ? -1 : 1;
    char* end = buf + sizeof buf;
    const char* text = fixed_digits(end, q, decimals);
    return put_field(out, text, static_cast<int>(end - text), width);
  }
  const auto res = std::to_chars(buf, buf + sizeof buf, static_cast<double>(value),
                                 std::chars_format::fixed, decimals);
  int n = res.ec == std::errc() ? static_cast<int>(res.ptr - buf) : -1;
  const char* text = buf;
  if (n > 0 && buf[0] == '-' &&
      std::none_of(buf + 1, buf + n, [](char c) { return c >= '1' && c <= '9'; })) {
    ++text;
    --n;
  }
  return put_field(out, text, n, width);
}

char* format_int(char* out, long long value, int width) {
  char buf[32];
  const int n = static_cast<int>(std::to_chars(buf, buf + sizeof buf, value).ptr - buf);
  return put_field(out, buf, n, width);
}

void put_real(std::string& line, float value, int width, int decimals) {
  append_field(line, format_real, value, width, decimals);
}

void put_int(std::string& line, long long value, int width) {
  append_field(
      line, [](char* out, long long v, int w, int) { return format_int(out, v, w); }, value, width,
      0);
}

void put_text(std::string& line, std::string_view text, int width) {
  if (static_cast<int>(text.size()) < width)
    line.append(static_cast<std::size_t>(width) - text.size(), ' ');
  line.append(text);
}

FreeLine& FreeLine::text(std::string_view t) {
  if (line_.empty()) line_ += ' ';
  line_.append(t);
  return *this;
}

FreeLine& FreeLine::integer(long long v) {
  line_ += ' ';
  line_ += std::to_string(v);
  return *this;
}

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_exp_letter(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }

// Exponents beyond this already overflow or underflow every float.
constexpr long kExponentCap = 100000;

void add_exponent_digit(long& e, char c) {
  if (e < kExponentCap) e = e * 10 + (c - '0');
}

// Powers of ten that are exact in double.
constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kLargestExactPower = 22;
constexpr int kExactDigits = 15;  // any 15-digit integer is exact in double

// The decimal number `mantissa` (digits with an optional point) times
// 10^exponent, rounded to double and then to float.
float to_float(bool negative, const std::string& mantissa, long exponent) {
  // Short numbers: an exact integer times or over an exact power of ten is
  // one correctly rounded operation, the nearest double to the decimal.
  std::uint64_t digits = 0;
  int ndigits = 0;
  long scale = exponent;
  bool seen_point = false;
  for (const char c : mantissa) {
    if (c == '.') {
      seen_point = true;
      continue;
    }
    if (ndigits == 0 && c == '0') {
      if (seen_point) --scale;
      continue;
    }
    ++ndigits;
    digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
    if (seen_point) --scale;
  }
  if (ndigits <= kExactDigits && scale >= -kLargestExactPower && scale <= kLargestExactPower) {
    const double n = static_cast<double>(digits);
    const double d = scale >= 0 ? n * kExactPowers[scale] : n / kExactPowers[-scale];
    return static_cast<float>(negative ? -d : d);
  }
  std::string text;
  text.reserve(mantissa.size() + 16);
  if (negative) text += '-';
  text += mantissa;
  text += 'e';
  text += std::to_string(exponent);
  const double d = std::strtod(text.c_str(), nullptr);
  return static_cast<float>(d);
}

}  // namespace

void read_value_word(std::string_view word, float& value) {
  std::size_t p = 0;
  const std::size_t n = word.size();
  while (p < n && word[p] == ' ') ++p;
  if (p == n) throw FatalError(kListEnd);
  if (word[p] == ',' || word[p] == '/') return;
  // A repeat count "r*" before the value has no effect on it.
  std::size_t q = p;
  while (q < n && is_digit(word[q])) ++q;
  if (q > p && q < n && word[q] == '*') {
    p = q + 1;
    if (p == n || word[p] == ' ' || word[p] == ',' || word[p] == '/') return;
  }
  bool negative = false;
  if (word[p] == '+' || word[p] == '-') {
    negative = word[p] == '-';
    ++p;
  }
  std::string mantissa;
  bool digits = false, point = false;
  for (; p < n; ++p) {
    const char c = word[p];
    if (is_digit(c)) {
      digits = true;
      mantissa += c;
    } else if (c == '.' && !point) {
      point = true;
      mantissa += c;
    } else {
      break;
    }
  }
  if (!digits) throw FatalError(kListNumber);
  long exponent = 0;
  if (p < n && (is_exp_letter(word[p]) || word[p] == '+' || word[p] == '-')) {
    if (is_exp_letter(word[p])) ++p;
    bool eneg = false;
    if (p < n && (word[p] == '+' || word[p] == '-')) {
      eneg = word[p] == '-';
      ++p;
    }
    if (p == n || !is_digit(word[p])) throw FatalError(kListExponent);
    for (; p < n && is_digit(word[p]); ++p) add_exponent_digit(exponent, word[p]);
    if (eneg) exponent = -exponent;
  }
  value = to_float(negative, mantissa, exponent);
}

int read_int_field(std::string_view field) {
  bool negative = false, sign = false, digits = false;
  long long v = 0;
  for (const char c : field) {
    if (c == ' ') continue;
    if ((c == '+' || c == '-') && !sign && !digits) {
      sign = true;
      negative = c == '-';
    } else if (is_digit(c)) {
      digits = true;
      if (v < INT_MAX) v = v * 10 + (c - '0');
    } else {
      throw FatalError(kFieldChar);
    }
  }
  if (v > INT_MAX) v = INT_MAX;
  return static_cast<int>(negative ? -v : v);
}

float read_real_field(std::string_view field, int implied) {
  enum { kMantissa, kExpStart, kExpDigits } state = kMantissa;
  bool negative = false, sign = false, digits = false, point = false;
  bool eneg = false, edigits = false;
  std::string mantissa;
  long exponent = 0;
  for (const char c : field) {
    if (c == ' ') continue;
    switch (state) {
      case kMantissa:
        if ((c == '+' || c == '-') && !sign && !digits && !point) {
          sign = true;
          negative = c == '-';
        } else if (is_digit(c)) {
          digits = true;
          mantissa += c;
        } else if (c == '.' && !point) {
          point = true;
          mantissa += c;
        } else if (digits && is_exp_letter(c)) {
          state = kExpStart;
        } else if (digits && (c == '+' || c == '-')) {
          eneg = c == '-';
          state = kExpDigits;
        } else {
          throw FatalError(kFieldChar);
        }
        break;
      case kExpStart:
        state = kExpDigits;
        if (c == '+' || c == '-') {
          eneg = c == '-';
          break;
        }
        [[fallthrough]];
      case kExpDigits:
        if (!is_digit(c)) throw FatalError(kFieldChar);
        edigits = true;
        add_exponent_digit(exponent, c);
        break;
    }
  }
  if (state != kMantissa && !edigits) throw FatalError(kFieldChar);
  if (!digits) return 0.0f;
  if (eneg) exponent = -exponent;
  if (!point) exponent -= implied;
  return to_float(negative, mantissa, exponent);
}

}  // namespace hbond
