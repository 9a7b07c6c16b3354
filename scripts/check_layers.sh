#!/usr/bin/env bash
# The layer check: every include between the program's parts follows an edge of
# scripts/layers.txt, the one list of allowed edges (the build's link lines are made from it too).
#
#   includes ROOT   every #include at the start of a line in the .h and .cpp files of ROOT's
#                   platform/, formats/, tools/, runtime/, app/ and examples/
#
# A file's node is its folder: platform/include/ is pm, platform/<layer>/ is that layer,
# examples/ is app, any other folder is itself. An include's node is its first folder, and
# window/, modal/ and quickhelp/ are runtime's; an include without a folder, or whose first folder
# is no node (sys/, fontconfig/), is not checked. An include through a repository folder
# (platform/, runtime/, app/, tests/, tools/) is always wrong: it bypasses the include paths that
# the layers' targets give.
#
# Prints "FILE:LINE: FROM may not include TO (HEADER)" for each wrong-way include and exits 1 if
# there is any; exits 2 on a usage error, an unreadable tree or a broken list.
# Usage: check_layers.sh includes ROOT
set -euo pipefail

edges="$(cd "$(dirname "$0")" && pwd)/layers.txt"
checked=(platform formats tools runtime app examples)

usage() {
    echo "usage: check_layers.sh includes ROOT" >&2
    exit 2
}

[[ $# -eq 2 && $1 == includes ]] || usage
root=$2
[[ -d $root ]] || { echo "check_layers.sh: $root is not a folder" >&2; exit 2; }
[[ -r $edges ]] || { echo "check_layers.sh: cannot read $edges" >&2; exit 2; }

folders=()
for folder in "${checked[@]}"; do
    [[ -d $root/$folder ]] && folders+=("$folder")
done
((${#folders[@]} > 0)) || { echo "check_layers.sh: $root has none of ${checked[*]}" >&2; exit 2; }

status=0
includes=$(cd "$root" && grep -rnE --include='*.h' --include='*.cpp' \
    '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"][A-Za-z0-9_]+/' "${folders[@]}") || status=$?
((status <= 1)) || { echo "check_layers.sh: could not read the sources under $root" >&2; exit 2; }

# grep's lines are "FILE:LINE:TEXT"; sorted by file, then line, so the report reads in order.
printf '%s\n' "$includes" | LC_ALL=C sort -t: -k1,1 -k2,2n | awk -F: -v edges="$edges" '
    BEGIN {
        while ((getline line < edges) > 0) {
            ++number
            if (line ~ /^[[:space:]]*(#|$)/) continue
            if (line !~ /^[a-z]+:/) { print edges ":" number ": not \"node: deps...\": " line; broken = 1; continue }
            split(line, part, ":")
            node[part[1]] = 1
            ok[part[1], part[1]] = 1
            count = split(part[2], dep, " ")
            for (i = 1; i <= count; i++) { ok[part[1], dep[i]] = 1; named[dep[i]] = number }
        }
        for (d in named) if (!(d in node)) { print edges ":" named[d] ": " d " is no node"; broken = 1 }
        if (broken) exit 2
        runtime_folder["window"] = runtime_folder["modal"] = runtime_folder["quickhelp"] = 1
        split("platform runtime app tests tools", folder, " ")
        for (i in folder) repository[folder[i]] = 1
    }
    function node_of(path,  step) {
        split(path, step, "/")
        if (step[1] == "platform") return step[2] == "include" ? "pm" : step[2]
        return step[1] == "examples" ? "app" : step[1]
    }
    match($0, /[<"][^<>"]+[>"]/) {
        header = substr($0, RSTART + 1, RLENGTH - 2)
        top = substr(header, 1, index(header, "/") - 1)
        from = node_of($1)
        to = (top in runtime_folder) ? "runtime" : top
        if ((top in repository) || ((to in node) && !((from, to) in ok))) {
            print $1 ":" $2 ": " from " may not include " to " (" header ")"
            wrong = 1
        }
    }
    END { exit broken ? 2 : wrong }'
