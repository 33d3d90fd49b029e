#!/usr/bin/env bash
# The data tool's folders are floors: a file includes from its own floor or the floors below,
# written from the tool's root ("table/decimal.h"), or from the viewer's data library
# ("data/reader.h"), which lies below them all. A header and its source file are one unit, and
# the units include each other without a circle.
#   bash floors_test.sh TOOL_DIR
set -euo pipefail

# The floors from the bottom; the one list of their order.
floors=(table zip xml readers rules folder writers commands)

tool=${1:?usage: floors_test.sh TOOL_DIR}
cd "$tool"

rank() {
    local k
    for k in "${!floors[@]}"; do [ "${floors[$k]}" = "$1" ] && echo "$k" && return; done
    echo -1
}

faults=0
fault() {
    echo "$1"
    faults=$((faults + 1))
}

edges=$(mktemp)
trap 'rm -f "$edges"' EXIT

while IFS= read -r file; do
    floor=${file%%/*}
    own=$(rank "$floor")
    if [ "$floor" = "$file" ] || [ "$own" -lt 0 ]; then
        fault "$file: outside the floors (${floors[*]})"
        continue
    fi
    unit=${file%.*}
    while IFS=: read -r line target; do
        case $target in
        data/*) continue ;; # the viewer's data library, below every floor
        esac
        to=$(rank "${target%%/*}")
        if [ "${target%%/*}" = "$target" ] || [ "$to" -lt 0 ]; then
            fault "$file:$line: includes \"$target\", not written from the tool's root"
        elif [ ! -f "$target" ]; then
            fault "$file:$line: includes \"$target\", which is not there"
        elif [ "$to" -gt "$own" ]; then
            fault "$file:$line: includes \"$target\", up from $floor to ${target%%/*}"
        elif [ "${target%.*}" != "$unit" ]; then
            echo "$unit ${target%.*}" >>"$edges"
        fi
    done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" |
        sed -E 's/^([0-9]+):[^"]*"([^"]*)".*/\1:\2/')
done < <(find . -name '*.h' -o -name '*.cpp' | sed 's|^\./||' | sort)

# tsort names the units of a circle when it finds one.
if ! loops=$(tsort "$edges" 2>&1 >/dev/null) || [ -n "$loops" ]; then
    fault "units that include each other in a circle:"
    echo "$loops"
fi

if [ "$faults" -gt 0 ]; then
    echo "$faults faults in the floors of $tool"
    exit 1
fi
echo "the floors of $tool hold: ${floors[*]}"
