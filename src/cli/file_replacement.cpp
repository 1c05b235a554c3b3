// Replacing a file whole: what does not depend on the platform.
#include "cli/file_replacement.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <string_view>

#include "base/messages.h"
#include "base/path_text.h"
#include "cli/temporary_file_names.h"

namespace lns {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTemporaryEnd = ".lns-tmp";
constexpr size_t kRandomChars = 8;
constexpr std::string_view kRandomAlphabet =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr size_t kLongestName = 255;  // bytes, on every file system lns writes to

}  // namespace

WrittenFile WrittenFileOf(fs::path out) {
  std::error_code ec;
  // The limit of 40 ends a cycle of links. A link whose target is missing is still followed, so
  // the result names the file that the link stands for.
  for (int hops = 0; hops < 40 && fs::is_symlink(out, ec); ++hops) {
    const fs::path to = fs::read_symlink(out, ec);
    if (ec) break;
    // A relative link counts from the folder that holds it, not from the working directory.
    out = to.is_absolute() ? to : out.parent_path() / to;
  }
  return {out, out.has_parent_path() ? out.parent_path() : fs::path("."), Utf8Of(out.filename())};
}

std::string TemporaryNamePrefix(const std::string& target_name) {
  // 255 - 2 dots - 8 random characters - 8 for the ending leaves 237 bytes of the target's name.
  const size_t room = kLongestName - 2 - kRandomChars - kTemporaryEnd.size();
  size_t keep = std::min(target_name.size(), room);
  // Not inside a UTF-8 sequence.
  while (keep > 0 && keep < target_name.size() && (uint8_t(target_name[keep]) & 0xC0) == 0x80) {
    // If byte 237 of a longer name continues a character, the cut moves back to that character's
    // start, dropping it whole.
    --keep;
  }
  return "." + target_name.substr(0, keep) + ".";
}

std::string RandomTemporaryName(const std::string& prefix) {
  // Seeded once per process, so successive calls draw on from one sequence.
  static std::mt19937_64 generator = [] {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device()};
    return std::mt19937_64(seed);
  }();
  std::uniform_int_distribution<size_t> pick(0, kRandomAlphabet.size() - 1);
  std::string name = prefix;
  for (size_t i = 0; i < kRandomChars; ++i) name += kRandomAlphabet[pick(generator)];
  return name + std::string(kTemporaryEnd);
}

bool IsTemporaryName(const std::string& name, const std::string& prefix) {
  // The exact length keeps other targets' files out: ".a.b.XXXXXXXX.lns-tmp" starts with the
  // prefix ".a." but is two bytes too long.
  if (name.size() != prefix.size() + kRandomChars + kTemporaryEnd.size()) return false;
  if (!name.starts_with(prefix) || !name.ends_with(kTemporaryEnd)) return false;
  const std::string_view random = std::string_view(name).substr(prefix.size(), kRandomChars);
  return random.find_first_not_of(kRandomAlphabet) == std::string_view::npos;
}

// Returns false in every case, so that a caller can report and fail in one return statement.
bool FileReplacement::Failed(const std::string& reason, std::string& why) const {
  why = Format(Tr("cannot write {1}: {2}"), Utf8Of(out_), reason);
  return false;
}

bool WriteWhole(const fs::path& out, std::string_view bytes, std::string& why) {
  FileReplacement replacement(out);
  // The first step that fails stops the chain, so Commit never runs after an incomplete Write.
  return replacement.Open(why) && replacement.Write(bytes, why) && replacement.Commit(why);
}

}  // namespace lns
