// The front ends this build has.
#include "cli/front_ends.h"

#include "cli/desktop_front_end.h"

namespace lns {

FrontEndChoice MakeFrontEnd(Ui ui, AnswerSource& answers) {
  FrontEndChoice choice;
  switch (ui) {
    case Ui::kAuto: {
      // The desktop when a display opens; else the terminal, or batch in a
      // build that has no terminal front end.
      std::string why_not;
      if (auto desktop = OpenDesktopFrontEnd(why_not)) {
        choice.ui = Ui::kGui;
        choice.front_end = std::move(desktop);
        break;
      }
      choice = MakeFrontEnd(Ui::kTty, answers);
      if (!choice.front_end) choice = MakeFrontEnd(Ui::kBatch, answers);
      break;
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
      choice.error = "this build has no such front end";
      break;
  }
  return choice;
}

}  // namespace lns
