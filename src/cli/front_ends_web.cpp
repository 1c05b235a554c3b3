// The front ends of the web build run by Node: the batch front end alone.
#include "cli/front_ends.h"

#include "ui/batch/batch_dialogs.h"

namespace lns {

FrontEndChoice MakeFrontEnd(Ui ui, AnswerSource& answers) {
  FrontEndChoice choice;
  choice.ui = Ui::kBatch;
  if (ui == Ui::kGui || ui == Ui::kTty) {
    choice.error = std::string("this build has no ") + (ui == Ui::kGui ? "desktop" : "terminal") +
                   " front end: use --ui=batch with --answers";
    return choice;
  }
  choice.front_end = std::make_unique<BatchDialogs>(answers);
  return choice;
}

}  // namespace lns
