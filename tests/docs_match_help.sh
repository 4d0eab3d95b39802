#!/usr/bin/env bash
# What the documentation says of vtpc's options, its profile and its exit
# codes is what vtpc's own help says:
# - every option of `vtpc --help` has a row in docs/vtpc.md's option table,
#   and every row names an option vtpc has;
# - every section and key of `vtpc --help-config` is in docs/profile.md, and
#   the lines there that name a key name every value the key takes;
# - the exit codes `vtpc --help` lists are docs/vtpc.md's, both ways.
#   docs_match_help.sh VTPC REPO
set -u
[ $# -eq 2 ] || { echo "usage: docs_match_help.sh VTPC REPO" >&2; exit 2; }
vtpc=$1 vtpcDoc=$2/docs/vtpc.md profileDoc=$2/docs/profile.md
fail=0
failed() { echo "FAILED: $1"; fail=1; }
help=$("$vtpc" --help) || failed "vtpc --help"
config=$("$vtpc" --help-config) || failed "vtpc --help-config"

# Options: the help's rows, and the first cell of the table's rows.
helpOptions=$(grep -oE '^ +(-h,)?--[a-zN-]+' <<<"$help" | sed -E 's/^ +(-h,)?//' | sort -u)
docOptions=$(grep -E '^\| `--' "$vtpcDoc" | cut -d'|' -f2 | grep -oE -- '--[a-zN-]+' | sort -u)
while read -r o; do grep -qxF -- "$o" <<<"$docOptions" || failed "docs/vtpc.md has no row for $o"; done <<<"$helpOptions"
while read -r o; do grep -qxF -- "$o" <<<"$helpOptions" || failed "vtpc --help does not know $o of docs/vtpc.md"; done <<<"$docOptions"

# The profile: sections, keys, and each key's values where the help lists
# them ("(a, b or c)" at the end of its line of help).
section=
while IFS= read -r line; do
  if [[ $line =~ ^\[([a-z]+)\] ]]; then
    section=${BASH_REMATCH[1]}
    grep -qF "[$section]" "$profileDoc" || failed "docs/profile.md has no [$section]"
  elif [[ $line =~ ^\ \ ([^\ ].*)\ =\  ]]; then
    key=${BASH_REMATCH[1]}
    case $key in
      a-z) names=(LETTER) ;;              # [drives]: one key a letter
      "cardN, slotN") names=(card1 slot1) ;;
      *) names=("$key") ;;
    esac
    for name in "${names[@]}"; do
      grep -qE "\`$name\`|^$name *=|\`$name *=" "$profileDoc" || failed "docs/profile.md does not name [$section] $name"
    done
    keyLine=$key
  elif [[ $line =~ \(([^()]*\ or\ [^()]*)\)$ ]] && [ -n "${keyLine:-}" ]; then
    about=$(grep -E "\`$keyLine\`|^$keyLine *=|\`$keyLine *=" "$profileDoc")
    for value in $(sed -E 's/,? or /, /g; s/,/ /g' <<<"${BASH_REMATCH[1]}"); do
      grep -qwF -- "$value" <<<"$about" || failed "docs/profile.md: no line naming [$section] $keyLine says \"$value\""
    done
    keyLine=
  fi
done <<<"$config"

# Exit codes: the help's footer, and the first cell of the table's rows.
helpCodes=$(sed -n '/^Exit codes:/,$p' <<<"$help" | grep -oE '\b(128\+N|[0-9]{1,3})\b' | sort -u)
docCodes=$(sed -n '/^## Exit codes/,/^## /p' "$vtpcDoc" | grep -E '^\| [0-9]' | cut -d'|' -f2 | tr -d ' ' | sort -u)
while read -r c; do grep -qxF "$c" <<<"$docCodes" || failed "docs/vtpc.md's exit codes lack $c"; done <<<"$helpCodes"
while read -r c; do grep -qxF "$c" <<<"$helpCodes" || failed "vtpc --help's exit codes lack $c"; done <<<"$docCodes"
exit $fail
