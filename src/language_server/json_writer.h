// JSON text written as it is made, for the answers too long to be built as a
// tree of nlohmann::json first (thousands of symbols, ranges, tokens): each
// object and list opened and closed in order, the commas put in between, and
// every string written by nlohmann::json itself.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace lns {

/// An answer already written as JSON text.
struct JsonText {
  std::string text;
};

class JsonWriter {
 public:
  JsonWriter& OpenObject() { return Open('{'); }
  JsonWriter& CloseObject() { return Close('}'); }
  JsonWriter& OpenList() { return Open('['); }
  JsonWriter& CloseList() { return Close(']'); }

  /// The key of the next member of an object.
  JsonWriter& Key(std::string_view key);

  JsonWriter& Number(int64_t n);
  /// A text, which must be valid UTF-8.
  JsonWriter& String(std::string_view utf8);
  /// Any value, written by nlohmann::json.
  JsonWriter& Value(const nlohmann::json& value);

  /// `{"line": L, "character": C}`.
  JsonWriter& Position(int line, int character);
  /// `{"start": ..., "end": ...}`, from one position to another.
  JsonWriter& Range(int first_line, int first_character, int last_line, int last_character);

  /// The text written, for a whole value.
  JsonText Take() { return {std::move(out_)}; }

 private:
  JsonWriter& Open(char bracket);
  JsonWriter& Close(char bracket);
  // A comma before a value or a key that follows another.
  void Separate();

  std::string out_;
  bool after_value_ = false;
};

/// `value` as JSON text, as the server writes every message.
std::string Dumped(const nlohmann::json& value);

}  // namespace lns
