#!/usr/bin/env bash
# Checks that the C++ sources are laid out as .clang-format says: lists every file that
# clang-format would change, with the number of lines that would change, and fails if there is
# any. Changes nothing; `clang-format -i <file>` lays a file out.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "+ clang-format is not installed"; exit 1; }
status=0
while IFS= read -r -d '' file; do
    changed=$(clang-format --style=file "$file" | diff "$file" - | grep -c '^[<>]' || true)
    if [ "$changed" -gt 0 ]; then
        echo "$file: $changed lines differ from .clang-format"
        status=1
    fi
done < <(git ls-files -z -- '*.cpp' '*.h')
exit $status
