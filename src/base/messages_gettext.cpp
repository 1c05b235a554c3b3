// Messages on Linux: glibc's gettext, with the catalogues that lns finds from
// its own place, so that an install can be moved.
#include <libintl.h>
#include <locale.h>

#include <cstring>

#include "base/messages.h"

namespace lns {

namespace {

constexpr const char* kDomain = "lns";
thread_local int english_scopes = 0;

locale_t EnglishLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
  return c;
}

}  // namespace

const char* Tr(const char* english) {
  if (english_scopes > 0 || *english == '\0') return english;  // "" is the catalogue's header
  return dgettext(kDomain, english);
}

void UseUserLanguage(const std::string& locale_dir) {
  setlocale(LC_MESSAGES, "");
  bindtextdomain(kDomain, locale_dir.c_str());
  bind_textdomain_codeset(kDomain, "UTF-8");
  // The system's reasons (strerror) in the same language, as UTF-8 whatever
  // the character type locale is.
  bind_textdomain_codeset("libc", "UTF-8");
}

InEnglish::InEnglish() : saved_(nullptr) {
  ++english_scopes;
  if (locale_t c = EnglishLocale()) saved_ = uselocale(c);
}

InEnglish::~InEnglish() {
  if (saved_) uselocale(static_cast<locale_t>(saved_));
  --english_scopes;
}

bool InEnglish::Now() {
  return english_scopes > 0;
}

std::string SystemReasonText(int error_number) {
  return std::strerror(error_number);
}

}  // namespace lns
