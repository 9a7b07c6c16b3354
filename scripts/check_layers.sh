#!/usr/bin/env bash
# The layer check: every include and every call between the program's parts follows an edge of
# scripts/layers.txt, the one list of allowed edges (the build's link lines are made from it too).
#
#   includes ROOT                 every #include at the start of a line in the .h and .cpp files
#                                 of ROOT's platform/, formats/, tools/, runtime/, app/ and
#                                 examples/, checked against scripts/layers.txt
#   symbols LAYERS.TXT ARCHIVE... every symbol a layer's archive uses that another archive of the
#                                 list defines (text, data, bss, read-only): the calls through
#                                 pm/*.h, which no include shows
#
# includes: a file's node is its folder: platform/include/ is pm, platform/<layer>/ is that layer,
# examples/ is app, any other folder is itself. An include's node is its first folder, and
# window/, modal/ and quickhelp/ are runtime's; an include without a folder, or whose first folder
# is no node (sys/, fontconfig/), is not checked. An include through a repository folder
# (platform/, runtime/, app/, tests/, tools/) is always wrong: it bypasses the include paths that
# the layers' targets give.
# symbols: an archive's layer is its name: libpm_<layer>.a, libpm.a is startup and
# libnelk_formats.a is formats.
#
# Prints one line for each wrong-way include, "FILE:LINE: FROM may not include TO (HEADER)", or
# use, "FROM uses SYMBOL of TO (OBJECT)", and exits 1 if there is any; exits 2 on a usage error,
# an unreadable tree or archive, or a broken list.
set -euo pipefail

usage() {
    echo "usage: check_layers.sh includes ROOT | symbols LAYERS.TXT ARCHIVE..." >&2
    exit 2
}
die() {
    echo "check_layers.sh: $*" >&2
    exit 2
}

# An awk function that reads the list of edges: node[N] for each node, ok[N, M] for each edge
# (and N to itself). Prints the list's faults and returns 1 if it has any.
read_edges='
    function read_edges(file,  line, number, part, dep, count, i, named, d, broken) {
        while ((getline line < file) > 0) {
            ++number
            if (line ~ /^[[:space:]]*(#|$)/) continue
            if (line !~ /^[a-z]+:/) { print file ":" number ": not \"node: deps...\": " line; broken = 1; continue }
            split(line, part, ":")
            node[part[1]] = 1
            ok[part[1], part[1]] = 1
            count = split(part[2], dep, " ")
            for (i = 1; i <= count; i++) { ok[part[1], dep[i]] = 1; named[dep[i]] = number }
        }
        for (d in named) if (!(d in node)) { print file ":" named[d] ": " d " is no node"; broken = 1 }
        return broken
    }'

check_includes() {
    local root=$1 edges folder status=0 includes
    edges="$(cd "$(dirname "$0")" && pwd)/layers.txt"
    [[ -d $root ]] || die "$root is not a folder"
    [[ -r $edges ]] || die "cannot read $edges"
    local checked=(platform formats tools runtime app examples) folders=()
    for folder in "${checked[@]}"; do
        [[ -d $root/$folder ]] && folders+=("$folder")
    done
    ((${#folders[@]} > 0)) || die "$root has none of ${checked[*]}"

    includes=$(cd "$root" && grep -rnE --include='*.h' --include='*.cpp' \
        '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"][A-Za-z0-9_]+/' "${folders[@]}") || status=$?
    ((status <= 1)) || die "could not read the sources under $root"

    # grep's lines are "FILE:LINE:TEXT"; sorted by file, then line, so the report reads in order.
    printf '%s\n' "$includes" | LC_ALL=C sort -t: -k1,1 -k2,2n | awk -F: -v edges="$edges" "$read_edges"'
        BEGIN {
            if (read_edges(edges)) { broken = 1; exit }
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
}

check_symbols() {
    local edges=$1 archive name layers=() i
    shift
    [[ -r $edges ]] || die "cannot read $edges"
    for archive in "$@"; do
        [[ -r $archive ]] || die "cannot read $archive"
        name=${archive##*/}
        case $name in
            libpm.a) layers+=(startup) ;;
            libnelk_formats.a) layers+=(formats) ;;
            libpm_*.a) name=${name#libpm_} && layers+=("${name%.a}") ;;
            *) die "$archive is no layer's archive (libpm_<layer>.a, libpm.a, libnelk_formats.a)" ;;
        esac
    done
    # Each archive's external symbols, as "LAYER defines SYMBOL" and "LAYER uses SYMBOL OBJECT".
    for ((i = 1; i <= $#; i++)); do
        nm -P -g "${!i}" | awk -v layer="${layers[i - 1]}" '
            /\]:$/ { object = substr($1, index($1, "[") + 1); object = substr(object, 1, length(object) - 2); next }
            $2 ~ /^[TDBR]$/ { print layer, "defines", $1 }
            $2 == "U" { print layer, "uses", $1, object }' || die "nm could not read ${!i}"
    done | awk -v edges="$edges" "$read_edges"'
        BEGIN { if (read_edges(edges)) { broken = 1; exit } }
        !($1 in node) { print edges ": no layer " $1 " for its archive"; broken = 1; exit }
        $2 == "defines" && !($3 in owner) { owner[$3] = $1 }
        $2 == "uses" && !(($1, $3, $4) in seen) { seen[$1, $3, $4] = 1; use[++uses] = $1 " " $3 " " $4 }
        END {
            if (broken) exit 2
            for (i = 1; i <= uses; i++) {
                split(use[i], part, " ")
                if ((part[2] in owner) && !((part[1], owner[part[2]]) in ok)) {
                    print part[1] " uses " part[2] " of " owner[part[2]] " (" part[3] ")"
                    wrong = 1
                }
            }
            exit wrong
        }' | c++filt
}

(($# >= 1)) || usage
case $1 in
    includes) (($# == 2)) || usage; check_includes "$2" ;;
    symbols) (($# >= 3)) || usage; check_symbols "${@:2}" ;;
    *) usage ;;
esac
