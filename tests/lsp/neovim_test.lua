-- Run by neovim_test.sh in a directory holding Game.txt: each check prints
-- "ok" or "FAIL", and any failure leaves Neovim with a nonzero status.
local failures = 0
local function check(what, ok, detail)
  io.stdout:write((ok and "ok   " or "FAIL ") .. what .. (ok and "" or (": " .. vim.inspect(detail))) .. "\n")
  if not ok then failures = failures + 1 end
end

local function main()
  local id = vim.lsp.start_client({ name = "lns", cmd = { os.getenv("LNS"), "lsp" } })
  check("the client starts lns lsp", id ~= nil, id)
  vim.cmd("edit Game.txt")
  vim.lsp.buf_attach_client(0, id)

  -- The diagnostics: the question's lost character (a warning from column 12)
  -- and the Go to target outside the program (an error).
  vim.wait(10000, function() return #vim.diagnostic.get(0) >= 2 end, 50)
  local found = {}
  for _, d in ipairs(vim.diagnostic.get(0)) do
    found[#found + 1] = { lnum = d.lnum, col = d.col, severity = d.severity, code = d.code }
end
table.sort(found, function(a, b) return a.lnum < b.lnum end)
check("diagnostics", vim.deep_equal(found, {
  { lnum = 1, col = 11, severity = vim.diagnostic.severity.WARN, code = "dialog-text" },
  { lnum = 5, col = 6, severity = vim.diagnostic.severity.ERROR, code = "go-to-target" },
}), found)

-- The hover on the question: the prompt as the box shows it.
local uri = vim.uri_from_bufnr(0)
local r = vim.lsp.buf_request_sync(0, "textDocument/hover",
  { textDocument = { uri = uri }, position = { line = 1, character = 4 } }, 5000)
local hover = r and r[id] and r[id].result and r[id].result.contents.value or ""
check("hover shows the prompt", hover:find("The box shows 'Go on' with the buttons Yes and No", 1, true) ~= nil, hover)

-- The definition jump from the Go to on line 4 to line 1, by Neovim's own handler.
vim.api.nvim_win_set_cursor(0, { 4, 3 })
vim.lsp.buf.definition()
vim.wait(5000, function() return vim.api.nvim_win_get_cursor(0)[1] == 1 end, 50)
check("definition jumps to line 1", vim.api.nvim_win_get_cursor(0)[1] == 1, vim.api.nvim_win_get_cursor(0))

-- The If block's lines lit together by Neovim's own handler: the If line and
-- its End If, not the Go to between them.
local lit = vim.api.nvim_create_namespace("vim_lsp_references")
vim.api.nvim_win_set_cursor(0, { 3, 0 })
vim.lsp.buf.document_highlight()
local marks = {}
vim.wait(5000, function()
  marks = vim.api.nvim_buf_get_extmarks(0, lit, 0, -1, {})
  return #marks > 0
end, 50)
local lit_lines = {}
for _, mark in ipairs(marks) do lit_lines[#lit_lines + 1] = mark[2] end
table.sort(lit_lines)
check("the If block lit", vim.deep_equal(lit_lines, { 2, 4 }), marks)
vim.lsp.buf.clear_references()

-- The references of line 1 in Neovim's quickfix list: the line itself and
-- the Go to that jumps there.
vim.api.nvim_win_set_cursor(0, { 1, 0 })
vim.fn.setqflist({})
vim.lsp.buf.references()
local references = {}
vim.wait(5000, function()
  references = vim.fn.getqflist()
  return #references > 0
end, 50)
local referring = {}
for _, item in ipairs(references) do referring[#referring + 1] = item.lnum end
check("the references of line 1", vim.deep_equal(referring, { 1, 4 }), references)
vim.cmd("cclose")

-- The code actions, applied by Neovim's own edit: the question's quick fix,
-- then the renumbering after a line is inserted above the Go to's target.
local function actions(line)
  local reply = vim.lsp.buf_request_sync(0, "textDocument/codeAction", {
    textDocument = { uri = uri },
    range = { start = { line = line, character = 0 }, ["end"] = { line = line, character = 0 } },
    context = { diagnostics = {} } }, 5000)
  return reply and reply[id] and reply[id].result or {}
end
-- The code actions of a line of the kind `kind` (asked for by `only`, when
-- given), once the server offers one: it has the latest change then.
local function offered(line, kind, only)
  local found = {}
  vim.wait(10000, function()
    local reply = vim.lsp.buf_request_sync(0, "textDocument/codeAction", {
      textDocument = { uri = uri },
      range = { start = { line = line, character = 0 }, ["end"] = { line = line, character = 0 } },
      context = { diagnostics = {}, only = only } }, 5000)
    found = {}
    for _, a in ipairs(reply and reply[id] and reply[id].result or {}) do
      if a.kind == kind then found[#found + 1] = a end
    end
    return #found > 0
  end, 50)
  return found
end
-- Applies the first action of `found` by Neovim's own edit.
local function apply(found)
  if #found == 0 then return false end
  vim.lsp.util.apply_workspace_edit(found[1].edit, "utf-16")
  return true
end
check("the question's quick fix", apply(offered(1, "quickfix")), actions(1))
check("the fixed question", vim.api.nvim_buf_get_lines(0, 1, 2, false)[1] == "A = MsgBox(Go on?, 4)",
  vim.api.nvim_buf_get_lines(0, 1, 2, false))
vim.api.nvim_buf_set_lines(0, 0, 0, false, { "Msgbox new" })
check("the renumbering", apply(offered(4, "refactor.rewrite")), actions(4))
check("the renumbered Go to", vim.api.nvim_buf_get_lines(0, 4, 5, false)[1] == "Go to 2",
  vim.api.nvim_buf_get_lines(0, 0, -1, false))

-- A Go to typed in Neovim after the text was opened follows its line too.
local last = vim.api.nvim_buf_line_count(0)
vim.api.nvim_buf_set_lines(0, last, last, false, { "Go to 3" })
vim.api.nvim_buf_set_lines(0, 0, 0, false, { "Msgbox newer" })
local renumbering = offered(last + 1, "refactor.rewrite")
check("the typed Go to renumbered", #renumbering == 1 and apply(renumbering), renumbering)
check("the typed Go to names its line again",
  vim.api.nvim_buf_get_lines(0, last + 1, last + 2, false)[1] == "Go to 4",
  vim.api.nvim_buf_get_lines(0, 0, -1, false))

-- Every fix at once, as an editor runs it on saving.
vim.api.nvim_buf_set_lines(0, 0, 0, false, { "A = Hello ", "go to 1" })
local fix_all = offered(0, "source.fixAll.lns", { "source.fixAll" })
check("one action fixes all", #fix_all == 1 and apply(fix_all), fix_all)
check("the fixed lines", vim.deep_equal(vim.api.nvim_buf_get_lines(0, 0, 2, false), { "A = Hello", "Go to 1" }),
  vim.api.nvim_buf_get_lines(0, 0, -1, false))

-- Completion as Neovim asks for it (without snippets): the statements where
-- a line starts, and the lines as a Go to's target.
local function completion(line, character)
  local reply = vim.lsp.buf_request_sync(0, "textDocument/completion", {
    textDocument = { uri = uri }, position = { line = line, character = character } }, 5000)
  local result = reply and reply[id] and reply[id].result or {}
  return result.items or result
end
vim.api.nvim_buf_set_lines(0, 0, 0, false, { "", "Go to " })
local statements, targets = {}, {}
vim.wait(10000, function()
  statements, targets = completion(0, 0), completion(1, 6)
  return #statements > 0 and #targets > 0
end, 50)
local question
for _, item in ipairs(statements) do
  if item.label == "A = MsgBox(Go on?, 4)" then question = item end
end
check("a question offered where a line starts, as it stands",
  question ~= nil and question.textEdit.newText == "A = MsgBox(Go on?, 4)", statements)
check("the lines offered as a Go to's target, by their numbers and texts",
  #targets >= 2 and targets[2].label == "2" and targets[2].labelDetails.description == "Go to ",
  targets)

-- A character that CP932 cannot hold, typed after one that it can: its own
-- diagnostic at its column (a byte column in Neovim, a UTF-16 one in the
-- protocol), and the quick fix that writes the character CP932 has.
vim.api.nvim_buf_set_lines(0, 0, 0, false, { "Msgbox あ〜" })
local unheld
vim.wait(10000, function()
  for _, d in ipairs(vim.diagnostic.get(0, { lnum = 0 })) do
    if d.code == "pack" then unheld = d end
  end
  return unheld ~= nil
end, 50)
check("the wave dash told at its column", unheld ~= nil and unheld.col == 10 and unheld.end_col == 13,
  unheld)
check("the wave dash's quick fix", apply(offered(0, "quickfix")), actions(0))
check("the full-width tilde written", vim.api.nvim_buf_get_lines(0, 0, 1, false)[1] == "Msgbox あ～",
  vim.api.nvim_buf_get_lines(0, 0, 1, false))

vim.lsp.stop_client(id)
vim.wait(3000, function() return vim.lsp.get_client_by_id(id) == nil end, 50)
end

-- A Lua error is a failure too, and must not leave Neovim waiting.
local ran, problem = pcall(main)
check("the checks ran to their end", ran, problem)
if failures > 0 then vim.cmd("cquit 1") else vim.cmd("qall!") end
