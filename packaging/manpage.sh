#!/usr/bin/env bash
# vtpc(1), made at build time from what vtpc says of itself and what
# docs/vtpc.md says of it, so the page never drifts from either:
#   manpage.sh VTPC DOCS OUT
# help2man reads `VTPC --help` and `--version` (the name, the synopsis, the
# options and the exit codes); lowdown turns docs/vtpc.md into the page's
# text: its introduction (without the synopsis and the option table, which
# the help gives) opens the description, and each of its sections becomes
# a section of the page. OUT is the page, compressed as Debian installs it.
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: manpage.sh VTPC DOCS OUT" >&2; exit 2; }
vtpc=$1 docs=$2 out=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The document in parts: 0 its introduction, then one a section, with the
# section's name in capitals. Links to the other pages lead where the
# package puts them.
sed -E 's#\]\(([a-z_]+\.md)\)#](/usr/share/doc/vtpc/docs/\1)#g' "$docs/vtpc.md" | awk -v dir="$work" '
  NR == 1 && /^# / { next }
  /^## / { n++; print toupper(substr($0, 4)) > (dir "/" n ".name"); next }
  { print > (dir "/" n + 0 ".md") }
'
# The introduction without its synopsis block and option table.
awk '/^```text$/ { skip = 1; next } skip && /^```$/ { skip = 0; next } !skip && !/^\|/' "$work/0.md" >"$work/0.intro.md"

# Roff for help2man's include file: a line there that starts with "[" or
# "/" would open a section of its own, so such a line starts with "\&".
roff() { lowdown -Tman "$1" | sed -E 's#^([[/])#\\\&\1#'; }
{
  echo "[<DESCRIPTION]"
  roff "$work/0.intro.md"
  for name in $(ls "$work" | grep -E '^[0-9]+\.name$' | sort -n); do
    n=${name%.name}
    echo "[$(cat "$work/$name")]"
    roff "$work/$n.md"
  done
  cat <<'TEXT'
[FILES]
.TP
.I ~/.local/share/vtpc/drive_c
drive C: when no \fB\-\-drive C=\fR is given (under \fB$XDG_DATA_HOME\fR when that is set)
.TP
.I /etc/vtpc/kiosk.ini
the machine profile of the kiosk service \fBvtpc\-kiosk.service\fR
.TP
.I /var/lib/vtpc
drive C: and the web page's token of the kiosk services
[SEE ALSO]
The documentation in
.IR /usr/share/doc/vtpc :
the kit's programs, the scenario scripts, the machine profile, the window,
terminal and web front ends, and the kiosk (docs/kiosk.md).
TEXT
} >"$work/include.h2m"

help2man --no-info --section=1 --name="the touch kit on its own virtual DOS PC" \
  --include="$work/include.h2m" --output="$work/vtpc.1" "$vtpc"
gzip -9n <"$work/vtpc.1" >"$out.part"
mv "$out.part" "$out"
