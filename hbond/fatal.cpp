#include "fatal.h"

#include <cstdio>
#include <cstring>

namespace hbond {

namespace {

// strerror_r is the XSI one (an int) or the GNU one (a text that may not be
// `buf`), as the C library declares it.
[[maybe_unused]] const char* chosen(int rc, const char* buf) {
  return rc == 0 ? buf : "Unknown error";
}
[[maybe_unused]] const char* chosen(const char* text, const char*) { return text; }

}  // namespace

const char* error_text(int error, char* buf, std::size_t size) {
  buf[0] = '\0';
  return chosen(strerror_r(error, buf, size), buf);
}

std::string error_text(int error) {
  char buf[256];
  return error_text(error, buf, sizeof buf);
}

std::string escaped(std::string_view text) {
  std::string q;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", u);
      q += hex;
    } else {
      q += c;
    }
  }
  return q;
}

std::string quoted(std::string_view text) { return '"' + std::string(text) + '"'; }

}  // namespace hbond
