# Prints what zsh's completion system offers for LINE with the completions in
# DIR on its fpath, the way a user gets it: an interactive zsh in a
# pseudo-terminal (zpty) with compinit, a key bound to complete-word, and each
# match that reaches compadd printed between << >>.
#   zsh zsh_complete.zsh DIR LINE
setopt extendedglob
zmodload zsh/zpty
zpty shell zsh -f -i
zpty -w shell "PROMPT=; fpath=(${(q)1} \$fpath); autoload -Uz compinit; compinit -u -D"
zpty -w shell 'compadd() { local -a m; builtin compadd -O m "$@"; print -rl -- "<<${^m}>>"; builtin compadd "$@"; }'
zpty -w shell 'complete-and-stop() { zle complete-word; zle send-break }; zle -N complete-and-stop; bindkey "^T" complete-and-stop'
zpty -w shell 'echo READY'
zpty -r shell line '*READY*'  # the echoed command
zpty -r shell line '*READY*'  # its output
zpty -w -n shell "$2"$'\C-t'
zpty -w shell 'echo DONE'
# Everything up to the output of echo DONE, which runs once the completion is
# over, however long it takes (at most 30 s).
out=
deadline=$((SECONDS + 30))
while (( SECONDS < deadline )) && [[ $out != *$'\nDONE'* ]]; do
  if zpty -r -t shell line 2>/dev/null; then
    out+=$line
  else
    sleep 0.05
  fi
done
# Each match is what stands between a << and the next >>.
matches=(${${(M)${(s:>>:)out}:#*<<*}##*<<})
print -r -- ${(j: :)${(u)${=matches}}}
