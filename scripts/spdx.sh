#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every source file names the project's licence in one line,
# "SPDX-License-Identifier: MIT", in its own kind of comment.
#
#   scripts/spdx.sh          adds the line to every source file without it
#                            (after a "#!" or "<?xml" first line)
#   scripts/spdx.sh --check  names every source file without it; fails if any
#
# Source files are the repository's files (tracked, or new and not ignored)
# of the kinds below; test data, fuzzing seeds and the notes are not.
set -euo pipefail
cd "$(dirname "$0")/.."

check=false
case "${1:-}" in
  --check) check=true ;;
  "") ;;
  *) echo "usage: scripts/spdx.sh [--check]" >&2; exit 2 ;;
esac

tag="SPDX-License-Identifier: MIT"

# The comment that carries the line in a file of that name; nothing for a
# file that is not source.
comment_for() {
  case "$1" in
    tests/data/* | fuzz/corpus/* | fuzz/crashes/*) ;;
    *.cpp | *.h) echo "// $tag" ;;
    *.sh | *.py | *.awk | *.cmake | */CMakeLists.txt | CMakeLists.txt | *.h2m | *.desktop | *.bash-completion \
      | .ci/run) echo "# $tag" ;;
    *.sql) echo "-- $tag" ;;
    *.qss) echo "/* $tag */" ;;
    *.ui | *.qrc | *.svg | *.xml | *.xml.in) echo "<!-- $tag -->" ;;
  esac
}

missing=()
while IFS= read -r -d '' file; do
  [ -f "$file" ] || continue
  line=$(comment_for "$file")
  [ -n "$line" ] || continue
  head -n 5 "$file" | grep -q "SPDX-License-Identifier:" && continue
  missing+=("$file")
  $check && continue
  # After a first line that must stay first; written in place, so the
  # file keeps its mode.
  text=$(awk -v line="$line" 'NR == 1 && /^(#!|<\?xml)/ { print; print line; next } NR == 1 { print line } { print }' "$file"; echo x)
  printf '%s' "${text%x}" > "$file"
done < <(git ls-files -z --cached --others --exclude-standard)

if $check; then
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Source files without \"$tag\" (scripts/spdx.sh adds it):" >&2
    printf '  %s\n' "${missing[@]}" >&2
    exit 1
  fi
elif [ ${#missing[@]} -gt 0 ]; then
  printf 'Added the licence line to %d files.\n' "${#missing[@]}"
fi
