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

// Indent -1 keeps a record on one line, as line breaks within strings are escaped. Invalid UTF-8
// is replaced instead of raising an exception.
std::string Dump(const Json& record) {
  return record.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// kError leaves the switch for the final return, which also answers for a value outside the enum.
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

void StreamSink::Write(std::string_view bytes) {
  WriteOut(out_, bytes);
}

void StreamSink::Flush() {
  FlushOut(out_);
}

// Takes the record by value so that the newline can be added in place and both go out in a single
// write. The flush also hands on the line records that LineStarts left waiting.
void Transcript::Write(std::string record) {
  record.push_back('\n');
  sink_.Write(record);
  sink_.Flush();
}

void Transcript::LineStarts(int number) {
  // The record of every line of a trace, {"line":N}, written straight to the
  // sink: the same bytes as the JSON writer makes of it, left unflushed.
  static constexpr std::string_view kHead = "{\"line\":";
  // Beyond the head there is room for 14 characters of number and the two closing bytes. An int
  // needs at most 11, sign included, so to_chars cannot run out of room and its error code is not
  // looked at. For 120 the record is 8 + 3 + 2 = 13 bytes.
  char record[kHead.size() + 16];
  std::memcpy(record, kHead.data(), kHead.size());
  char* end = std::to_chars(record + kHead.size(), record + sizeof record - 2, number).ptr;
  *end++ = '}';
  *end++ = '\n';
  sink_.Write(std::string_view(record, size_t(end - record)));
}

void Transcript::Dialog(const Text& caption, const DialogRequest& dialog,
                        const DialogAnswer& answer) {
  // A message box's record ends with these three keys; only questions and inputs gain an "answer".
  Json record{{"dialog", DialogKindName(dialog.kind)},
              {"caption", ToUtf8(caption)},
              {"prompt", ToUtf8(dialog.prompt)}};
  switch (dialog.kind) {
    case DialogKind::kMessage:
      break;
    case DialogKind::kQuestion:
      // Any code other than kAnswerYes is recorded as "no".
      record["answer"] = answer.code == kAnswerYes ? "yes" : "no";
      break;
    case DialogKind::kInput:
      record["answer"] = ToUtf8(answer.text);
      break;
  }
  Write(Dump(record));
}

void Transcript::End(const Outcome& outcome, const RunState& state) {
  Json record;
  record["end"] = EndName(outcome.ending);
  if (outcome.ending == Ending::kError) {
    record["error"] = std::string(TokenOf(outcome.failure));
    // A line of zero or less is left out of the record.
    if (outcome.line > 0) record["line"] = outcome.line;
    record["message"] = outcome.message;
  }
  // Built for every ending, failed runs included, and added last, so "vars" closes the record with
  // A to D taken from state.vars[0] to [3].
  Json vars = Json::object();
  const char* names[] = {"A", "B", "C", "D"};
  for (size_t i = 0; i < 4; ++i) {
    const Value& v = state.vars[i];
    vars[names[i]] = Json{{"kind", std::string(KindName(v.kind()))}, {"text", ToUtf8(TextOf(v))}};
  }
  record["vars"] = std::move(vars);
  Write(Dump(record));
}

}  // namespace lns
