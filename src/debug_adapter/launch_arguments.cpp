// The requests' arguments, and the launch's settings read from them.
#include "debug_adapter/launch_arguments.h"

#include <charconv>

#include "base/messages.h"
#include "debugger/breakpoints.h"

namespace lns {

namespace dap {

using Json = nlohmann::ordered_json;

// Reads request arguments by name and builds the launch settings from them. StringMember and
// WholeNumberMember go through Member, so null counts as absent, and ReadLaunchSettings fills the
// defaults before checking how the settings fit together. Bad values leave as DebugRequestError or
// as the JSON library's type error, and Adapter::Handle answers both with a refusal.
const Json* Member(const Json& args, const char* name) {
  const auto found = args.find(name);
  return found == args.end() || found->is_null() ? nullptr : &*found;
}

std::string StringMember(const Json& args, const char* name, std::string otherwise) {
  const Json* m = Member(args, name);
  return m ? m->get<std::string>() : otherwise;
}

std::optional<uint64_t> WholeNumberMember(const Json& args, const char* name) {
  const Json* m = Member(args, name);
  if (!m) return std::nullopt;
  if (m->is_number_unsigned()) return m->get<uint64_t>();
  // Covers a whole number stored as signed; -1 passes through to the refusal below.
  if (m->is_number_integer() && m->get<int64_t>() >= 0) return m->get<uint64_t>();
  if (m->is_string()) {
    const std::string text = m->get<std::string>();
    uint64_t n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    // The whole text must be digits that fit 64 bits: "42" gives 42, while "", "42x", "-1" and
    // "18446744073709551616" are refused.
    if (!text.empty() && error == std::errc() && end == text.data() + text.size()) return n;
  }
  throw DebugRequestError(Format(Tr("'{1}' is not a whole number from 0 up"), name));
}

LaunchSettings ReadLaunchSettings(const Json& args, bool client_runs_terminals) {
  LaunchSettings s;
  s.program = StringMember(args, "program");
  if (s.program.empty()) {
    throw DebugRequestError(Tr("launch needs \"program\": the script file or text source to run"));
  }
  // Left unset when absent, so a title given as "" stays distinct from none.
  if (const Json* title = Member(args, "title")) s.title = title->get<std::string>();
  s.encoding = StringMember(args, "encoding", s.encoding);
  s.from = StringMember(args, "from", s.from);
  s.seed = WholeNumberMember(args, "seed");
  s.answers = StringMember(args, "answers");
  s.ui = StringMember(args, "ui", "console");
  s.transcript = StringMember(args, "transcript");
  s.trace = args.value("trace", false);
  s.max_steps = WholeNumberMember(args, "maxSteps");
  s.stop_on_entry = args.value("stopOnEntry", false);
  if (s.ui != "console" && s.ui != "gui" && s.ui != "tty") {
    throw DebugRequestError(Format(Tr("\"ui\" is '{1}': it is one of console, gui and tty"), s.ui));
  }
  // Asks the arguments, not s.ui, which already holds the default: "answers" alone passes, but
  // "answers" with an explicit "ui": "console" is refused.
  if (!s.answers.empty() && Member(args, "ui")) {
    throw DebugRequestError(
        Tr("\"answers\" are the batch front end's: give \"ui\" or "
           "\"answers\", not both"));
  }
  if (s.ui == "tty" && s.answers.empty() && !client_runs_terminals) {
    throw DebugRequestError(
        Tr("\"ui\": \"tty\" shows the dialogs in the client's terminal, and "
           "this client runs no terminal (runInTerminal)"));
  }
  return s;
}

}  // namespace dap

}  // namespace lns
