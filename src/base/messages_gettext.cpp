// Messages on Linux: glibc's gettext, with the catalogues that lns finds from
// its own place, so that an install can be moved.
#include <libintl.h>
#include <locale.h>

#include <cstring>
#include <fstream>
#include <memory>

#include "base/messages.h"
#include "base/mo_catalogue.h"

namespace lns {

namespace {

constexpr const char* kDomain = "lns";
thread_local int english_scopes = 0;

// The largest catalogue that UseLanguage reads.
constexpr std::streamsize kMaxCatalogueBytes = 16 << 20;

std::string& CatalogueDir() {
  static std::string dir;
  return dir;
}

// The language that UseLanguage chose over the user's settings: English,
// or the catalogue read for it (with its bytes); neither while none is chosen.
struct ChosenLanguage {
  bool english = false;
  std::string bytes;
  std::unique_ptr<MoCatalogue> catalogue;
};

ChosenLanguage& Chosen() {
  static ChosenLanguage chosen;
  return chosen;
}

// The bytes of the catalogue of a language; nothing when it cannot be read whole.
bool ReadCatalogue(const std::string& language, std::string& bytes) {
  std::ifstream in(CatalogueDir() + "/" + language + "/LC_MESSAGES/" + kDomain + ".mo",
                   std::ios::binary);
  if (!in) return false;
  bytes.resize(size_t(kMaxCatalogueBytes));
  in.read(bytes.data(), kMaxCatalogueBytes);
  if (in.bad() || !in.eof()) return false;  // a read error, or larger than any catalogue
  bytes.resize(size_t(in.gcount()));
  return true;
}

locale_t EnglishLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
  return c;
}

}  // namespace

const char* Tr(const char* english) {
  if (english_scopes > 0 || *english == '\0') return english;  // "" is the catalogue's header
  const ChosenLanguage& chosen = Chosen();
  if (chosen.english) return english;
  if (chosen.catalogue) {
    const char* translation = chosen.catalogue->Find(english);
    return translation ? translation : english;
  }
  return dgettext(kDomain, english);
}

void UseLanguage(std::string_view code) {
  ChosenLanguage& chosen = Chosen();
  if (!NamesJapanese(code)) {
    chosen.english = true;
    chosen.catalogue.reset();
    return;
  }
  std::string bytes;
  if (!ReadCatalogue("ja", bytes)) return;
  chosen.english = false;
  chosen.catalogue.reset();
  chosen.bytes = std::move(bytes);
  chosen.catalogue = std::make_unique<MoCatalogue>(chosen.bytes);
}

void UseUserLanguage(const std::string& locale_dir) {
  CatalogueDir() = locale_dir;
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
