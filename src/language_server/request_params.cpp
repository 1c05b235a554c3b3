// The params of a message, read member by member.
#include "language_server/request_params.h"

#include <cstdint>

namespace lns {

using nlohmann::json;

namespace {

// Reads JSON params into typed values or throws BadParams. FindMember walks the path and answers
// nullptr where it breaks off; Member turns that into an exception, and the text, integer,
// position and range readers build on Member, so an error names the full path. Joined extends that
// path from a range to its positions and their numbers.
std::string Joined(std::string_view path, std::string_view name) {
  return path.empty() ? std::string(name) : std::string(path) + "." + std::string(name);
}

}  // namespace

const json* FindMember(const json& object, std::string_view path) {
  const json* at = &object;
  while (!path.empty()) {
    const size_t dot = path.find('.');
    const std::string name(path.substr(0, dot));
    if (at->is_array()) {
      // A list's member by its index.
      size_t index = 0;
      for (const char c : name) {
        // The size test comes before the next digit is added, so a long index cannot overflow: in
        // a list of 3, "99999" ends at its second digit, with index 9.
        if (c < '0' || c > '9' || index > at->size()) return nullptr;
        index = index * 10 + size_t(c - '0');
      }
      // An empty name skips the loop with index still 0 and would otherwise pick the first
      // element.
      if (name.empty() || index >= at->size() || (*at)[index].is_null()) return nullptr;
      at = &(*at)[index];
    } else {
      if (!at->is_object()) return nullptr;
      const auto found = at->find(name);
      if (found == at->end() || found->is_null()) return nullptr;
      at = &*found;
    }
    path = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
  }
  return at;
}

const json& Member(const json& object, std::string_view path) {
  const json* found = FindMember(object, path);
  if (!found) throw BadParams(std::string(path) + " is missing");
  return *found;
}

std::string TextMember(const json& object, std::string_view path) {
  const json& member = Member(object, path);
  if (!member.is_string()) throw BadParams(std::string(path) + " is no string: " + member.dump());
  return member.get<std::string>();
}

int IntegerOf(const json& number, std::string_view path) {
  if (number.is_number_unsigned() && number.get<uint64_t>() <= uint64_t(INT32_MAX)) {
    return int(number.get<uint64_t>());
  }
  // is_number_integer holds for unsigned values too; without excluding them, one too large for the
  // test above could wrap into range here. A float such as 3.0 is refused.
  if (number.is_number_integer() && !number.is_number_unsigned() &&
      number.get<int64_t>() >= INT32_MIN && number.get<int64_t>() <= INT32_MAX) {
    return int(number.get<int64_t>());
  }
  throw BadParams(std::string(path) + " is no whole number that fits 32 bits: " + number.dump());
}

int IntegerMember(const json& object, std::string_view path) {
  return IntegerOf(Member(object, path), path);
}

Position PositionMember(const json& object, std::string_view path) {
  // An empty path means the object itself is the position; if it is no object, the lookup below
  // reports "line is missing".
  if (!path.empty() && !Member(object, path).is_object()) {
    throw BadParams(std::string(path) + " is no position: " + Member(object, path).dump());
  }
  return {IntegerMember(object, Joined(path, "line")),
          IntegerMember(object, Joined(path, "character"))};
}

Range RangeMember(const json& object, std::string_view path) {
  if (!Member(object, path).is_object()) {
    throw BadParams(std::string(path) + " is no range: " + Member(object, path).dump());
  }
  return {PositionMember(object, Joined(path, "start")),
          PositionMember(object, Joined(path, "end"))};
}

Position PositionOf(const json& position) {
  return PositionMember(position, "");
}

}  // namespace lns
