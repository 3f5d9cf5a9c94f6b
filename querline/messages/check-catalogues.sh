#!/usr/bin/env bash
# Checks QUEL31's message catalogues and help files, and writes the header of message names.
#
#   check-catalogues.sh            check every *.cat here and every help file in ../help
#   check-catalogues.sh --header   print include/querline/messages.h, made from the catalogues
#
# A catalogue line is "number blanks text"; '#' lines and blank lines are ignored. Each message has
# the comment "# number name: parameters" right above it. The check refuses: lines of another shape,
# numbers given twice, a message without its comment or with another number in it, names that are
# not snake_case or are given twice, unbalanced {fmt} braces, a placeholder that the comment does not
# name, a parameter the text does not use (unless the comment says why it is not shown), and a text
# that begins with a blank. A help file must be UTF-8 and start with a "# TOPIC" line whose name is
# in upper case with single blanks, each topic given once.
set -u
here=$(cd "$(dirname "$0")" && pwd)
facilities="kxw kx1 kx2 cpy"

check_catalogue() {
    awk -v file="$1" '
    function fail(message) { printf "%s:%d: %s\n", file, NR, message; bad = 1 }
    # Lists the argument indexes that a text uses, as " 0 1 ", or "!" when its braces are wrong.
    function placeholders(text,    i, c, n, depth, field, used, id) {
        used = " "; n = length(text); i = 1
        while (i <= n) {
            c = substr(text, i, 1)
            if (c == "{" && substr(text, i + 1, 1) == "{") { i += 2; continue }
            if (c == "}" && substr(text, i + 1, 1) == "}") { i += 2; continue }
            if (c == "}") return "!"
            if (c != "{") { i++; continue }
            depth = 1; field = ""; i++
            while (i <= n && depth > 0) {
                c = substr(text, i, 1)
                if (c == "{") depth++
                else if (c == "}") depth--
                if (depth > 0) field = field c
                i++
            }
            if (depth > 0) return "!"
            # the argument id, then ids nested in the format spec ({2:.{1}})
            id = field; sub(/:.*/, "", id)
            if (id !~ /^[0-9]+$/) return "!"
            used = used id " "
            while (match(field, /\{[0-9]*\}/)) {
                id = substr(field, RSTART + 1, RLENGTH - 2)
                if (id !~ /^[0-9]+$/) return "!"
                used = used id " "
                field = substr(field, RSTART + RLENGTH)
            }
        }
        return used
    }
    /^[ \t]*$/ { comment = ""; next }
    /^[ \t]*#/ { comment = $0; next }
    {
        if (!match($0, /^[0-9]+([ \t]|$)/)) { fail("not \"number text\": " $0); comment = ""; next }
        number = $0; sub(/[ \t].*/, "", number)
        text = substr($0, length(number) + 1)
        if (text ~ /^[ \t]/) { text = substr(text, 2) }
        if (number in seen) fail("number " number " given twice")
        seen[number] = 1
        if (comment !~ ("^# " number " [a-z][a-z0-9_]*: ")) { fail("message " number " lacks its \"# " number " name: parameters\" comment"); comment = ""; next }
        name = comment; sub("^# " number " ", "", name); sub(/:.*/, "", name)
        if (name !~ /^[a-z][a-z0-9]*(_[a-z0-9]+)*$/) fail("name " name " is not snake_case")
        if (name in names) fail("name " name " given twice")
        names[name] = 1
        params = comment; sub("^# " number " " name ": ", "", params)
        used = placeholders(text)
        if (used == "!") { fail("unbalanced or bad placeholder in: " text); comment = ""; next }
        split(used, ids, " ")
        for (k in ids) if (ids[k] != "" && index(params, "{" ids[k] "}") == 0) fail("placeholder {" ids[k] "} is not named in the comment")
        rest = params
        while (match(rest, /\{[0-9]+\}/)) {
            id = substr(rest, RSTART + 1, RLENGTH - 2)
            if (index(used, " " id " ") == 0 && params !~ /not shown|unused/) fail("parameter {" id "} is named but not used")
            rest = substr(rest, RSTART + RLENGTH)
        }
        if (used == " " && params !~ /^no parameters/ && params !~ /not shown|unused/) fail("the comment names parameters the text does not use")
        comment = ""
    }
    END { exit bad }
    ' "$1"
}

