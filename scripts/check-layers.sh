#!/usr/bin/env bash
# Keeps the folders floors: a file includes headers of its own folder and of lower floors only.
# core 1 < volume, transfer 2 < render, platform 3 < app 4 < tools 5 < tests 6.
set -euo pipefail
cd "$(dirname "$0")/.."
declare -A floor=([core]=1 [volume]=2 [transfer]=2 [render]=3 [platform]=3 [app]=4 [tools]=5 [tests]=6)
status=0
while IFS=: read -r file line text; do
    folder=${file%%/*}
    included=$(sed -E 's|^#include "((\.\./)+)([a-z]+)/.*|\3|' <<<"$text")
    [ "$included" = "$folder" ] && continue
    if [ -z "${floor[$included]:-}" ] || [ "${floor[$included]}" -ge "${floor[$folder]}" ]; then
        echo "$file:$line: $folder/ (floor ${floor[$folder]}) must not include $included/: $text"
        status=1
    fi
done < <(grep -rnE '^#include "(\.\./)+[a-z]+/' core volume transfer render platform app tools tests)
exit $status
