// The front ends this build has.
#include "cli/front_ends.h"

namespace lns {

FrontEndChoice MakeFrontEnd(Ui ui, AnswerSource& answers) {
  FrontEndChoice choice;
  switch (ui) {
    case Ui::kAuto:
    case Ui::kBatch:
      choice.ui = Ui::kBatch;
      choice.front_end = std::make_unique<BatchDialogs>(answers);
      break;
    case Ui::kTty:
    case Ui::kGui:
      choice.error = "this build has no such front end";
      break;
  }
  return choice;
}

}  // namespace lns
