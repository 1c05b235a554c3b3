// Line editing on a terminal with libedit.
#include <histedit.h>

#include <langinfo.h>
#include <clocale>
#include <cstring>

#include "ui/tty/line_reader.h"

namespace lns {

namespace {

// libedit decodes keystrokes by LC_CTYPE; answers are UTF-8 whatever the
// environment says, so a locale that is not UTF-8 gives way to C.UTF-8 while
// the reader lives.
class Utf8Ctype {
 public:
  Utf8Ctype() {
    if (const char* now = std::setlocale(LC_CTYPE, nullptr)) saved_ = now;
    if (!std::setlocale(LC_CTYPE, "") || std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) {
      std::setlocale(LC_CTYPE, "C.UTF-8");
    }
  }
  ~Utf8Ctype() { std::setlocale(LC_CTYPE, saved_.c_str()); }
  Utf8Ctype(const Utf8Ctype&) = delete;
  Utf8Ctype& operator=(const Utf8Ctype&) = delete;

 private:
  std::string saved_ = "C";
};

class EditLineReader : public LineReader {
 public:
  EditLineReader(std::FILE* in, std::FILE* out)
      : out_(out), editor_(el_init("lns", in, out, stderr)), history_(history_init()) {
    HistEvent event;
    history(history_, &event, H_SETSIZE, 100);
    el_set(editor_, EL_EDITOR, "emacs");
    el_set(editor_, EL_SIGNAL, 1);  // the terminal is restored before a signal acts
    el_set(editor_, EL_HIST, history, history_);
    el_set(editor_, EL_CLIENTDATA, this);
    el_set(editor_, EL_PROMPT, &EditLineReader::Prompt);
  }
  ~EditLineReader() override {
    el_end(editor_);
    history_end(history_);
  }
  EditLineReader(const EditLineReader&) = delete;
  EditLineReader& operator=(const EditLineReader&) = delete;

  std::optional<std::string> ReadLine(const std::string& prompt) override {
    prompt_ = prompt;
    std::fflush(out_);
    int count = 0;
    const char* got = el_gets(editor_, &count);
    if (!got || count <= 0) {  // end of input, or a read that failed
      std::fputc('\n', out_);  // what follows starts on a line of its own
      std::fflush(out_);
      return std::nullopt;
    }
    std::string line(got, size_t(count));
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (!line.empty()) {
      HistEvent event;
      history(history_, &event, H_ENTER, line.c_str());
    }
    return line;
  }

 private:
  static char* Prompt(EditLine* editor) {
    void* self = nullptr;
    el_get(editor, EL_CLIENTDATA, &self);
    return static_cast<EditLineReader*>(self)->prompt_.data();
  }

  Utf8Ctype ctype_;  // first: libedit reads the locale when it starts
  std::FILE* out_;
  EditLine* editor_;
  History* history_;
  std::string prompt_;
};

}  // namespace

std::unique_ptr<LineReader> OpenEditLineReader(std::FILE* in, std::FILE* out) {
  return std::make_unique<EditLineReader>(in, out);
}

}  // namespace lns
