#include "textio.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace hbond {

void put_real(std::string& line, float value, int width, int decimals) {
  if (!std::isfinite(value)) {
    line.append(static_cast<std::size_t>(width), '*');
    return;
  }
  // Exact decimal expansion of the value widened to double, rounded to
  // nearest with ties to even, as a fixed-point conversion rounds it.
  char buf[512];
  const auto res = std::to_chars(buf, buf + sizeof buf, static_cast<double>(value),
                                 std::chars_format::fixed, decimals);
  int n = res.ec == std::errc() ? static_cast<int>(res.ptr - buf) : -1;
  const char* text = buf;
  if (n > 0 && buf[0] == '-') {
    bool zero = true;
    for (int k = 1; k < n; ++k)
      if (buf[k] >= '1' && buf[k] <= '9') zero = false;
    if (zero) {
      ++text;
      --n;
    }
  }
  if (n < 0 || n > width) {
    line.append(static_cast<std::size_t>(width), '*');
    return;
  }
  line.append(static_cast<std::size_t>(width - n), ' ');
  line.append(text, static_cast<std::size_t>(n));
}

void put_int(std::string& line, long long value, int width) {
  char buf[32];
  const int n = static_cast<int>(std::to_chars(buf, buf + sizeof buf, value).ptr - buf);
  if (n > width) {
    line.append(static_cast<std::size_t>(width), '*');
    return;
  }
  line.append(static_cast<std::size_t>(width - n), ' ');
  line.append(buf, static_cast<std::size_t>(n));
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
bool is_exp_letter(char c) {
  return c == 'E' || c == 'e' || c == 'D' || c == 'd';
}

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
