// Loading a script file for the tools.
#include "tools/script_load.h"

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
    if (!last_) last_.emplace();
    last_->assign(bytes);  // into the buffer of the records before
    fresh_ = true;
    return inner_.Decode(bytes);
  }
  bool Encode(TextView text, std::string& out, size_t& bad_index) override {
    return inner_.Encode(text, out, bad_index);
  }
  Encoded EncodeExact(TextView text, std::string& out, size_t& bad_index) override {
    return inner_.EncodeExact(text, out, bad_index);
  }
  bool Reads(std::string_view bytes) override { return inner_.Reads(bytes); }
  bool KeepsAscii() override { return inner_.KeepsAscii(); }
  /// The bytes of the record decoded since the last call, if one was.
  const std::optional<std::string>& TakeLast() {
    static const std::optional<std::string> kNone;
    return std::exchange(fresh_, false) ? last_ : kNone;
  }

 private:
  Codec& inner_;
  std::optional<std::string> last_;
  bool fresh_ = false;
};

using Reader = std::function<uint64_t(Codec&, const std::function<void(Text)>&)>;

// The lines that `read` hands over through the recording codec, until the
// end record or the failure that stops loading.
LoadEnd Stream(Codec& codec, const Reader& read, const ScriptLineSink& sink) {
  LoadEnd end;
  RecordingCodec recording(codec);
  int count = 0;
  try {
    end.end_offset = read(recording, [&](Text line) {
      ProgramList::CheckRoomFor(count++);  // the runner's own limit
      sink(line, recording.TakeLast());
    });
  } catch (const RunError& e) {
    end.failure = e;
  }
  return end;
}

}  // namespace

LoadEnd StreamScriptFile(const std::string& path, Codec& codec, const ScriptLineSink& sink) {
  return Stream(
      codec,
      [&](Codec& c, const std::function<void(Text)>& add) {
        return ReadScriptFile(PathFromUtf8(path), c, add);
      },
      sink);
}

LoadEnd StreamScriptBytes(std::string_view bytes, Codec& codec, const ScriptLineSink& sink) {
  return Stream(
      codec,
      [&](Codec& c, const std::function<void(Text)>& add) {
        return ReadScriptBytes(bytes, c, add);
      },
      sink);
}

LoadEnd StreamScriptSource(const std::function<size_t(char* out, size_t n)>& source, Codec& codec,
                           const ScriptLineSink& sink) {
  return Stream(
      codec,
      [&](Codec& c, const std::function<void(Text)>& add) {
        return ReadScriptStream(source, c, add);
      },
      sink);
}

LoadedScript LoadScriptBytes(std::string_view bytes, Codec& codec) {
  LoadedScript script;
  script.failure =
      StreamScriptBytes(bytes, codec,
                        [&](const Text& line, const std::optional<std::string>& record_bytes) {
                          script.lines.push_back(line);
                          script.record_bytes.push_back(record_bytes);
                        })
          .failure;
  script.file_size = bytes.size();
  return script;
}

std::string LoadFailureText(const RunError& failure) {
  return std::string(TokenOf(failure.failure())) + ": " + std::string(NameOf(failure.failure())) +
         failure.detail();
}

}  // namespace lns
