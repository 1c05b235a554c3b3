" The texts of LNS scripts: *.lns.txt (the .LNS script files themselves are
" binary; lns unpack prints their text). Set over the file type text, which
" Vim gives every *.txt before it reads this.
autocmd BufRead,BufNewFile *.lns.txt set filetype=lns
