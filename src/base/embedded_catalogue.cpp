// Tr and InEnglish over the Japanese catalogue compiled into the program.
#include "base/embedded_catalogue.h"

#include "base/messages.h"
#include "base/mo_catalogue.h"

// Holds one pointer to the catalogue in use, which UseJapaneseCatalogue sets and Tr reads on each
// call, unless the calling thread has an InEnglish scope open.
extern const unsigned char kJapaneseCatalogue[];
extern const unsigned kJapaneseCatalogueSize;

namespace lns {

namespace {

const MoCatalogue* chosen = nullptr;
// A count, so that closing an inner scope leaves the outer one in force.
thread_local int english_scopes = 0;

}  // namespace

void UseJapaneseCatalogue(bool japanese) {
  // Static, since `chosen` goes on pointing at it after the return.
  static const MoCatalogue catalogue(
      std::string_view(reinterpret_cast<const char*>(kJapaneseCatalogue), kJapaneseCatalogueSize));
  chosen = japanese ? &catalogue : nullptr;
}

const char* Tr(const char* english) {
  if (english_scopes > 0 || chosen == nullptr || *english == '\0') return english;
  const char* translation = chosen->Find(english);
  return translation ? translation : english;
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
