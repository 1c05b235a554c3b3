// Loading a script file for the tools.
#include "tools/script_load.h"

#include <filesystem>
#include <functional>
#include <utility>

#include "base/path_text.h"
#include "lang/program_list.h"
#include "lang/script_file.h"

namespace lns {

namespace {

// Passes decoding on and keeps the bytes of the last record it decoded, so
// that the loader can tell which lines came from text records.
class RecordingCodec : public Codec {
 public:
  explicit RecordingCodec(Codec& inner) : inner_(inner) {}
  Text Decode(std::string_view bytes) override {
    last_ = std::string(bytes);
    return inner_.Decode(bytes);
  }
  bool Encode(TextView text, std::string& out, size_t& bad_index) override {
    return inner_.Encode(text, out, bad_index);
  }
  std::optional<std::string> TakeLast() { return std::exchange(last_, std::nullopt); }

 private:
  Codec& inner_;
  std::optional<std::string> last_;
};

// The lines that `read` hands over through the recording codec, until the
// end record or the failure that stops loading.
LoadedScript Load(Codec& codec,
                  const std::function<void(Codec&, const std::function<void(Text)>&)>& read) {
  LoadedScript script;
  RecordingCodec recording(codec);
  try {
    read(recording, [&](Text line) {
      ProgramList::CheckRoomFor(int(script.lines.size()));  // the runner's own limit
      script.lines.push_back(std::move(line));
      script.record_bytes.push_back(recording.TakeLast());
    });
  } catch (const RunError& e) {
    script.failure = e;
  }
  return script;
}

}  // namespace

LoadedScript LoadScriptFile(const std::string& path, Codec& codec) {
  LoadedScript script = Load(codec, [&](Codec& c, const std::function<void(Text)>& add) {
    ReadScriptFile(PathFromUtf8(path), c, add);
  });
  std::error_code ec;
  script.file_size = std::filesystem::file_size(PathFromUtf8(path), ec);
  return script;
}

LoadedScript LoadScriptBytes(std::string_view bytes, Codec& codec) {
  LoadedScript script = Load(codec, [&](Codec& c, const std::function<void(Text)>& add) {
    ReadScriptBytes(bytes, c, add);
  });
  script.file_size = bytes.size();
  return script;
}

std::string LoadFailureText(const RunError& failure) {
  return std::string(TokenOf(failure.failure())) + ": " + std::string(NameOf(failure.failure())) +
         failure.detail();
}

}  // namespace lns
