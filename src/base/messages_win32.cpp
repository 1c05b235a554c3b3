// Messages on Windows: the Japanese catalogue compiled into the program,
// chosen by the user's UI language.
#include <windows.h>

#include "base/embedded_catalogue.h"
#include "base/messages.h"

namespace lns {

void UseUserLanguage(const std::string&) {
  UseJapaneseCatalogue(PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE);
}

}  // namespace lns
