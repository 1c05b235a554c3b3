# bash completion for lns.
#
# The commands and each command's options are read from `lns help` and
# `lns help COMMAND` when a word is completed, so a command or an option that
# lns gains is completed without a change here. What help cannot say is kept
# in the lists below: the values that options of each placeholder take.
# Help is asked for in the C locale: its headings are read, in English
# whatever language the user reads.

# The encodings of `lns help encodings`, by the names lns writes (each has
# aliases there, and iconv knows more): the code pages and UTF-8 for
# --encoding; UTF-16 as well for --from and --answers-encoding.
_lns_code_pages="CP932 CP1252 CP1250 CP1251 CP1253 CP1254 CP1256 CP1257 CP874 UTF-8"
_lns_text_encodings="$_lns_code_pages UTF-16 UTF-16LE UTF-16BE"

# The commands that `lns help` lists under "Subcommands:".
_lns_commands() {
  LC_ALL=C "$1" help 2>/dev/null | awk '/^Subcommands:/ { on = 1; next } /^$/ { on = 0 } on { print $1 }'
}

# The options of a command, one a line as help writes them: "--ui auto|gui|tty|batch",
# "--seed N", "-o FILE", "--trace" (short and long spellings on lines of their own).
_lns_options() {
  LC_ALL=C "$1" help "$2" 2>/dev/null |
    awk '/^Options:/ { on = 1; next } /^$/ { on = 0 }
         on && /^  -/ { usage = substr($0, 3); sub(/  .*/, "", usage)  # before the description
                        split(usage, word, " "); n = split(word[1], names, ",")
                        for (i = 1; i <= n; i++) print names[i], word[2] }'
}

# Whether COMMAND takes files: its help has positionals.
_lns_takes_files() {
  LC_ALL=C "$1" help "$2" 2>/dev/null | grep -q '^Positionals:'
}

# Completes the value of OPTION, whose placeholder in help is PLACEHOLDER.
_lns_values() {
  local option=$1 placeholder=$2 cur=$3
  case $option:$placeholder in
    --encoding:*) COMPREPLY=($(compgen -W "$_lns_code_pages" -- "$cur")) ;;
    --from:* | --answers-encoding:*) COMPREPLY=($(compgen -W "$_lns_text_encodings" -- "$cur")) ;;
    *:*'|'*) COMPREPLY=($(compgen -W "${placeholder//|/ }" -- "$cur")) ;;
    *:FILE | *:OUT | *:OLD) _lns_files any "$cur" ;;
    *) COMPREPLY=() ;;
  esac
}

# Files and directories: KIND scripts offers script files (*.LNS in any letter
# case) and text sources (*.txt), lns script files alone, any every file.
_lns_files() {
  local kind=$1 cur=$2 f
  COMPREPLY=()
  while IFS= read -r f; do
    if [[ -d $f || $kind == any || ${f,,} == *.lns || ($kind == scripts && ${f,,} == *.txt) ]]; then
      COMPREPLY+=("$f")
    fi
  done < <(compgen -f -- "$cur")
  compopt -o filenames 2>/dev/null
}

_lns() {
  local program=${COMP_WORDS[0]} cur=${COMP_WORDS[COMP_CWORD]} command="" i word
  # The command is the first word that is not an option ("run" when it names a file).
  for ((i = 1; i < COMP_CWORD; i++)); do
    word=${COMP_WORDS[i]}
    [[ $word == -* || $word == = ]] && continue
    [[ ${COMP_WORDS[i - 1]} == = ]] && continue
    command=$word
    break
  done
  if [[ -n $command ]] && ! _lns_commands "$program" | grep -qx -- "$command"; then
    command=run
  fi

  # An option's value: "--ui=b" comes as the words "--ui" "=" "b", "--ui b" as two.
  local option="" value_cur=$cur
  if [[ $cur == = ]]; then
    option=${COMP_WORDS[COMP_CWORD - 1]} value_cur=""
  elif ((COMP_CWORD >= 2)) && [[ ${COMP_WORDS[COMP_CWORD - 1]} == = ]]; then
    option=${COMP_WORDS[COMP_CWORD - 2]}
  elif ((COMP_CWORD >= 1)) && [[ ${COMP_WORDS[COMP_CWORD - 1]} == -* ]]; then
    option=${COMP_WORDS[COMP_CWORD - 1]}
  fi
  if [[ -n $option ]]; then
    local name placeholder
    while read -r name placeholder; do
      if [[ $name == "$option" && -n $placeholder ]]; then
        _lns_values "$option" "$placeholder" "$value_cur"
        return
      fi
    done < <(_lns_options "$program" "${command:-run}")
  fi

  if [[ $cur == -* ]]; then
    local options=() name placeholder
    while read -r name placeholder; do
      [[ -n $placeholder && $name == --* ]] && name+="="
      options+=("$name")
    done < <(_lns_options "$program" "${command:-run}")
    COMPREPLY=($(compgen -W "${options[*]}" -- "$cur"))
    [[ ${COMPREPLY[0]-} == *= ]] && compopt -o nospace 2>/dev/null
    return
  fi
  case $command in
    "") COMPREPLY=($(compgen -W "$(_lns_commands "$program")" -- "$cur"))
        local commands=("${COMPREPLY[@]}")
        _lns_files scripts "$cur"
        COMPREPLY=("${commands[@]}" "${COMPREPLY[@]}") ;;
    help) COMPREPLY=($(compgen -W "$(_lns_commands "$program")" -- "$cur")) ;;
    pack) _lns_files any "$cur" ;;
    unpack) _lns_files lns "$cur" ;;
    *) if _lns_takes_files "$program" "$command"; then _lns_files scripts "$cur"; fi ;;
  esac
}
complete -F _lns lns
