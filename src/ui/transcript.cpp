// Transcript records, written with nlohmann::ordered_json so that keys keep
// their documented order.
#include "ui/transcript.h"

#include <charconv>
#include <cstring>
#include <string_view>

#include <nlohmann/json.hpp>

#include "ui/checked_output.h"

namespace lns {

namespace {

using Json = nlohmann::ordered_json;

std::string Dump(const Json& record) {
  return record.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string EndName(Ending ending) {
  switch (ending) {
    case Ending::kFinished:
      return "finished";
    case Ending::kEndStatement:
      return "end-statement";
    case Ending::kError:
      break;
  }
  return "error";
}

}  // namespace

const char* DialogKindName(DialogKind kind) {
  switch (kind) {
    case DialogKind::kMessage:
      return "message";
    case DialogKind::kQuestion:
      return "question";
    case DialogKind::kInput:
      break;
  }
  return "input";
}

void Transcript::Write(std::string record, bool flush) {
  record.push_back('\n');
  WriteOut(out_, record);
  if (flush) FlushOut(out_);
}

void Transcript::LineStarts(int number) {
  // The record of every line of a trace, {"line":N}, written straight to the
  // stream: the same bytes as the JSON writer makes of it.
  static constexpr std::string_view kHead = "{\"line\":";
  char record[kHead.size() + 16];
  std::memcpy(record, kHead.data(), kHead.size());
  char* end = std::to_chars(record + kHead.size(), record + sizeof record - 2, number).ptr;
  *end++ = '}';
  *end++ = '\n';
  WriteOut(out_, std::string_view(record, size_t(end - record)));
}

void Transcript::Message(const Text& caption, const Text& prompt) {
  Write(Dump(Json{{"dialog", "message"}, {"caption", ToUtf8(caption)}, {"prompt", ToUtf8(prompt)}}),
        true);
}

void Transcript::Question(const Text& caption, const Text& prompt, bool yes) {
  Write(Dump(Json{{"dialog", "question"},
                  {"caption", ToUtf8(caption)},
                  {"prompt", ToUtf8(prompt)},
                  {"answer", yes ? "yes" : "no"}}),
        true);
}

void Transcript::Input(const Text& caption, const Text& prompt, const Text& answer) {
  Write(Dump(Json{{"dialog", "input"},
                  {"caption", ToUtf8(caption)},
                  {"prompt", ToUtf8(prompt)},
                  {"answer", ToUtf8(answer)}}),
        true);
}

void Transcript::End(const Outcome& outcome, const RunState& state) {
  Json record;
  record["end"] = EndName(outcome.ending);
  if (outcome.ending == Ending::kError) {
    record["error"] = std::string(TokenOf(outcome.failure));
    if (outcome.line > 0) record["line"] = outcome.line;
    record["message"] = outcome.message;
  }
  Json vars = Json::object();
  const char* names[] = {"A", "B", "C", "D"};
  for (size_t i = 0; i < 4; ++i) {
    const Value& v = state.vars[i];
    vars[names[i]] = Json{{"kind", std::string(KindName(v.kind()))}, {"text", ToUtf8(TextOf(v))}};
  }
  record["vars"] = std::move(vars);
  Write(Dump(record), true);
}

int RecordingDialogs::ShowMessageBox(const Text& prompt, int buttons, const Text& caption) {
  const int answer = inner_.ShowMessageBox(prompt, buttons, caption);
  if (buttons == kButtonsYesNo) {
    transcript_.Question(caption, prompt, answer == kAnswerYes);
  } else {
    transcript_.Message(caption, prompt);
  }
  return answer;
}

Text RecordingDialogs::ShowInputBox(const Text& prompt, const Text& caption) {
  Text answer = inner_.ShowInputBox(prompt, caption);
  transcript_.Input(caption, prompt, answer);
  return answer;
}

}  // namespace lns
