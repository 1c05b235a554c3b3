// Writing JSON text as it is made.
#include "language_server/json_writer.h"

#include <charconv>

namespace lns {

std::string Dumped(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void JsonWriter::Separate() {
  if (after_value_) out_ += ',';
}

JsonWriter& JsonWriter::Open(char bracket) {
  Separate();
  out_ += bracket;
  after_value_ = false;
  return *this;
}

JsonWriter& JsonWriter::Close(char bracket) {
  out_ += bracket;
  after_value_ = true;
  return *this;
}

JsonWriter& JsonWriter::Key(std::string_view key) {
  String(key);
  out_ += ':';
  after_value_ = false;
  return *this;
}

namespace {

// Whether JSON writes the text as it is between its quotes: no quotation
// mark, backslash or control character in it.
bool WrittenAsItIs(std::string_view utf8) {
  for (const char c : utf8) {
    if (c == '"' || c == '\\' || (static_cast<unsigned char>(c) < 0x20)) return false;
  }
  return true;
}

}  // namespace

JsonWriter& JsonWriter::Number(int64_t n) {
  Separate();
  char digits[24];
  out_.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
  after_value_ = true;
  return *this;
}

JsonWriter& JsonWriter::String(std::string_view utf8) {
  // Only valid UTF-8 is given (texts made from characters), so a text that
  // needs no escape is its own JSON.
  if (!WrittenAsItIs(utf8)) return Value(nlohmann::json(utf8));
  Separate();
  out_ += '"';
  out_ += utf8;
  out_ += '"';
  after_value_ = true;
  return *this;
}

JsonWriter& JsonWriter::Value(const nlohmann::json& value) {
  Separate();
  out_ += Dumped(value);
  after_value_ = true;
  return *this;
}

JsonWriter& JsonWriter::Position(int line, int character) {
  return OpenObject().Key("line").Number(line).Key("character").Number(character).CloseObject();
}

JsonWriter& JsonWriter::Range(int first_line, int first_character, int last_line,
                              int last_character) {
  OpenObject().Key("start").Position(first_line, first_character);
  return Key("end").Position(last_line, last_character).CloseObject();
}

}  // namespace lns
