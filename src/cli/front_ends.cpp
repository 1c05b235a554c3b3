// The front ends this build has.
#include "cli/front_ends.h"

#include "cli/desktop_front_end.h"
#include "ui/batch/batch_dialogs.h"
#include "ui/tty/tty_dialogs.h"

namespace lns {

FrontEndChoice MakeFrontEnd(Ui ui, AnswerSource& answers) {
  FrontEndChoice choice;
  switch (ui) {
    case Ui::kAuto: {
      // The desktop when a display opens, else the terminal when there is one.
      choice.ui = Ui::kGui;
      choice.front_end = OpenDesktopFrontEnd(choice.error);
      if (choice.front_end || DesktopExpected()) break;
      return MakeFrontEnd(Ui::kTty, answers);
    }
    case Ui::kGui:
      choice.ui = Ui::kGui;
      choice.front_end = OpenDesktopFrontEnd(choice.error);
      break;
    case Ui::kBatch:
      choice.ui = Ui::kBatch;
      choice.front_end = std::make_unique<BatchDialogs>(answers);
      break;
    case Ui::kTty:
      choice.ui = Ui::kTty;
      choice.front_end = MakeTtyFrontEnd();
      break;
  }
  return choice;
}

}  // namespace lns
