// The front ends this build has.
#include "cli/front_ends.h"

#include "ui/tty/tty_dialogs.h"
#ifdef _WIN32
#include "cli/desktop_front_end.h"
#endif

namespace lns {

FrontEndChoice MakeFrontEnd(Ui ui, AnswerSource& answers) {
  FrontEndChoice choice;
#ifdef _WIN32
  // A Windows desktop can always show its own boxes.
  if (ui == Ui::kAuto || ui == Ui::kGui) {
    choice.ui = Ui::kGui;
    choice.front_end = OpenDesktopFrontEnd(choice.error);
    return choice;
  }
#endif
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
