// Text sources.
#include "tools/text_source.h"

#include <cctype>

#include "base/path_text.h"
#include "lang/script_file.h"

namespace lns {

namespace fs = std::filesystem;

bool IsScriptFileName(const fs::path& path) {
  const std::string extension = Utf8Of(path.extension());
  // The length test keeps the index into ".LNS" in range below. A file named just ".lns" has no
  // extension for std::filesystem, so it counts as a text source.
  if (extension.size() != 4) return false;
  for (size_t i = 0; i < extension.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(extension[i])) != ".LNS"[i]) return false;
  }
  return true;
}

std::vector<LineProblem> ReadTextSource(const TextSource& source, Codec& codec,
                                        const std::string& encoding, const std::string& from,
                                        const std::function<void(Text)>& add,
                                        TextReading* reading) {
  // Each record read back by the runner's own reader, as from the packed file.
  const std::string end = TextRecord("End!");
  // The reader gets one record at a time, closed by an end record of its own so that it sees a
  // complete script; a record equal to that end record is dropped and gives no line.
  const RecordSink sink = [&](std::string_view record) {
    if (record != end) ReadScriptBytes(std::string(record) + end, codec, add);
  };
  return PackStream(source, codec, encoding, sink, from, reading);
}

bool IsText(const TextSource& source, Codec& codec, const std::string& encoding) {
  const std::vector<LineProblem> problems =
      PackStream(source, codec, encoding, [](std::string_view) {});
  // Only the first problem decides: a text that merely has faults in its lines still counts as
  // text.
  return problems.empty() || !problems.front().not_text;
}

bool IsScriptFile(const std::optional<std::string>& name, std::string_view bytes) {
  if (name) return IsScriptFileName(PathFromUtf8(*name));
  // Fewer than two bytes, even none, count as a text source.
  return bytes.size() >= 2 && bytes[1] == '\0';
}

std::string LineProblemText(const std::string& path, const LineProblem& problem) {
  if (problem.not_text) {
    return "lns: " + Format(Tr("{1} is not a script file or a text source"), path);
  }
  if (problem.line == 0) return path + ": error: " + problem.message.Now();
  return path + ":" + std::to_string(problem.line) + ": error: " + problem.message.Now();
}

}  // namespace lns
