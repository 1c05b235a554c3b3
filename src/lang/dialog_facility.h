// The dialog facility: the modal boxes through which a script talks to its
// user. The core knows nothing of how a box is drawn; each front end
// implements this interface.
#pragma once

#include "base/text.h"

namespace lns {

/// Button sets of the message box.
inline constexpr int kButtonsOk = 0;
inline constexpr int kButtonsYesNo = 4;

/// Answer codes of the message box.
inline constexpr int kAnswerOk = 1;
inline constexpr int kAnswerYes = 6;
inline constexpr int kAnswerNo = 7;

class DialogFacility {
 public:
  virtual ~DialogFacility() = default;

  /// Shows the prompt unchanged, captioned, with OK (kButtonsOk) or Yes and No
  /// (kButtonsYesNo), the first button the default; returns the code of the
  /// button that closed the box (kAnswerYes for Yes). Returns only after the
  /// user closed the box. May raise no-answer when the user cannot answer.
  virtual int ShowMessageBox(const Text& prompt, int buttons, const Text& caption) = 0;

  /// Shows the prompt, the caption, an entry field that starts empty, and
  /// buttons to accept and cancel; returns the entered text, or the empty text
  /// when cancelled.
  virtual Text ShowInputBox(const Text& prompt, const Text& caption) = 0;
};

}  // namespace lns
