// Messages in the web build: English alone.
#include "base/messages.h"

namespace lns {

namespace {
thread_local int english_scopes = 0;
}  // namespace

const char* Tr(const char* english) {
  return english;
}
void UseUserLanguage(const std::string&) {}
void UseLanguageTag(std::string_view) {}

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
