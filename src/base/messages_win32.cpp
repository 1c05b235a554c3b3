// Messages on Windows: the Japanese catalogue compiled into the program,
// chosen by the user's UI language, or by the code a caller gives.
#include <windows.h>

#include "base/embedded_catalogue.h"
#include "base/messages.h"

namespace lns {

void UseUserLanguage(const std::string&) {
  UseJapaneseCatalogue(PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE);
}

void UseLanguage(std::string_view code) {
  UseJapaneseCatalogue(NamesJapanese(code));
}

}  // namespace lns
