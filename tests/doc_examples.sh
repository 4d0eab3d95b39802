#!/usr/bin/env bash
# The documentation's examples, run as a reader would run them. Every fenced
# block of README.md and docs/*.md names its kind (the fence's info string):
#   vts   a scenario script: it runs headless on a fresh drive C:, with the
#         reader's ~/dos as D:, and ends with 0
#   ini   a machine profile: it boots headless (the drives it names on fresh
#         directories, its host serial devices a pseudo-terminal of the
#         test's) and runs VER, ending with 0
#   bat   C:\AUTOEXEC.BAT as vtpc writes it on a fresh drive
#   sh    command lines, run from the reader's ~/dos (HOME is the test's own,
#         and sdk/ there is the tree's): each vtpc line with its paths made
#         fresh, its port any free one and its host serial device the test's
#         pseudo-terminal (one with --web serves until it prints its address,
#         then SIGTERM ends it with 143; any other ends with 0), and the
#         reader's own steps (mkdir, cp, bcc); the lines of other programs are
#         in the table below, with why they are not run
#   c     the reader's mytouch.c, written to ~/dos beside the client library,
#         for the command lines after it to compile
#   cpp   VTSHOW code: the build compiles it (tests/doc_section.cpp)
#   unit  a systemd unit of the Debian package: the whole of one of
#         packaging/*.service, as the package installs it
#   text  what vtpc prints, or a synopsis: nothing to run
# A block of another kind, an indented block (whose kind nobody names), or a
# command line this test does not know fails it: an example is run, or the
# table says why not.
#
#   doc_examples.sh VTPC REPO                  run every example
#   doc_examples.sh --extract KIND FILE OUT    write FILE's blocks of KIND, one
#                                              after the other, to the file OUT
set -u

# FILE's fenced blocks, each as OUT/N.KIND (the fence's indentation taken
# off every line) and a line "N KIND FILE:LINE" in OUT/blocks.
extract() {
  local file=$1 out=$2
  mkdir -p "$out"
  touch "$out/blocks"
  awk -v out="$out" -v file="$file" -v n="$(wc -l <"$out/blocks")" '
    !open && /^ *```[a-z]*$/ {
      indent = match($0, /[^ ]/) - 1; kind = substr($0, indent + 4); if (kind == "") kind = "none"
      n++; open = 1; path = out "/" n "." kind
      printf "" > path
      print n, kind, file ":" NR >> (out "/blocks")
      next
    }
    open && /^ *```$/ { open = 0; close(path); next }
    open { print (substr($0, 1, indent) ~ /^ *$/ ? substr($0, indent + 1) : $0) >> path }
  ' "$file"
}