check_help() {
    if ! iconv -f UTF-8 -t UTF-8 "$1" >/dev/null 2>&1; then echo "$1: not UTF-8"; return 1; fi
    awk -v file="$1" '
    function fail(message) { printf "%s:%d: %s\n", file, NR, message; bad = 1 }
    NR == 1 && !/^# / { fail("the file must start with a \"# TOPIC\" line") }
    /^# / {
        topic = substr($0, 3)
        if (topic != toupper(topic) || topic ~ /  / || topic ~ /^ | $/ || topic == "") fail("topic name not upper case with single blanks: " topic)
        if (topic in seen) fail("topic " topic " given twice")
        seen[topic] = 1; lines = 0; count++
        next
    }
    /[^ ]/ { lines++ }
    length($0) > 80 { fail("line longer than 80 characters") }
    END { if (count == 0) fail("no topics"); exit bad }
    ' "$1"
}

# Prints one enum of the header from a catalogue.
header_enum() {
    awk -v type="$2" -v facility="$3" '
    function wrap(text, indent,    out, line, words, n, k) {
        n = split(text, words, " "); line = indent "///"; out = ""
        for (k = 1; k <= n; k++) {
            if (length(line) + 1 + length(words[k]) > 120) { out = out line "\n"; line = indent "///" }
            line = line " " words[k]
        }
        return out line "\n"
    }
    BEGIN { printf "/// Texts of the %s catalogue (%sus.cat).\nenum class %s : int {\n", facility, facility, type }
    /^[ \t]*#/ { comment = $0; next }
    /^[0-9]/ {
        number = $0; sub(/[ \t].*/, "", number)
        text = substr($0, length(number) + 1)
        name = comment; sub("^# " number " ", "", name); sub(/:.*/, "", name)
        params = comment; sub("^# " number " " name ": ", "", params)
        if (text !~ /\\n$/) params = params " (no line end)"
        printf "%s", wrap(params, "    ")
        printf "    %s = %s,\n", name, number
    }
    END { print "};\n" }
    ' "$1"
}

header() {
    cat <<'EOF'
#pragma once
// Names of the numbered messages of QUEL31, one enum for each catalogue file (querline/messages/*.cat).
// The comment above each name lists the arguments its text takes, in order, and says when the text
// has no line end of its own: prompts, fragments put into other messages, and texts that the caller
// finishes. Generated from the catalogues by querline/messages/check-catalogues.sh --header; change
// the catalogues, not this file. Names stay as they are once published: new messages get new names.

namespace querline::msg {

EOF
    header_enum "$here/kxwus.cat" Kxw kxw
    header_enum "$here/kx1us.cat" Kx1 kx1
    header_enum "$here/kx2us.cat" Kx2 kx2
    header_enum "$here/cpyus.cat" Cpy cpy
    cat <<'EOF'
/// The kx1 feedback text for a statement of SQL function code `function_code` that processed one row.
constexpr int feedback_one_row(int function_code) { return 2 * function_code - 1; }
/// The kx1 feedback text for a statement of SQL function code `function_code` and any other row count.
constexpr int feedback_rows(int function_code) { return 2 * function_code; }

/// The message number behind a name, for the catalogue readers.
constexpr int number(Kxw message) { return static_cast<int>(message); }
constexpr int number(Kx1 message) { return static_cast<int>(message); }
constexpr int number(Kx2 message) { return static_cast<int>(message); }
constexpr int number(Cpy message) { return static_cast<int>(message); }

}  // namespace querline::msg
EOF
}

if [ "${1:-}" = "--header" ]; then
    header
    exit 0
fi

status=0
for facility in $facilities; do
    file="$here/${facility}us.cat"
    if [ ! -f "$file" ]; then echo "$file: missing"; status=1; continue; fi
    check_catalogue "$file" || status=1
done
for file in "$here"/../help/*.txt; do
    [ -f "$file" ] || continue
    check_help "$file" || status=1
done
if ! header | cmp -s - "$here/include/querline/messages.h"; then
    echo "$here/include/querline/messages.h: differs from the catalogues; run $0 --header > it"
    status=1
fi
if command -v g++ >/dev/null 2>&1; then
    printf '#include <querline/messages.h>\nstatic_assert(querline::msg::number(querline::msg::Kx2::bind_variable_not_declared) == 552);\nint main() {}\n' |
        g++ -std=c++20 -Wall -Wextra -Werror -fsyntax-only -I "$here/include" -x c++ - || status=1
fi
[ $status -eq 0 ] && echo "catalogues and help files are well formed"
exit $status
