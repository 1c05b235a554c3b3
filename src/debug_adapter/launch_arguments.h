// The arguments of the adapter's requests, read member by member: a member
// that is not given or is null counts as not given, and a member of the
// wrong kind is refused with its name. The launch request's arguments, read
// and checked into the settings of the run it asks for.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "debug_adapter/debug_adapter.h"

namespace lns {

namespace dap {

/// The member `name` of `args`; nullptr when it is not given or null.
const nlohmann::ordered_json* Member(const nlohmann::ordered_json& args, const char* name);

/// The text of the member `name`, or `otherwise` when it is not given.
std::string StringMember(const nlohmann::ordered_json& args, const char* name,
                         std::string otherwise = {});

/// The whole number of the member `name` (a number, or a text of digits);
/// nothing when it is not given. Anything else is refused (DebugRequestError).
std::optional<uint64_t> WholeNumberMember(const nlohmann::ordered_json& args, const char* name);

/// The settings the launch arguments `args` ask for, checked: a program is
/// named, "ui" is one the adapter shows dialogs in, "answers" and "ui" are
/// not both given, and "ui": "tty" only for a client that runs terminals
/// (`client_runs_terminals`). A refusal raises DebugRequestError.
LaunchSettings ReadLaunchSettings(const nlohmann::ordered_json& args, bool client_runs_terminals);

}  // namespace dap

}  // namespace lns
