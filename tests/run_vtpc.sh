#!/usr/bin/env bash
# Runs vtpc once on a fresh drive C: and checks its exit code and output.
#   run_vtpc.sh VTPC CODE [SETUP | CHECK]... -- ARGS...
# SETUP makes a file in a fresh work directory before the run:
#   --with NAME TEXT     NAME holds TEXT, with printf escapes (\n) expanded; NAME may
#                        name directories on the way (c/TOUCH/X puts X in C:\TOUCH)
#   --filled NAME BYTES  NAME holds BYTES letters and no line end
#   --fifo NAME          NAME is a named pipe
#   --env NAME VALUE     the run has NAME=VALUE in its environment
# CHECK: --stdout TEXT | --no-stdout TEXT | --stderr TEXT | --no-stderr TEXT | --file NAME TEXT |
#        --no-file NAME |
#        --min-size NAME BYTES (NAME, on drive C:, holds at least BYTES bytes) |
#        --same NAME PATH (NAME, in the work directory, is byte for byte the file PATH) |
#        --audio NAME FROM TO CHECK (the WAV file NAME, on drive C:, between FROM and
#        TO milliseconds, negative from its end, passes vt_wav_check's CHECK: quiet,
#        sound, bursts=N or tone=HZ; the checker is $WAV_CHECK) |
#        --tone WAV_TONE NAME HZ MIN MAX (in the WAV file NAME, on drive C:, a tone of
#                                         HZ sounds MIN to MAX milliseconds; WAV_TONE is
#                                         the checker, which measures it when given
#                                         only the file and HZ)
# "@C@" in ARGS, in --with TEXT and in a check's TEXT stands for the fresh
# drive C: directory, "@W@" for the work directory; an ARG "@EMPTY@" is an
# empty argument (CMake drops empty ones). An unknown option, one without
# its values or a missing "--" is a mistake in the test: exit code 2.
set -u
mistake() { echo "run_vtpc.sh: $1" >&2; exit 2; }
[ $# -ge 2 ] || mistake "usage: run_vtpc.sh VTPC CODE [SETUP | CHECK]... -- ARGS..."
vtpc=$1 code=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/c"
expand() { local s=${1//@C@/$work/c}; printf '%s' "${s//@W@/$work}"; }
# needs N OPTION ARGS...: OPTION has its N values before the "--".
needs() {
  local n=$1 option=$2 i
  shift 2
  [ $# -gt "$n" ] || mistake "$option needs $n value(s)"
  for ((i = 1; i <= n; i++)); do [ "${!i}" != "--" ] || mistake "$option needs $n value(s)"; done
}
checks=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  case $1 in
    --with) needs 2 "$@"; mkdir -p "$(dirname "$work/$2")"; printf '%b' "$(expand "$3")" >"$work/$2"; shift 3 ;;
    --filled) needs 2 "$@"; head -c "$3" /dev/zero | tr '\0' x >"$work/$2"; shift 3 ;;
    --fifo) needs 1 "$@"; mkfifo "$work/$2"; shift 2 ;;
    --env) needs 2 "$@"; export "$2=$(expand "$3")"; shift 3 ;;
    --file | --min-size | --same) needs 2 "$@"; checks+=("$1" "$2" "$(expand "$3")"); shift 3 ;;
    --audio) needs 4 "$@"; checks+=("$1" "$2" "$3" "$4" "$5"); shift 5 ;;
    --tone) needs 5 "$@"; checks+=("$1" "$2" "$3" "$4" "$5" "$6"); shift 6 ;;
    --stdout | --no-stdout | --stderr | --no-stderr | --no-file) needs 1 "$@"; checks+=("$1" "$(expand "$2")"); shift 2 ;;
    *) mistake "unknown option \"$1\"" ;;
  esac
done
[ $# -gt 0 ] || mistake "no \"--\" before vtpc's arguments"
shift
args=()
for a in "$@"; do
  if [ "$a" = @EMPTY@ ]; then args+=(""); else args+=("$(expand "$a")"); fi
done
"$vtpc" "${args[@]}" >"$work/out" 2>"$work/err" </dev/null
got=$?
fail=0
if [ "$got" != "$code" ]; then echo "exit code $got, expected $code"; fail=1; fi
set -- "${checks[@]+"${checks[@]}"}"
while [ $# -gt 0 ]; do
  case $1 in
    --stdout) grep -qF -- "$2" "$work/out" || { echo "stdout lacks: $2"; fail=1; }; shift 2 ;;
    --no-stdout) ! grep -qF -- "$2" "$work/out" || { echo "stdout has: $2"; fail=1; }; shift 2 ;;
    --stderr) grep -qF -- "$2" "$work/err" || { echo "stderr lacks: $2"; fail=1; }; shift 2 ;;
    --no-stderr) ! grep -qF -- "$2" "$work/err" || { echo "stderr has: $2"; fail=1; }; shift 2 ;;
    --file) grep -qF -- "$3" "$work/c/$2" 2>/dev/null || { echo "$2 lacks: $3"; fail=1; }; shift 3 ;;
    --no-file) [ ! -e "$work/c/$2" ] || { echo "$2 was written"; fail=1; }; shift 2 ;;
    --min-size)
      size=$(stat -c %s "$work/c/$2" 2>/dev/null || echo 0)
      [ "$size" -ge "$3" ] || { echo "$2 has $size bytes, expected at least $3"; fail=1; }; shift 3 ;;
    --same) cmp -s "$work/$2" "$3" || { echo "$2 differs from $3"; fail=1; }; shift 3 ;;
    --audio)
      found=$("${WAV_CHECK:?the WAV checker}" "$work/c/$2" "$3" "$4" "$5" 2>&1) ||
        { echo "$2 from $3 to $4 ms is not $5: $found"; fail=1; }; shift 5 ;;
    --tone)
      ms=$("$2" "$work/c/$3" "$4") || ms=-1
      [ "$ms" -ge "$5" ] && [ "$ms" -le "$6" ] ||
        { echo "$3: $4 Hz sounds $ms ms, expected $5 to $6"; fail=1; }; shift 6 ;;
    *) mistake "unknown check \"$1\"" ;;
  esac
done
if [ $fail != 0 ]; then
  echo "--- stdout"; cat "$work/out"; echo "--- stderr"; cat "$work/err"
fi
exit $fail
