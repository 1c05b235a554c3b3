// Line editing on a terminal with libedit, which is loaded only when a run
// first reads an answer on a terminal: batch runs, pipes and the tools start
// without mapping it and the libraries it needs.
#include <dlfcn.h>
#include <histedit.h>

#include <langinfo.h>
#include <clocale>
#include <cstring>

#include "ui/tty/line_reader.h"

namespace lns {

namespace {

// The libedit functions the reader calls; nullptr when the library cannot be
// loaded, and the plain reader takes over.
struct EditLib {
  decltype(&::el_init) el_init;
  decltype(&::el_end) el_end;
  decltype(&::el_set) el_set;
  decltype(&::el_get) el_get;
  decltype(&::el_gets) el_gets;
  decltype(&::history_init) history_init;
  decltype(&::history_end) history_end;
  decltype(&::history) history;

  static const EditLib* Get() {
    static const EditLib* lib = Load();
    return lib;
  }

 private:
  static const EditLib* Load() {
    void* so = dlopen("libedit.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!so) so = dlopen("libedit.so", RTLD_NOW | RTLD_LOCAL);
    if (!so) return nullptr;
    static EditLib lib;
    const bool found = Bind(so, "el_init", lib.el_init) && Bind(so, "el_end", lib.el_end) &&
                       Bind(so, "el_set", lib.el_set) && Bind(so, "el_get", lib.el_get) &&
                       Bind(so, "el_gets", lib.el_gets) &&
                       Bind(so, "history_init", lib.history_init) &&
                       Bind(so, "history_end", lib.history_end) && Bind(so, "history", lib.history);
    return found ? &lib : nullptr;
  }

  template <typename F>
  static bool Bind(void* so, const char* name, F& f) {
    f = reinterpret_cast<F>(dlsym(so, name));
    return f != nullptr;
  }
};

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
  EditLineReader(const EditLib& lib, std::FILE* in, std::FILE* out)
      : lib_(lib),
        out_(out),
        editor_(lib.el_init("lns", in, out, stderr)),
        history_(lib.history_init()) {
    HistEvent event;
    lib_.history(history_, &event, H_SETSIZE, 100);
    lib_.el_set(editor_, EL_EDITOR, "emacs");
    lib_.el_set(editor_, EL_SIGNAL, 1);  // the terminal is restored before a signal acts
    lib_.el_set(editor_, EL_HIST, lib_.history, history_);
    lib_.el_set(editor_, EL_CLIENTDATA, this);
    lib_.el_set(editor_, EL_PROMPT, &EditLineReader::Prompt);
  }
  ~EditLineReader() override {
    lib_.el_end(editor_);
    lib_.history_end(history_);
  }
  EditLineReader(const EditLineReader&) = delete;
  EditLineReader& operator=(const EditLineReader&) = delete;

  std::optional<std::string> ReadLine(const std::string& prompt) override {
    prompt_ = prompt;
    std::fflush(out_);
    int count = 0;
    const char* got = lib_.el_gets(editor_, &count);
    if (!got || count <= 0) {  // end of input, or a read that failed
      std::fputc('\n', out_);  // what follows starts on a line of its own
      std::fflush(out_);
      return std::nullopt;
    }
    std::string line(got, size_t(count));
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (!line.empty()) {
      HistEvent event;
      lib_.history(history_, &event, H_ENTER, line.c_str());
    }
    return line;
  }

 private:
  static char* Prompt(EditLine* editor) {
    void* self = nullptr;
    EditLib::Get()->el_get(editor, EL_CLIENTDATA, &self);
    return static_cast<EditLineReader*>(self)->prompt_.data();
  }

  const EditLib& lib_;
  Utf8Ctype ctype_;  // before the editor: libedit reads the locale when it starts
  std::FILE* out_;
  EditLine* editor_;
  History* history_;
  std::string prompt_;
};

}  // namespace

std::unique_ptr<LineReader> OpenEditLineReader(std::FILE* in, std::FILE* out,
                                               const AnswerEncoding& encoding) {
  const EditLib* lib = EditLib::Get();
  if (!lib) return OpenPlainLineReader(in, out, encoding);
  return std::make_unique<EditLineReader>(*lib, in, out);
}

}  // namespace lns
