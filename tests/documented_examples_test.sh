#!/usr/bin/env bash
# Runs every shell example of the manual pages and the README and compares what it prints with
# what the document shows.
#
# usage: documented_examples_test.sh QUORBEL QUORBEL_CHECK QUORBEL_LIST SOURCE_DIR [DOC_DIR]
#        documented_examples_test.sh --cmd FOLDER SOURCE_DIR WINE...
#
# DOC_DIR is the folder that stands for /usr/share/doc/quorbel, where the package installs the
# sample listing and its bytes that the manuals' examples name: in each command and in what it
# prints, that path is read as DOC_DIR. Without it, a copy of SOURCE_DIR's examples/ stands there.
#
# An example is a literal block (.Bd -literal in the manual, an indented or fenced code block in
# the README) whose first line begins with "$ ". Each "$ " line is a command, the "> " lines
# right after it continue it, and the lines up to the next command are what it prints, standard
# output and standard error together, as a terminal shows them: a CR just before a LF is not
# seen there, so it is dropped before comparing. Every other CR, and every other byte, counts.
#
# The commands of one block run one after another in a fresh folder that holds a copy of
# examples/ and the three programs as build/release/quorbel, build/release/quorbel-check and
# build/release/quorbel-list, with QUORBEL, QUORBEL_CHECK and QUORBEL_LIST first on PATH as
# `quorbel`, `quorbel-check` and `quorbel-list`, and with no standard input.
#
# A manual's text for Windows alone stands under the roff condition ".if r windows" or ".ie r
# windows", the rest of the text for other systems under ".if !r windows" or ".el", each block
# ended by ".\}"; a literal block read under no condition holds the lines of both. The manuals'
# examples for Windows are those of `cmd`, whose commands begin with "> ": with --cmd, they run
# instead of the others, those of each block as one batch file under WINE... `cmd /c`, and those
# of one manual one after another in a fresh folder that holds a copy of the programs of FOLDER
# (quorbel.exe, quorbel-check.exe and quorbel-list.exe) and of its examples/, or of SOURCE_DIR's
# where it has none, as the folder of the zip holds them. Wine's cmd does not redirect a block in parentheses, so the listing that an
# example writes as `(echo A& echo B) > F` is written there as `> F echo A` and `>> F echo B`,
# which gives the same bytes; and its fc compares nothing and exits with 0.
set -euo pipefail

