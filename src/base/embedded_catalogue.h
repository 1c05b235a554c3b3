// The messages of the builds that carry the Japanese catalogue inside the
// program (Windows and the web), compiled from po/ja.po at build time.
#pragma once

namespace lns {

/// Makes Tr give the Japanese catalogue's translations (true) or English.
void UseJapaneseCatalogue(bool japanese);

}  // namespace lns
