#!/usr/bin/env bash
# Every include of the viewer's own headers stays in its folder or goes down to a folder the
# table lets it use; a folder of src/ that the table does not name fails too, so that a new one
# is given its place. With every folder only below the ones that use it, there are no circles.
# Usage: layers_test.sh SRC_DIR
set -uo pipefail
src=$1
failures=0

# The folders each folder may include besides itself, lowest first.
declare -A may=(
    [draw]=""
    [data]=""
    [live]="data"
    [view]="draw data"
    [series]="view draw data"
    [balances]="view draw data"
    [access]="balances view data"
    [app]="access live series balances view draw data"
)

checked=0
for dir in "$src"/*/; do
    folder=$(basename "$dir")
    if [[ ! -v may[$folder] ]]; then
        echo "FAIL: src/$folder/ has no place among the layers" >&2
        failures=$((failures + 1))
        continue
    fi
    for file in "$dir"*; do
        [ -f "$file" ] || continue
        while IFS= read -r used; do
            checked=$((checked + 1))
            [ "$used" = "$folder" ] && continue
            case " ${may[$folder]} " in
            *" $used "*) ;;
            *)
                echo "FAIL: src/$folder/$(basename "$file") includes $used/, which src/$folder/ may not" >&2
                failures=$((failures + 1))
                ;;
            esac
        done < <(sed -n 's@^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^/"]*\)/.*@\1@p' "$file")
    done
done
[ "$checked" -gt 0 ] || { echo "FAIL: no include of the viewer's own headers found in $src" >&2; failures=$((failures + 1)); }
[ "$failures" -eq 0 ]
