// Choosing the front end that shows a run's dialogs.
#pragma once

#include <memory>
#include <string>

#include "ui/answers.h"
#include "ui/front_end.h"

namespace lns {

enum class Ui { kAuto, kGui, kTty, kBatch };

struct FrontEndChoice {
  std::unique_ptr<FrontEnd> front_end;  // nullptr when the choice cannot be had
  Ui ui = Ui::kBatch;                   // what `auto` became
  std::string error;                    // why not, when front_end is nullptr
};

/// The front end for a choice; `answers` serves the batch front end.
FrontEndChoice MakeFrontEnd(Ui ui, AnswerSource& answers);

}  // namespace lns
