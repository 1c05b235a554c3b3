// The front ends this build has.
#include "cli/front_ends.h"

#include "ui/tty/tty_dialogs.h"

namespace lns {

FrontEndChoice MakeFrontEnd(Ui ui, AnswerSource& answers) {
  FrontEndChoice choice;
  switch (ui) {
    case Ui::kBatch:
      choice.ui = Ui::kBatch;
      choice.front_end = std::make_unique<BatchDialogs>(answers);
      break;
    case Ui::kAuto:  // no desktop front end in this build: the terminal
    case Ui::kTty:
      choice.ui = Ui::kTty;
      choice.front_end = MakeTtyFrontEnd();
      break;
    case Ui::kGui:
      choice.error = "this build has no such front end";
      break;
  }
  return choice;
}

}  // namespace lns
