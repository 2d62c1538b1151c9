#pragma once
// What console commands print on. Natively it is std::ostream itself, so the
// runner's standard output and the tests' string streams take the lines as
// they come. The browser build has no other use for iostreams, and they bring
// their locales and number facets with them (a twentieth of the download), so
// there (SKYFOLD_NO_IOSTREAMS) it is a small text buffer with the same `<<`
// for what commands print: text, characters and whole numbers.

#ifdef SKYFOLD_NO_IOSTREAMS

#include <concepts>
#include <string>
#include <string_view>

namespace engine {

class ConsoleOut {
 public:
  ConsoleOut& operator<<(std::string_view text) {
    text_.append(text);
    return *this;
  }
  ConsoleOut& operator<<(const std::string& text) { return *this << std::string_view(text); }
  ConsoleOut& operator<<(const char* text) { return *this << std::string_view(text); }
  ConsoleOut& operator<<(char c) {
    text_.push_back(c);
    return *this;
  }
  template <std::integral T>
  requires(!std::same_as<T, char> && !std::same_as<T, bool>) ConsoleOut& operator<<(T n) {
    text_.append(std::to_string(n));
    return *this;
  }
  // Nothing is held back: the text is there as soon as it is written.
  ConsoleOut& flush() { return *this; }

  const std::string& str() const { return text_; }
  void clear() { text_.clear(); }

 private:
  std::string text_;
};

}  // namespace engine

#else

#include <iosfwd>

namespace engine {
using ConsoleOut = std::ostream;
}  // namespace engine

#endif
