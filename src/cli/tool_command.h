// What the commands for script authors (check, pack, unpack, renumber)
// share: their encoding options, the code page they open, and how they
// report a refusal and the lines they cannot take.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "base/codec.h"
#include "tools/pack.h"

namespace lns {

/// A path as it may be shown on a terminal.
std::string ForTerminal(const std::string& path);

/// Adds --encoding, the code page of the script file, to `command`.
void AddEncodingOption(CLI::App& command, std::string& encoding);

/// Adds --from, the encoding of a text without a byte-order mark, to `command`.
void AddFromOption(CLI::App& command, std::string& from);

/// Opens the code page `encoding` and checks the text encoding `from`, then
/// runs `work` with the code page; a usage error when either is wrong.
int WithScriptCodec(const std::string& encoding, const std::string& from,
                    const std::function<int(Codec&)>& work);

/// "PATH:LINE: error: ..." on standard error for each problem.
void ReportLineProblems(const std::string& path, const std::vector<LineProblem>& problems);

/// Writes "lns: MESSAGE" to standard error; returns the exit status of a
/// refusal, 1.
int Refusal(const std::string& message);

/// True when standard output is a terminal (a console on Windows).
bool StdoutIsTerminal();

/// True when standard output is a terminal that is to get the colour
/// sequences compilers write: NO_COLOR is not set (to any text but the empty
/// one), and it is no "dumb" terminal (on Windows, a console that takes them
/// once asked to).
bool StdoutTakesColours();

/// Makes standard output a byte stream (no line-end translation) for records
/// and for text written as it is.
void BinaryStdout();

}  // namespace lns
