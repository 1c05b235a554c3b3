// Messages on Windows: the Japanese catalogue is compiled into the program
// (generated from po/ja.po at build time) and chosen by the user's UI language.
#include <windows.h>

#include "base/messages.h"
#include "base/mo_catalogue.h"

extern const unsigned char kJapaneseCatalogue[];
extern const unsigned kJapaneseCatalogueSize;

namespace lns {

namespace {

const MoCatalogue* chosen = nullptr;
thread_local int english_scopes = 0;

const MoCatalogue& Japanese() {
  static const MoCatalogue japanese(
      std::string_view(reinterpret_cast<const char*>(kJapaneseCatalogue), kJapaneseCatalogueSize));
  return japanese;
}

}  // namespace

const char* Tr(const char* english) {
  if (english_scopes > 0 || chosen == nullptr || *english == '\0') return english;
  const char* translation = chosen->Find(english);
  return translation ? translation : english;
}

void UseUserLanguage(const std::string&) {
  if (PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE) chosen = &Japanese();
}

void UseLanguageTag(std::string_view tag) {
  const std::string language = LanguageOfTag(tag);
  if (language == "en") chosen = nullptr;
  if (language == "ja") chosen = &Japanese();
}

InEnglish::InEnglish() : saved_(nullptr) {
  ++english_scopes;
}
InEnglish::~InEnglish() {
  --english_scopes;
}
bool InEnglish::Now() {
  return english_scopes > 0;
}

}  // namespace lns
