// Messages in the web build: the Japanese catalogue compiled into the core,
// as on Windows, chosen by the page or the program that calls the core
// (UseLanguage); English until then. The command under Node speaks English.
#include <cstring>

#include "base/embedded_catalogue.h"
#include "base/messages.h"

namespace lns {

void UseUserLanguage(const std::string&) {}

void UseLanguage(std::string_view code) {
  UseJapaneseCatalogue(NamesJapanese(code));
}

std::string SystemReasonText(int error_number) {
  return std::strerror(error_number);
}

}  // namespace lns
