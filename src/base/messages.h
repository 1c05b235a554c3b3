// Messages in the user's language: every text that lns says to its user goes
// through Tr, which gives the catalogue's translation of the English text (or
// the English text itself), and Format, which puts the values into it. The
// transcript, the failure tokens and the command's own words stay English:
// they are written without Tr, or inside an InEnglish scope.
#pragma once

#include <concepts>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

namespace lns {

/// The user's language's form of `english` (a literal: xgettext finds it by
/// this name), or `english` itself when the catalogue has none or an
/// InEnglish scope is open.
const char* Tr(const char* english);

/// Marks a literal for the catalogue without translating it where it stands
/// (tables translated where they are used).
constexpr const char* TrLater(const char* english) {
  return english;
}

/// Chooses the language of the messages from the user's settings (LANGUAGE,
/// LC_ALL, LC_MESSAGES and LANG on Linux; the user's UI language on Windows),
/// with the catalogues under `locale_dir` where the platform reads them from
/// files (LOCALE/LANG/LC_MESSAGES/lns.mo).
void UseUserLanguage(const std::string& locale_dir);

/// Chooses the language of the messages by its code ("ja", "ja-JP": Japanese;
/// any other: English), over the user's settings: for the web build, where
/// the page, or the program that calls the core, says which language its user
/// reads, and for the language server, whose editor says it. On Linux the
/// catalogue is read from the place UseUserLanguage was given; when it cannot
/// be read, the user's settings stay.
void UseLanguage(std::string_view code);

/// Whether a language code names Japanese ("ja", "ja-JP", "ja_JP.UTF-8").
bool NamesJapanese(std::string_view code);

/// While one is open on this thread, Tr gives English and the system's
/// reasons (strerror) are the English ones: for texts that programs read.
class InEnglish {
 public:
  InEnglish();
  ~InEnglish();
  InEnglish(const InEnglish&) = delete;
  InEnglish& operator=(const InEnglish&) = delete;

  /// True when a scope is open on this thread.
  static bool Now();

 private:
  void* saved_;  // the thread's locale before the scope (Linux)
};

/// The system's reason for an error number, as a value of Format: in the
/// language of the text it is put into.
struct SystemReason {
  int error_number;
};

/// The system's reason for an error number in the language of the messages
/// now: the C library's (strerror, in the user's language through the
/// locale on Linux; English within InEnglish), on Windows the system's own
/// text (FormatMessageW) in the user's language while the messages are in it.
std::string SystemReasonText(int error_number);

namespace detail {
inline std::string Piece(SystemReason reason) {
  return SystemReasonText(reason.error_number);
}
std::string FormatList(std::string_view pattern, std::initializer_list<std::string_view> values);
inline std::string_view Piece(std::string_view s) {
  return s;
}
inline std::string Piece(std::integral auto n) {
  return std::to_string(n);
}
}  // namespace detail

/// `pattern` with {1}, {2}, ... replaced by the values (numbers in decimal),
/// so that a translation can put them in its own order. The values are put in
/// as they are: a brace in them is never read as a placeholder.
template <class... Values>
std::string Format(std::string_view pattern, const Values&... values) {
  return [&](const auto&... pieces) {
    return detail::FormatList(pattern, {std::string_view(pieces)...});
  }(detail::Piece(values)...);
}

/// A text made in English and in the user's language at once: `make` is
/// called twice, once inside an InEnglish scope.
struct Bilingual {
  std::string english;
  std::string shown;

  /// The one for the scope that is open now.
  const std::string& Now() const { return InEnglish::Now() ? english : shown; }

  bool operator==(const Bilingual&) const = default;

  Bilingual& operator+=(const Bilingual& more) {
    english += more.english;
    shown += more.shown;
    return *this;
  }
};

template <class Make>
Bilingual InBothLanguages(const Make& make) {
  Bilingual both;
  {
    InEnglish english;
    both.english = make();
  }
  both.shown = make();
  return both;
}

/// Format(Tr(pattern), values...) in both languages.
template <class... Values>
Bilingual Translated(const char* pattern, const Values&... values) {
  return InBothLanguages([&] { return Format(Tr(pattern), values...); });
}

}  // namespace lns
