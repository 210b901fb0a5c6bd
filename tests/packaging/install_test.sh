#!/bin/sh
# Installs the build into a temporary prefix and checks what the desktop and Debian read:
# every file in its place, the desktop entry and the AppStream metadata accepted by their
# validators, the manual page formatted without a warning and naming every option of
# --help and every key of the settings file, and the installed program answering.
#
# Usage: install_test.sh BUILD_DIR APP_ID [EMULATOR...]
# EMULATOR, where given, is the command that runs the build's programs on this machine.
# The generated files are made again by building the program target alone, as
# scripts/run does, before installing.
set -eu
build="$1"
id="$2"
shift 2
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# As after scripts/run, which builds the program alone: what installing copies must come
# with the program's own target.
rm -f "$build/packaging/stampello.1.gz" "$build/packaging/changelog.gz"
cmake --build "$build" --target stampello > /dev/null
cmake --install "$build" --prefix "$prefix" > /dev/null

for file in bin/stampello share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
            share/man/man1/stampello.1.gz share/doc/stampello/copyright share/doc/stampello/changelog.gz; do
  [ -f "$prefix/$file" ] || fail "$file is not installed"
done
for size in 16 22 24 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
  if [ ! -f "$icon" ]; then
    fail "no ${size}x${size} icon"
  # A PNG's width and height stand at bytes 16 to 23 of its header, big-endian.
  elif [ "$(od -An -tu4 --endian=big -j16 -N8 "$icon" | tr -s ' ')" != " $size $size" ]; then
    fail "the ${size}x${size} icon has another size"
  fi
done

desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"
grep -q "^Exec=stampello --desktop %f$" "$prefix/share/applications/$id.desktop" ||
  fail "the desktop entry does not pass the chosen file with --desktop"

manual="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$prefix/share/man/man1/stampello.1.gz" 2> "$prefix/man-warnings")"
[ -s "$prefix/man-warnings" ] && fail "the manual page has formatting warnings: $(cat "$prefix/man-warnings")"

help="$("$@" "$prefix/bin/stampello" --help)"
# Every option and every settings key that --help names, the manual page names too.
for option in $(printf '%s\n' "$help" | grep -o -- '--[a-z-]*' | sort -u); do
  printf '%s\n' "$manual" | grep -q -- "$option" || fail "the manual page does not name $option"
done
keys="$(printf '%s\n' "$help" | sed -n '/^Keys of the settings file/,$p' | sed -n 's/^  \([A-Za-z][A-Za-z]*\) .*/\1/p')"
# The 17 keys of the file, the two of the design size and the two of the frame size.
[ "$(printf '%s\n' "$keys" | wc -l)" -eq 21 ] || fail "--help does not list 21 settings keys"
for key in $keys; do
  printf '%s\n' "$manual" | grep -Eq "^       $key( |\$)" || fail "the manual page does not explain the key $key"
done

version="$("$@" "$prefix/bin/stampello" --version)"
[ -n "$version" ] || fail "the installed program gives no version"

[ "$failures" -eq 0 ]