if [ "${1:-}" = --extract ]; then
  [ $# -eq 4 ] || { echo "usage: doc_examples.sh --extract KIND FILE OUT" >&2; exit 2; }
  tmp=$(mktemp -d)
  extract "$3" "$tmp"
  : >"$4.part"
  for f in "$tmp"/*."$2"; do [ -e "$f" ] && cat "$f" >>"$4.part"; done
  rm -rf "$tmp"
  [ -s "$4.part" ] || { echo "no $2 block in $3" >&2; rm -f "$4.part"; exit 1; }
  mv "$4.part" "$4"
  exit 0
fi

[ $# -eq 2 ] || { echo "usage: doc_examples.sh VTPC REPO" >&2; exit 2; }
vtpc=$(realpath "$1") repo=$(realpath "$2")
work=$(mktemp -d)
ptyHolder=
cleanup() {
  # The holder's child first: script(1) ends with it, not on a signal of its own.
  [ -s "$work/pty.pid" ] && kill "$(cat "$work/pty.pid")" 2>/dev/null
  [ -n "$ptyHolder" ] && kill "$ptyHolder" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail=0
failed() { echo "FAILED: $1"; fail=1; }

# The reader's home: ~/dos is where their program lies and the command lines
# run, with the tree's sdk/ at hand as from the top of the tree.
export HOME=$work/home
dos=$HOME/dos
mkdir -p "$dos"
ln -s "$repo/sdk" "$dos/sdk"

# The reader's own steps, run as they stand.
readerSteps=("mkdir " "cp " "(cd " "bcc ")
# Command lines of other programs, and why they are not run here.
notRun=(
  "scripts/test|runs this very suite"
  "scripts/fuzz picture |libFuzzer runs of minutes, in a clang build of their own"
  "scripts/fuzz --all |libFuzzer runs of minutes, in a clang build of their own"
  "ls -l /dev/ttyUSB0|the reader's serial device"
  "scripts/package|builds the Debian package (the package test checks what it makes)"
  "sudo |runs as root on the host: its packages, services and /var/lib (the package test checks the package and its units)"
  "systemctl status |a service of the host"
  "journalctl |the host's journal"
  "sudo usermod |changes the host's users"
  "socat |a pty pair: the test makes its own pseudo-terminal"
)

# A pseudo-terminal for host:DEVICE: script(1) holds one for a child that
# only sleeps, from the start (a command substitution's subshell could not
# keep the holder's pid for the clean-up).
script -qfec "echo \$\$ >'$work/pty.pid'; tty >'$work/pty'; exec sleep 600" /dev/null >/dev/null 2>&1 </dev/null &
ptyHolder=$!
for ((i = 0; i < 500; i++)); do
  [ -s "$work/pty" ] && break
  sleep 0.02
done
pty() { cat "$work/pty"; }

# A fresh directory under the work directory.
fresh() { local d; d=$(mktemp -d "$work/drive.XXXX"); echo "$d"; }

# The example's words with what makes it runnable here put in.
runnable() {
  local line=$1 device
  line=$(sed -E 's@^(scripts/)?vtpc( |$)@VTPC\2@' <<<"$line")
  line=${line//\/tmp\/pc-as-it-was/$work\/pc-as-it-was}
  line=${line//\/tmp\/pc/$work\/pc}
  if grep -qE '/dev/(ttyUSB0|serial/by-id/[^ ,]*|pts/[0-9]+)' <<<"$line"; then
    device=$(pty)
    line=$(sed -E "s@/dev/(ttyUSB0|serial/by-id/[^ ,]*|pts/[0-9]+)@$device@g" <<<"$line")
  fi
  line=$(sed -E 's/:8080\b/:0/g; s/--web 8080\b/--web 0/g' <<<"$line")
  echo "$line"
}

runLine() {
  local where=$1 line=$2 cmd out code
  mkdir -p "$work/pc" "$work/pc-as-it-was"
  cmd=$(runnable "$line")
  out=$work/out
  if [[ $cmd == *--web* ]]; then
    (cd "$dos" && eval "exec env -u DISPLAY -u WAYLAND_DISPLAY ${cmd/VTPC/\"\$vtpc\"}") >"$out" 2>&1 </dev/null &
    local pid=$!
    for ((i = 0; i < 1500; i++)); do
      grep -q "open the screen at" "$out" && break
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.02
    done
    kill -TERM "$pid" 2>/dev/null
    wait "$pid"
    code=$?
    [ "$code" = 143 ] || failed "$where: \"$line\" ended with $code, not 143 after serving: $(cat "$out")"
    [ "$code" = 143 ] && echo "ran: $where: $line"
    return
  fi
  (cd "$dos" && eval "timeout 120 env -u DISPLAY -u WAYLAND_DISPLAY ${cmd/VTPC/\"\$vtpc\"}") >"$out" 2>&1 </dev/null
  code=$?
  [ "$code" = 0 ] || failed "$where: \"$line\" ended with $code: $(tail -5 "$out")"
  [ "$code" = 0 ] && echo "ran: $where: $line"
}

shBlock() {
  local where=$1 block=$2 line known entry
  while IFS= read -r line || [ -n "$line" ]; do
    line=$(sed -E 's/(^| +)# .*$//' <<<"$line")
    [ -z "$line" ] || [ "$line" = "..." ] && continue
    if [[ $line =~ ^(scripts/)?vtpc( |$) ]]; then
      runLine "$where" "$line"
      continue
    fi
    if [ "$line" = "scripts/fuzz --list" ]; then
      (cd "$repo" && scripts/fuzz --list >/dev/null) && echo "ran: $where: $line" || failed "$where: \"$line\""
      continue
    fi
    known=
    for step in "${readerSteps[@]}"; do [[ $line == "$step"* ]] && known=run; done
    if [ "$known" = run ]; then
      (cd "$dos" && eval "$line") >"$work/out" 2>&1 </dev/null && echo "ran: $where: $line" ||
        failed "$where: \"$line\": $(tail -5 "$work/out")"
      continue
    fi
    for entry in "${notRun[@]}"; do [[ $line == "${entry%%|*}"* ]] && known=${entry#*|}; done
    [ -n "$known" ] || failed "$where: no way to run \"$line\" (run it here, or say in the table why not)"
    [ -n "$known" ] && echo "not run: $where: $line ($known)"
  done <"$block"
}

iniBlock() {
  local where=$1 block=$2 letters drives=() l profile=$work/profile.ini
  sed -E "s@/dev/(ttyUSB0|serial/by-id/[^ ,]*)@DEVICE@g" "$block" >"$profile"
  grep -q DEVICE "$profile" && sed -i "s@DEVICE@$(pty)@g" "$profile"
  letters=$(awk '/^\[/ { drives = tolower($0) == "[drives]" } drives && /^[a-zA-Z] *=/ { print toupper(substr($0, 1, 1)) }' "$profile")
  for l in C $letters; do drives+=(--drive "$l=$(fresh)"); done
  timeout 120 "$vtpc" --headless --config "$profile" "${drives[@]}" --exec VER >"$work/out" 2>&1 </dev/null ||
    failed "$where: the profile does not boot: $(tail -5 "$work/out")"
}

vtsBlock() {
  local where=$1 block=$2
  timeout 120 "$vtpc" --headless --drive "C=$(fresh)" --drive "D=$dos" --script "$block" >"$work/out" 2>&1 </dev/null ||
    failed "$where: the script fails: $(tail -5 "$work/out")"
}

unitBlock() {
  local where=$1 block=$2 unit
  for unit in "$repo"/packaging/*.service; do
    cmp -s "$block" "$unit" && return
  done
  failed "$where: not one of the package's units (packaging/*.service) as it stands"
}

# The reader's mytouch.c, beside the client library as the docs put it.
cBlock() {
  cp "$2" "$dos/mytouch.c" && cp "$repo"/sdk/vtclient.[ch] "$repo"/sdk/vtcompat.h "$dos/"
}

batBlock() {
  local where=$1 block=$2 c
  c=$(fresh)
  "$vtpc" --headless --drive "C=$c" >/dev/null 2>&1 </dev/null
  diff <(tr -d '\r' <"$c/AUTOEXEC.BAT") "$block" >"$work/out" ||
    failed "$where: not the AUTOEXEC.BAT vtpc writes: $(cat "$work/out")"
}

blocks=$work/blocks
for f in "$repo"/README.md "$repo"/docs/*.md; do
  extract "$f" "$blocks"
  awk -v file="${f#"$repo"/}" '/^ *```/ { fence = !fence; next }
    !fence && prev == "" && /^    / { print "FAILED: " file ":" NR ": an indented block: fence it and name its kind" }
    { prev = $0 }' "$f" | grep . && fail=1
done
count=0
while read -r n kind where; do
  where=${where#"$repo"/}
  block=$blocks/$n.$kind
  count=$((count + 1))
  case $kind in
    sh) shBlock "$where" "$block" ;;
    ini) iniBlock "$where" "$block" ;;
    vts) vtsBlock "$where" "$block" ;;
    bat) batBlock "$where" "$block" ;;
    c) cBlock "$where" "$block" ;;
    unit) unitBlock "$where" "$block" ;;
    cpp | text) ;;
    *) failed "$where: a block of kind \"$kind\" (vts, ini, bat, sh, c, unit, cpp or text)" ;;
  esac
done <"$blocks/blocks"
[ "$count" -gt 0 ] || failed "no examples found under $repo"
echo "$count examples"
exit $fail
