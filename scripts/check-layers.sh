#!/usr/bin/env bash
# Keeps the folders floors: a file includes headers of its own folder and of lower floors only.
# core 1 < volume, transfer 2 < view 3 < render, platform 4 < app 5 < tools 6 < tests 7.
# The floors below render/ make no GL call: none of their files includes a GL, GLUT or ImGui
# header.
set -euo pipefail
cd "$(dirname "$0")/.."
declare -A floor=([core]=1 [volume]=2 [transfer]=2 [view]=3 [render]=4 [platform]=4 [app]=5
    [tools]=6 [tests]=7)
status=0
while IFS=: read -r file line text; do
    folder=${file%%/*}
    included=$(sed -E 's|^#include "((\.\./)+)([a-z]+)/.*|\3|' <<<"$text")
    [ "$included" = "$folder" ] && continue
    if [ -z "${floor[$included]:-}" ] || [ "${floor[$included]}" -ge "${floor[$folder]}" ]; then
        echo "$file:$line: $folder/ (floor ${floor[$folder]}) must not include $included/: $text"
        status=1
    fi
done < <(grep -rnE '^#include "(\.\./)+[a-z]+/' core volume transfer view render platform app tools tests)
while IFS=: read -r file line text; do
    echo "$file:$line: ${file%%/*}/ draws nothing and must not include a GL header: $text"
    status=1
done < <(grep -rnE '^#include <(GL/|imgui)' core volume transfer view || true)
exit $status
