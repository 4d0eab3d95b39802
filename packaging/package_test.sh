#!/usr/bin/env bash
# vtpc's Debian package, made from the build as scripts/package makes it:
#   package_test.sh BUILD_DIR
# - lintian finds no error in it;
# - it holds the program, the manual page, the desktop entry and icons, the
#   kiosk's units, user and profile, and the documentation with its pictures;
# - its dependencies name the package of every library vtpc links;
# - unpacked into a root of its own, its vtpc names the package's version
#   and boots headless with the kiosk's profile;
# - its units pass systemd-analyze verify, installed over this system with
#   cage beside them;
# - the web kiosk's command line, as its unit gives it (on loopback, with
#   the token file in a state directory of the test's), keeps the token in
#   a file only its owner may read, serves the page only with that token,
#   never shows the token on its output, and reads the same one back when
#   it starts again.
set -u
[ $# -eq 1 ] || { echo "usage: package_test.sh BUILD_DIR" >&2; exit 2; }
build=$(realpath "$1")
work=$(mktemp -d)
server=
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail=0
failed() { echo "FAILED: $1"; fail=1; }

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; echo "FAILED: cpack"; exit 1; }
deb=$(ls "$work"/out/vtpc_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || { echo "FAILED: no package made"; exit 1; }
echo "package: $(basename "$deb")"

# lintian, errors only (its informational tags are listed, not counted).
lintian --fail-on error "$deb" >"$work/lintian" 2>&1 || failed "lintian: $(grep -v '^running with root' "$work/lintian")"
grep -E '^[EW]: ' "$work/lintian"

# What it holds.
dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's#^\./#/#' >"$work/contents"
for path in /usr/bin/vtpc /usr/share/man/man1/vtpc.1.gz /usr/share/applications/vtpc.desktop \
    /usr/share/icons/hicolor/48x48/apps/vtpc.png /usr/share/icons/hicolor/96x96/apps/vtpc.png \
    /lib/systemd/system/vtpc-kiosk.service /lib/systemd/system/vtpc-web@.service \
    /usr/lib/sysusers.d/vtpc.conf /etc/vtpc/kiosk.ini \
    /usr/share/doc/vtpc/README.md /usr/share/doc/vtpc/copyright /usr/share/doc/vtpc/changelog.gz \
    /usr/share/doc/vtpc/docs/kiosk.md /usr/share/doc/vtpc/docs/vtpc.md \
    /usr/share/doc/vtpc/docs/images/vtshow-menu.png /usr/share/doc/vtpc/docs/images/vtshow-phone.png; do
  grep -qxF "$path" "$work/contents" || failed "the package does not hold $path"
done
dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -qx './conffiles' || failed "no conffiles"

# Its dependencies: the package of every library vtpc links itself, where
# the loader finds it here.
root=$work/root
dpkg-deb -x "$deb" "$root"
depends=$(dpkg-deb -f "$deb" Depends)
names=$(tr ',|' '\n\n' <<<"$depends" | awk '{ print $1 }')
objdump -p "$root/usr/bin/vtpc" | awk '$1 == "NEEDED" { print $2 }' >"$work/needed"
ldd "$root/usr/bin/vtpc" | awk '$2 == "=>" { print $1, $3 }' | grep -wFf "$work/needed" >"$work/libs"
[ "$(wc -l <"$work/libs")" = "$(wc -l <"$work/needed")" ] || failed "the loader does not find every library vtpc links"
while read -r lib path; do
  owner=$(dpkg -S "$path" 2>/dev/null || dpkg -S "$(realpath "$path")" 2>/dev/null)
  owner=${owner%%:*}
  [ -n "$owner" ] || { failed "no package holds $lib ($path)"; continue; }
  grep -qxF "$owner" <<<"$names" || failed "Depends lacks $owner (for $lib): $depends"
done <"$work/libs"

# Unpacked, it runs.
version=$(dpkg-deb -f "$deb" Version)
said=$("$root/usr/bin/vtpc" --version)
[ "$said" = "vtpc $version" ] || failed "vtpc --version says \"$said\", the package is $version"
mkdir -p "$work/c"
timeout 120 "$root/usr/bin/vtpc" --headless --config "$root/etc/vtpc/kiosk.ini" --drive "C=$work/c" --exec VER \
  >"$work/ver" 2>&1 || failed "vtpc --config kiosk.ini --exec VER: $(cat "$work/ver")"
grep -q "Version 6.22" "$work/ver" || failed "VER printed: $(cat "$work/ver")"

# The units, installed over this system's own, with the compositor the
# kiosk's unit starts beside them and their manual page where man finds it.
cp -rn /lib/systemd/system/. "$root/lib/systemd/system/"
mkdir -p "$root/usr/bin"
cp "$(command -v cage)" "$root/usr/bin/cage" || failed "cage is not installed (scripts/setup)"
MANPATH=$root/usr/share/man systemd-analyze verify --root="$root" vtpc-kiosk.service vtpc-web@8080.service \
  >"$work/verify" 2>&1 ||
  failed "systemd-analyze verify: $(cat "$work/verify")"
[ -s "$work/verify" ] && failed "systemd-analyze verify: $(cat "$work/verify")"

# The web kiosk as its unit starts it: the address as /etc/default/vtpc-web
# may give it, a port of any free one (instance 0), the state directory the
# test's. Under a lax umask, which the token file must not follow.
state=$work/state
unit=$root/lib/systemd/system/vtpc-web@.service
command=$(sed -n 's/^ExecStart=//p' "$unit")
command=${command//\$\{VTPC_WEB_ADDRESS\}/127.0.0.1}
command=${command//%i/0}
command=${command//\/var\/lib\/vtpc/$state}
command=${command//\/usr\/bin\/vtpc/$root\/usr\/bin\/vtpc}
read -ra words <<<"$command"
mkdir -p -m 700 "$state" "$state/web-0" "$state/web-0/drive_c"
token_file=$state/web-0/token
serve() {
  : >"$work/out.txt"
  (umask 022; exec "${words[@]}") >"$work/out.txt" 2>"$work/err.txt" </dev/null &
  server=$!
  for ((i = 0; i < 1500; i++)); do
    grep -q "open the screen at" "$work/out.txt" && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.02
  done
  url=$(grep -o 'http://[^ ]*' "$work/out.txt" | head -1)
  [ -n "$url" ] || failed "the web kiosk did not serve: $(cat "$work/out.txt" "$work/err.txt")"
}
stop() {
  kill -TERM "$server" 2>/dev/null
  wait "$server"
  local code=$?
  server=
  [ "$code" = 143 ] || failed "the web kiosk ended with $code on SIGTERM, not 143"
}
status() { curl -s -o /dev/null -w '%{http_code}' "$1"; }

serve
mode=$(stat -c %a "$token_file" 2>/dev/null)
[ "$mode" = 600 ] || failed "the token file's mode is \"$mode\", not 600"
token=$(cat "$token_file" 2>/dev/null)
[ -n "$token" ] || failed "no token in $token_file"
[ "$(status "$url")" = 403 ] || failed "the page answers without the token"
[ "$(status "$url?token=0123456789abcdef0123456789abcdef")" = 403 ] || failed "the page answers a wrong token"
[ "$(status "$url?token=$token")" = 200 ] || failed "the page does not answer its token"
grep -qF "with the token in $token_file" "$work/out.txt" || failed "vtpc does not say where the token is: $(cat "$work/out.txt")"
tr '\0' ' ' <"/proc/$server/cmdline" | grep -qF "$token" && failed "the token is on the command line"
stop
grep -qF "$token" "$work/out.txt" "$work/err.txt" && failed "the token is on vtpc's output"

# Started again (a restart, a reboot), it keeps the phones' bookmark.
serve
[ "$(cat "$token_file")" = "$token" ] || failed "the token changed on a restart"
[ "$(status "$url?token=$token")" = 200 ] || failed "the page does not answer its token after a restart"
stop

[ "$fail" = 0 ] && echo "the package passes"
exit $fail
