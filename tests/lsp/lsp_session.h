// The client side of a language server session with the real `lns lsp`:
// the messages a client sends, written as one input, and the server's
// messages read back from its standard output, which must hold framed
// messages and nothing else.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/subprocess.h"

namespace lns::testing {

using nlohmann::json;

class LspSession {
 public:
  /// A request with an id, a notification without.
  LspSession& Request(int id, const std::string& method, json params = json::object()) {
    return Raw(
        Framed(json{{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}}));
  }
  LspSession& Notify(const std::string& method, json params = json::object()) {
    return Raw(Framed(json{{"jsonrpc", "2.0"}, {"method", method}, {"params", params}}));
  }
  /// Bytes sent as they are.
  LspSession& Raw(const std::string& bytes) {
    input_ += bytes;
    return *this;
  }
  /// initialize and initialized.
  LspSession& Start() {
    return Request(0, "initialize", {{"processId", nullptr}, {"capabilities", json::object()}})
        .Notify("initialized");
  }
  /// shutdown (with id 9999) and exit.
  LspSession& Stop() { return Request(9999, "shutdown").Notify("exit"); }

  static std::string Framed(const json& message) {
    const std::string body = message.dump();
    return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  }

  /// Runs `lns lsp` in `dir` on everything sent; the server's messages in order.
  void Run(const std::string& dir) {
    WriteFile(dir + "/lsp-input", input_);
    std::vector<std::string> argv = LnsCommand();
    argv.push_back("lsp");
    result_ = RunProcess(argv, dir, dir + "/lsp-input", 30);
    messages_.clear();
    const std::string& out = result_.out;
    for (size_t at = 0; at < out.size();) {
      const std::string head = "Content-Length: ";
      const size_t end = out.find("\r\n\r\n", at);
      ASSERT_TRUE(out.compare(at, head.size(), head) == 0 && end != std::string::npos)
          << "not a message header at byte " << at << ": " << out.substr(at, 60);
      const size_t length = std::stoul(out.substr(at + head.size(), end - at - head.size()));
      ASSERT_LE(end + 4 + length, out.size()) << "a message cut short";
      messages_.push_back(json::parse(out.substr(end + 4, length)));
      at = end + 4 + length;
    }
  }

  const std::string& input() const { return input_; }
  int status() const { return result_.status; }
  const std::string& err() const { return result_.err; }
  const std::vector<json>& messages() const { return messages_; }

  /// The reply to the request `id` (null when there is none; two fail the test).
  json Reply(const json& id) const {
    json found;
    for (const json& m : messages_) {
      if (!m.contains("method") && m.contains("id") && m["id"] == id) {
        EXPECT_TRUE(found.is_null()) << "two replies to " << id;
        found = m;
      }
    }
    return found;
  }
  json Result(const json& id) const { return Reply(id).value("result", json()); }

  /// The params of every notification of `method`, in order.
  std::vector<json> Notifications(const std::string& method) const {
    std::vector<json> found;
    for (const json& m : messages_) {
      if (m.value("method", "") == method) found.push_back(m["params"]);
    }
    return found;
  }

 private:
  std::string input_;
  ProcessResult result_;
  std::vector<json> messages_;
};

}  // namespace lns::testing
