" Run by vim_syntax_test.sh in Vim and in Neovim, with editors/vim on the
" runtime path: each assertion of the grammar's table of lines
" (editors/tests/statements.test.lns) must hold for the syntax item that the
" Vim syntax file gives each character, and a *.lns.txt file must get the lns
" file type. Writes its report to $REPORT, and leaves with :cquit on a failure.
let s:scopes = {
      \ 'Tag': ['keyword.control.tag.lns'],
      \ 'Target': ['variable.other.target.lns'],
      \ 'Read': ['variable.other.read.lns'],
      \ 'Text': ['string.unquoted.operand.lns'],
      \ 'Number': ['constant.numeric.operand.lns'],
      \ 'Operator': ['keyword.operator.arithmetic.lns'],
      \ 'Unread': ['comment.unread.lns'],
      \ 'Invalid': ['invalid.illegal.lns'],
      \ 'Block': ['keyword.control.block.lns'],
      \ 'Loop': ['keyword.control.loop.lns'],
      \ 'TagRead': ['keyword.control.tag.lns', 'variable.other.read.lns'],
      \ }

" The grammar's scopes of the character at (lnum, index from 0).
function! s:ScopesAt(lnum, index) abort
  let col = byteidx(getline(a:lnum), a:index) + 1
  let name = synIDattr(synID(a:lnum, col, 0), 'name')
  return get(s:scopes, substitute(name, '^lns\d\+', '', ''), [])
endfunction

let s:report = []
let s:failures = 0

function! s:Check(what, ok, detail) abort
  call add(s:report, (a:ok ? 'ok   ' : 'FAIL ') . a:what . (a:ok ? '' : ': ' . a:detail))
  if !a:ok
    let s:failures += 1
  endif
endfunction

filetype on
syntax on
execute 'edit ' . fnameescape($TABLE)
setfiletype lns
let s:source = 0
let s:assertions = 0
for s:lnum in range(2, line('$'))
  let s:text = getline(s:lnum)
  if s:text !~# '^//'
    let s:source = s:lnum
    continue
  endif
  " '// <~~--- scope ...' from the line's start, or '//    ^^^ scope ...'
  let s:m = matchlist(s:text, '^//\s*<\(\~*\)\(-\+\)\s\+\(.*\)$')
  if !empty(s:m)
    let [s:first, s:count] = [len(s:m[1]), len(s:m[2])]
  else
    let s:m = matchlist(s:text, '^\(//[^^]*\)\(\^\+\)\s\+\(.*\)$')
    if empty(s:m) || s:source == 0
      continue
    endif
    let [s:first, s:count] = [strchars(s:m[1]), len(s:m[2])]
  endif
  let s:assertions += 1
  for s:index in range(s:first, s:first + s:count - 1)
    let s:got = s:ScopesAt(s:source, s:index)
    for s:scope in split(s:m[3])
      if index(s:got, s:scope) < 0
        call s:Check(printf('line %d %s, character %d: %s', s:source,
              \ string(getline(s:source)), s:index + 1, s:scope), 0, string(s:got))
      endif
    endfor
  endfor
endfor
call s:Check(printf('%d assertions of the table checked', s:assertions), s:assertions > 40,
      \ 'too few assertions were found')

" A script's text gets the file type and its syntax.
execute 'edit ' . fnameescape($WORK . '/Game.lns.txt')
call s:Check('*.lns.txt is of the file type lns', &filetype ==# 'lns', &filetype)
call s:Check('with the lns syntax', get(b:, 'current_syntax', '') ==# 'lns',
      \ get(b:, 'current_syntax', ''))

call writefile(s:report, $REPORT)
if s:failures > 0
  cquit
endif
qall!
