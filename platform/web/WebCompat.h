#pragma once
// The one place that papers over the web toolchain's standard library
// (libc++ 13), force-included into every file of the browser build. It lacks
// the floating-point overloads of to_chars and from_chars; these stand-ins
// give the same results for what the game uses them for: the shortest text
// that reads back as the same float, and reading a decimal number back.
// (The coroutine header's other name is handled by engine/Coroutine.h.)

#include <version>  // defines _LIBCPP_VERSION

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace std {

namespace skyfold_compat {

template <class T>
to_chars_result ShortestToChars(char* first, char* last, T value, int maxDigits) {
  char buf[64];
  int n = 0;
  for (int digits = 1; digits <= maxDigits; ++digits) {
    n = std::snprintf(buf, sizeof buf, "%.*g", digits, double(value));
    if (!std::isfinite(value)) break;
    const T back =
        sizeof(T) == sizeof(float) ? T(std::strtof(buf, nullptr)) : T(std::strtod(buf, nullptr));
    if (back == value) break;
  }
  if (n < 0 || n > last - first) return {last, errc::value_too_large};
  std::memcpy(first, buf, size_t(n));
  return {first + n, errc()};
}

template <class T>
from_chars_result ParseFloat(const char* first, const char* last, T& value) {
  // from_chars takes no blanks, no '+' and no hexadecimal without being asked.
  const char* p = first;
  if (p < last && *p == '-') ++p;
  if (p == last || !(std::isdigit(static_cast<unsigned char>(*p)) || *p == '.' || *p == 'i' ||
                     *p == 'I' || *p == 'n' || *p == 'N'))
    return {first, errc::invalid_argument};
  if (last - p > 1 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    value = *first == '-' ? -T(0) : T(0);  // "0", then it stops at the x
    return {p + 1, errc()};
  }
  const std::string text(first, last);
  char* end = nullptr;
  errno = 0;
  const double d = sizeof(T) == sizeof(float) ? double(std::strtof(text.c_str(), &end))
                                              : std::strtod(text.c_str(), &end);
  if (end == text.c_str()) return {first, errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  if (errno == ERANGE) return {stop, errc::result_out_of_range};
  value = T(d);
  return {stop, errc()};
}

}  // namespace skyfold_compat

inline to_chars_result to_chars(char* first, char* last, float value) {
  return skyfold_compat::ShortestToChars(first, last, value, 9);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
  return skyfold_compat::ShortestToChars(first, last, value, 17);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
  return skyfold_compat::ParseFloat(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
  return skyfold_compat::ParseFloat(first, last, value);
}

}  // namespace std

#endif