usage() {
    echo "usage: $0 QUORBEL QUORBEL_CHECK QUORBEL_LIST SOURCE_DIR [DOC_DIR]" >&2
    echo "       $0 --cmd FOLDER SOURCE_DIR WINE..." >&2
    exit 2
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
if [ "${1:-}" = --cmd ]; then
    [ $# -ge 4 ] || usage
    system=windows
    cmd_folder=$(realpath "$2")
    source_dir=$(realpath "$3")
    shift 3
    wine=("$@")
    quorbel=$cmd_folder/quorbel.exe
    quorbel_check=$cmd_folder/quorbel-check.exe
    quorbel_list=$cmd_folder/quorbel-list.exe
else
    [ $# -eq 4 ] || [ $# -eq 5 ] || usage
    system=others
    quorbel=$(realpath "$1")
    quorbel_check=$(realpath "$2")
    quorbel_list=$(realpath "$3")
    source_dir=$(realpath "$4")
fi

if [ $# -eq 5 ] && [ $system = others ]; then
    doc_dir=$(realpath "$5")
else
    doc_dir=$scratch/doc
    mkdir "$doc_dir"
    cp -R "$source_dir/examples" "$doc_dir/examples"
fi
mkdir "$scratch/bin"
ln -s "$quorbel" "$scratch/bin/quorbel"
ln -s "$quorbel_check" "$scratch/bin/quorbel-check"
ln -s "$quorbel_list" "$scratch/bin/quorbel-list"

failures=0
examples=0

# The literal blocks of a manual page as the system of this run shows them, one file each in $2,
# with the roff escapes that may stand in them (\e, \& and \-) turned back into the text they
# print.
man_blocks() {
    local page=$1 into=$2 count=0 inside=0 condition=both line
    while IFS= read -r line || [ -n "$line" ]; do
        case $line in
            '.if r windows \{\' | '.ie r windows \{\' | '.if !r windows \{\' | '.el \{\')
                if [ $condition != both ]; then
                    echo "$page: a condition within a condition, which this check cannot read: $line" >&2
                    return 1
                fi
                [[ $line == *'!r windows'* || $line == '.el'* ]] && condition=others ||
                    condition=windows
                continue
                ;;
            '.\}')
                condition=both
                continue
                ;;
            '.if '* | '.ie '* | '.el'* | *'\{'* | *'\}'*)
                echo "$page: a condition this check cannot read: $line" >&2
                return 1
                ;;
        esac
        if [[ $line == ".Bd -literal"* ]]; then
            inside=1
            count=$((count + 1))
            : >"$into/$count"
        elif [[ $line == ".Ed" ]]; then
            inside=0
        elif [ $inside -eq 1 ] && [ $condition != both ] && [ $condition != $system ]; then
            continue
        elif [ $inside -eq 1 ]; then
            if [[ $(sed -e 's/\\[e&-]//g' <<<"$line") == *\\* ]]; then
                echo "$page: a roff escape this check cannot read: $line" >&2
                return 1
            fi
            sed -e 's/\\&//g' -e 's/\\-/-/g' -e 's/\\e/\\/g' <<<"$line" >>"$into/$count"
        fi
    done <"$page"
}

# The code blocks of a Markdown page, one file each in $2: fenced ones, and indented ones with
# their four spaces of indent removed (blank lines inside them are kept, trailing ones are not).
markdown_blocks() {
    local page=$1 into=$2 count=0 state=text line
    while IFS= read -r line || [ -n "$line" ]; do
        case $state in
            fenced)
                if [[ $line == '```'* ]]; then
                    state=text
                else
                    printf '%s\n' "$line" >>"$into/$count"
                fi
                continue
                ;;
            indented)
                if [[ $line == "    "* ]]; then
                    printf '%s\n' "${line:4}" >>"$into/$count"
                    continue
                elif [ -z "$line" ]; then
                    printf '\n' >>"$into/$count"
                    continue
                fi
                state=text
                ;;
        esac
        if [[ $line == '```'* ]]; then
            state=fenced
            count=$((count + 1))
            : >"$into/$count"
        elif [[ $line == "    "* ]]; then
            state=indented
            count=$((count + 1))
            printf '%s\n' "${line:4}" >"$into/$count"
        fi
    done <"$page"
    local block
    for block in "$into"/*; do
        [ -e "$block" ] || continue
        # Drop the blank lines that separate an indented block from the text after it.
        sed -i -e ':a' -e '/^\n*$/{$d;N;ba' -e '}' "$block"
    done
}

# Runs one command in $1 and compares what it prints with the file $3; $4 names it in reports.
check_command() {
    local folder=$1 command=$2 expected=$3 where=$4 printed
    printed=$(mktemp -p "$scratch")
    command=${command//\/usr\/share\/doc\/quorbel/$doc_dir}
    sed -i -e "s|/usr/share/doc/quorbel|$doc_dir|g" "$expected"
    (cd "$folder" && PATH="$scratch/bin:$PATH" bash -c "$command" </dev/null >"$printed" 2>&1) ||
        true
    sed -i -e 's/\r$//' "$printed"
    if ! cmp -s "$expected" "$printed"; then
        echo "FAIL $where: \$ $command"
        diff -u --label shown --label printed "$expected" "$printed" | cat -A | sed -e "s/^/    /" || true
        failures=$((failures + 1))
    fi
}

# Runs the example in the block file $1, from the document named $2.
run_example() {
    local block=$1 document=$2 folder command="" expected line number=0
    folder=$(mktemp -d -p "$scratch")
    cp -R "$source_dir/examples" "$folder/examples"
    mkdir -p "$folder/build/release"
    ln -s "$quorbel" "$folder/build/release/quorbel"
    ln -s "$quorbel_check" "$folder/build/release/quorbel-check"
    ln -s "$quorbel_list" "$folder/build/release/quorbel-list"
    expected=$(mktemp -p "$scratch")
    examples=$((examples + 1))
    while IFS= read -r line || [ -n "$line" ]; do
        number=$((number + 1))
        if [[ $line == '$ '* ]]; then
            [ -z "$command" ] || check_command "$folder" "$command" "$expected" "$document"
            command=${line:2}
            : >"$expected"
        elif [[ -n $command && ! -s $expected && ($line == '> '* || $line == '>') ]]; then
            command+=$'\n'"${line:2}"
        else
            printf '%s\n' "$line" >>"$expected"
        fi
    done <"$block"
    check_command "$folder" "$command" "$expected" "$document"
}

# A command of a cmd example as Wine's cmd runs it: a listing written by `(echo A& echo B) > F`
# is written line by line, by `> F echo A` and `>> F echo B`.
wine_form() {
    local command=$1 lines redirect=">" text
    if [[ $command =~ ^\((echo .*)\)\ \>\ ([^ ]+)$ ]]; then
        lines=${BASH_REMATCH[1]}
        while [ -n "$lines" ]; do
            text=${lines%%& echo *}
            lines=${lines:${#text}}
            lines=${lines#& }
            printf '%s %s %s\r\n' "$redirect" "${BASH_REMATCH[2]}" "$text"
            redirect=">>"
        done
    else
        printf '%s\r\n' "$command"
    fi
}

# A fresh folder of the Windows programs and the sample, as the zip holds them.
cmd_folder_copy() {
    local folder
    folder=$(mktemp -d -p "$scratch")
    cp "$cmd_folder"/quorbel*.exe "$folder/"
    if [ -d "$cmd_folder/examples" ]; then
        cp -R "$cmd_folder/examples" "$folder/examples"
    else
        cp -R "$source_dir/examples" "$folder/examples"
    fi
    echo "$folder"
}

# Runs the cmd example in the block file $1, from the document named $2, in the folder $3: its
# commands as one batch file, each after a line of its own that marks where its output begins.
run_cmd_example() {
    local block=$1 document=$2 folder=$3 line count=0 i printed
    local commands=()
    rm -rf "$folder/expected" "$folder/printed"
    mkdir "$folder/expected"
    printf '@echo off\r\n' >"$folder/example.cmd"
    while IFS= read -r line || [ -n "$line" ]; do
        if [[ $line == '> '* ]]; then
            count=$((count + 1))
            commands[count]=${line:2}
            : >"$folder/expected/$count"
            printf 'echo @@@ %d\r\n' "$count" >>"$folder/example.cmd"
            wine_form "${line:2}" >>"$folder/example.cmd"
        else
            printf '%s\n' "$line" >>"$folder/expected/$count"
        fi
    done <"$block"
    examples=$((examples + 1))
    (cd "$folder" && "${wine[@]}" cmd /c example.cmd </dev/null >output 2>&1) || true
    mkdir "$folder/printed"
    sed -e 's/\r$//' "$folder/output" | awk -v into="$folder/printed" '
        /^@@@ [0-9]+$/ { file = into "/" $2; printf "" > file; next }
        file != "" { print > file }'
    for ((i = 1; i <= count; i++)); do
        printed=$folder/printed/$i
        [ -e "$printed" ] || : >"$printed"
        if ! cmp -s "$folder/expected/$i" "$printed"; then
            echo "FAIL $document: > ${commands[i]}"
            diff -u --label shown --label printed "$folder/expected/$i" "$printed" | cat -A |
                sed -e "s/^/    /" || true
            failures=$((failures + 1))
        fi
    done
}

# Runs every example of a document for the system of this run and fails when it has none, which
# would mean that this check no longer finds them.
check_document() {
    local document=$1 kind=$2 blocks block found=0 prompt='$ ' run=run_example folder=""
    if [ $system = windows ]; then
        prompt='> '
        run=run_cmd_example
        folder=$(cmd_folder_copy)
    fi
    blocks=$(mktemp -d -p "$scratch")
    "${kind}_blocks" "$source_dir/$document" "$blocks"
    for block in $(ls "$blocks" | sort -n); do
        if [[ $(head -c 2 "$blocks/$block") == "$prompt" ]]; then
            "$run" "$blocks/$block" "$document" "$folder"
            found=$((found + 1))
        fi
    done
    if [ $found -eq 0 ]; then
        echo "FAIL $document: no example found"
        failures=$((failures + 1))
    fi
}

check_document quorbel.1 man
check_document quorbel-check.1 man
check_document quorbel-list.1 man
# The README's examples are those of a Unix shell.
[ $system = windows ] || check_document README.md markdown

echo "$((examples)) examples run, $failures commands differ from what the documents show"
[ $failures -eq 0 ]
