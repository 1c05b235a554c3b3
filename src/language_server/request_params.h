// Reading the params of a message: each member looked up by its path, and a
// member that is missing or of the wrong kind refused with an error that
// names it ("textDocument.uri is missing").
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "language_server/document.h"

namespace lns {

/// What a message's params hold that the server cannot take; its text names
/// the member.
struct BadParams : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// The member at a dotted path ("textDocument.uri", "contentChanges.0.text":
/// a list's member by its index) of an object; nullptr when it or one on the
/// way is missing or null.
const nlohmann::json* FindMember(const nlohmann::json& object, std::string_view path);

/// The member at a dotted path; BadParams naming it when it is missing.
const nlohmann::json& Member(const nlohmann::json& object, std::string_view path);

/// The text of the member at `path`; BadParams when it is missing or no text.
std::string TextMember(const nlohmann::json& object, std::string_view path);

/// A whole number that fits 32 bits; BadParams naming `path` for anything else.
int IntegerOf(const nlohmann::json& number, std::string_view path = "a number");

/// The whole number at `path`, as IntegerOf reads it.
int IntegerMember(const nlohmann::json& object, std::string_view path);

/// The position at `path`: an object of the whole numbers line and character.
Position PositionMember(const nlohmann::json& object, std::string_view path);

/// The range at `path`: an object of the positions start and end.
Range RangeMember(const nlohmann::json& object, std::string_view path);

/// PositionMember of a position itself, for the callers that hold one.
Position PositionOf(const nlohmann::json& position);

}  // namespace lns
