# fish completion for lns.
#
# The commands and each command's options are read from `lns help` and
# `lns help COMMAND` when a word is completed, so a command or an option that
# lns gains is completed without a change here. The values that options of each
# placeholder take are in __lns_values.
# Help is asked for in the C locale: its headings are read, in English
# whatever language the user reads.

# The commands that `lns help` lists under "Subcommands:", as NAME<TAB>DESCRIPTION.
function __lns_commands
    env LC_ALL=C lns help 2>/dev/null | string join \n | awk '/^Subcommands:/ { on = 1; next } /^$/ { on = 0 }
        on { name = $1; sub(/^  [^ ]+ +/, ""); print name "\t" $0 }'
end

# The command being completed: the first word after lns that is one of its
# commands, else run (lns FILE runs FILE).
function __lns_command
    set -l words (commandline -opc)
    set -l commands (__lns_commands | string replace -r '\t.*' '')
    for word in $words[2..-1]
        if contains -- $word $commands
            echo $word
            return
        end
        string match -q -- '-*' $word; or break
    end
    echo run
end

# Whether the command being completed takes files (help takes a command):
# its help has positionals.
function __lns_takes_files
    set -l command (__lns_command)
    test "$command" != help; and env LC_ALL=C lns help $command 2>/dev/null | string match -q 'Positionals:'
end

# The options of the command being completed, as NAME<TAB>PLACEHOLDER<TAB>DESCRIPTION.
function __lns_options
    env LC_ALL=C lns help (__lns_command) 2>/dev/null | string join \n | awk '/^Options:/ { on = 1; next } /^$/ { on = 0 }
        on && /^  -/ { usage = substr($0, 3); sub(/  .*/, "", usage); desc = $0
                       sub(/^  [^ ]+( [^ ]+)? +/, "", desc); split(usage, word, " ")
                       n = split(word[1], names, ",")
                       for (i = 1; i <= n; i++) print names[i] "\t" word[2] "\t" desc }'
end

# The options the current word can become: --seed=, --trace, -o.
function __lns_option_words
    for option in (__lns_options)
        set -l field (string split \t -- $option)
        if test -n "$field[2]"; and string match -q -- '--*' $field[1]
            printf '%s=\t%s\n' $field[1] $field[3]
        else
            printf '%s\t%s\n' $field[1] $field[3]
        end
    end
end

# The values of OPTION (given as --ui or --ui=): encodings, a placeholder's
# alternatives (auto|gui|tty|batch) or files.
function __lns_values -a option prefix
    set -l name (string replace -r '=$' '' -- $option)
    for line in (__lns_options)
        set -l field (string split \t -- $line)
        test "$field[1]" = "$name"; or continue
        switch "$name:$field[2]"
            # The encodings of lns help encodings: code pages and UTF-8, and UTF-16 for texts and answers.
            case '--encoding:*'
                printf "$prefix%s\n" CP932 CP1252 CP1250 CP1251 CP1253 CP1254 CP1256 CP1257 CP874 UTF-8
            case '--from:*' '--answers-encoding:*'
                printf "$prefix%s\n" CP932 CP1252 CP1250 CP1251 CP1253 CP1254 CP1256 CP1257 CP874 UTF-8 UTF-16 UTF-16LE UTF-16BE
            case '*|*'
                printf "$prefix%s\n" (string split '|' -- $field[2])
            case '*:FILE' '*:OUT' '*:OLD'
                __fish_complete_path (string replace -- "$prefix" '' (commandline -ct))
        end
        return
    end
end

# Words of the command line being completed: the value of an option.
function __lns_completing_value
    set -l current (commandline -ct)
    set -l previous (commandline -opc)[-1]
    if string match -qr -- '^--[^=]+=' $current
        __lns_values (string replace -r '=.*' '' -- $current) (string replace -r '=.*' '=' -- $current)
    else if string match -q -- '-*' $previous; and not string match -q -- '*=*' $previous
        __lns_values $previous ''
    end
end

# The files the command takes, and directories: script files (*.LNS in any letter
# case) and text sources (*.txt); any file for pack, script files alone for unpack.
function __lns_scripts
    set -l pattern '\.(lns|txt)$'
    switch (__lns_command)
        case pack
            set pattern ''
        case unpack
            set pattern '\.lns$'
    end
    for path in (__fish_complete_path (commandline -ct))
        set -l name (string split \t -- $path)[1]
        if test -d $name; or string match -qi -r -- $pattern $name
            echo $path
        end
    end
end

complete -c lns -f
complete -c lns -n 'test (count (commandline -opc)) -eq 1' -a '(__lns_commands)'
complete -c lns -n 'not string match -q -- "-*" (commandline -ct); and test -z "$(__lns_completing_value)"; and __lns_takes_files' -a '(__lns_scripts)'
complete -c lns -n 'contains -- help (commandline -opc)' -a '(__lns_commands)'
complete -c lns -n 'string match -q -- "-*" (commandline -ct); and not string match -q -- "*=*" (commandline -ct)' -a '(__lns_option_words)'
complete -c lns -a '(__lns_completing_value)'
