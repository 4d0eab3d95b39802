#!/usr/bin/env bash
# Runs vtpc once on a fresh drive C: and checks its exit code and output.
#   run_vtpc.sh VTPC CODE [SETUP | CHECK]... -- ARGS...
# SETUP makes a file in a fresh work directory before the run:
#   --with NAME TEXT     NAME holds TEXT, with printf escapes (\n) expanded; NAME may
#                        name directories on the way (c/TOUCH/X puts X in C:\TOUCH)
#   --filled NAME BYTES  NAME holds BYTES letters and no line end
#   --fifo NAME          NAME is a named pipe
# CHECK: --stdout TEXT | --no-stdout TEXT | --stderr TEXT | --file NAME TEXT |
#        --min-size NAME BYTES (NAME, on drive C:, holds at least BYTES bytes) |
#        --same NAME PATH (NAME, in the work directory, is byte for byte the file PATH) |
#        --tone WAV_TONE NAME HZ MIN MAX (in the WAV file NAME, on drive C:, a tone of
#                                         HZ sounds MIN to MAX milliseconds; WAV_TONE is
#                                         the tests' tool that measures it)
# "@C@" in ARGS and in --with TEXT stands for the fresh drive C: directory,
# "@W@" for the work directory; an ARG "@EMPTY@" is an empty argument (CMake
# drops empty ones).
set -u
vtpc=$1 code=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/c"
expand() { local s=${1//@C@/$work/c}; printf '%s' "${s//@W@/$work}"; }
checks=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  case $1 in
    --with) mkdir -p "$(dirname "$work/$2")"; printf '%b' "$(expand "$3")" >"$work/$2"; shift 3 ;;
    --filled) head -c "$3" /dev/zero | tr '\0' x >"$work/$2"; shift 3 ;;
    --fifo) mkfifo "$work/$2"; shift 2 ;;
    --file | --min-size | --same) checks+=("$1" "$2" "$3"); shift 3 ;;
    --tone) checks+=("$1" "$2" "$3" "$4" "$5" "$6"); shift 6 ;;
    *) checks+=("$1" "$2"); shift 2 ;;
  esac
done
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
    --file) grep -qF -- "$3" "$work/c/$2" 2>/dev/null || { echo "$2 lacks: $3"; fail=1; }; shift 3 ;;
    --min-size)
      size=$(stat -c %s "$work/c/$2" 2>/dev/null || echo 0)
      [ "$size" -ge "$3" ] || { echo "$2 has $size bytes, expected at least $3"; fail=1; }; shift 3 ;;
    --same) cmp -s "$work/$2" "$3" || { echo "$2 differs from $3"; fail=1; }; shift 3 ;;
    --tone)
      ms=$("$2" "$work/c/$3" "$4") || ms=-1
      [ "$ms" -ge "$5" ] && [ "$ms" -le "$6" ] ||
        { echo "$3: $4 Hz sounds $ms ms, expected $5 to $6"; fail=1; }; shift 6 ;;
  esac
done
if [ $fail != 0 ]; then
  echo "--- stdout"; cat "$work/out"; echo "--- stderr"; cat "$work/err"
fi
exit $fail
