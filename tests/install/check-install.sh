#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR and checks what a desktop sees:
# the programs, the manual pages, the desktop entry, the AppStream metainfo
# and the icons, each with its own validator, and the names that tie them
# together.
#
# Usage: check-install.sh BUILD_DIR DESKTOP_ID APPSTREAM_ID VERSION GUI(0|1)
# Exit 0 when all holds, 1 on the first failed check, 77 when a validator
# is not installed.
set -euo pipefail
build="$1" desktop_id="$2" appstream_id="$3" version="$4" gui="$5"

for tool in desktop-file-validate appstreamcli groff; do
  if ! command -v "$tool" > /dev/null; then
    echo "SKIP: $tool is not installed (scripts/install-deps.sh installs it)"
    exit 77
  fi
done

fail() { echo "FAIL: $*"; exit 1; }

dest="$(mktemp -d)"
trap 'rm -rf "$dest"' EXIT
if ! out="$(DESTDIR="$dest" cmake --install "$build" --prefix /usr 2>&1)"; then
  echo "$out"
  fail "cmake --install failed"
fi
root="$dest/usr"

# The command, runnable from where it was installed.
[ -x "$root/bin/korvane-split" ] || fail "bin/korvane-split not installed"
"$root/bin/korvane-split" --version | grep -qF "$version" || fail "installed korvane-split --version does not say $version"

# Manual pages: groff's warnings (-ww) about the markup are failures.
man1="$root/share/man/man1"
pages=(korvane-split.1)
if [ "$gui" = 1 ]; then pages+=(korvane.1); fi
for page in "${pages[@]}"; do
  [ -f "$man1/$page" ] || fail "man page $page not installed"
  warnings="$(groff -man -Tutf8 -ww -z "$man1/$page" 2>&1)"
  [ -z "$warnings" ] || fail "groff warns about $page: $warnings"
done
# Every long option the command offers is described on its page (hyphens
# are written \- in roff).
options="$("$root/bin/korvane-split" --help | grep -oE '^ +(-[a-zA-Z], )?--[a-z][a-z-]*' | grep -oE -- '--[a-z-]+')"
[ -n "$options" ] || fail "no options found in korvane-split --help"
for option in $options; do
  grep -qF -- "${option//-/\\-}" "$man1/korvane-split.1" || fail "korvane-split.1 does not describe $option"
done

if [ "$gui" != 1 ]; then
  echo "OK (without the desktop program)"
  exit 0
fi

desktop="$root/share/applications/$desktop_id.desktop"
metainfo="$root/share/metainfo/$appstream_id.metainfo.xml"
[ -x "$root/bin/korvane" ] || fail "bin/korvane not installed"
[ -f "$desktop" ] || fail "desktop entry $desktop_id.desktop not installed"
[ -f "$metainfo" ] || fail "metainfo $appstream_id.metainfo.xml not installed"

# The validators: any message is a failure.
report="$(desktop-file-validate "$desktop" 2>&1)" || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate: $report"
report="$(appstreamcli validate --no-net "$metainfo" 2>&1)" || fail "appstreamcli validate: $report"
# The whole tree: the metainfo's launchable must name an installed desktop
# entry, whose icon must be installed.
report="$(appstreamcli validate-tree --no-net "$root" 2>&1)" || fail "appstreamcli validate-tree: $report"

# The names that tie the pieces together.
key() { sed -n "s/^$1=//p" "$desktop" | head -n 1; }
exec_program="$(key Exec | cut -d' ' -f1)"
[ -x "$root/bin/$exec_program" ] || fail "Exec=$exec_program is not an installed program"
[ "$(key StartupWMClass)" = "$desktop_id" ] || fail "StartupWMClass is not the program name $desktop_id"
icon="$(key Icon)"
[ -f "$root/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "icon $icon.svg not installed"
[ -f "$root/share/icons/hicolor/48x48/apps/$icon.png" ] || fail "icon $icon.png (48x48) not installed"
key MimeType | tr ';' '\n' | grep -qx 'audio/mpeg' || fail "MimeType does not offer audio/mpeg"
grep -qF "<id>$appstream_id</id>" "$metainfo" || fail "metainfo id is not $appstream_id"
grep -qF "<launchable type=\"desktop-id\">$desktop_id.desktop</launchable>" "$metainfo" \
  || fail "metainfo does not launch $desktop_id.desktop"
# The newest release named in the metainfo is this version (major.minor.patch).
release="$(grep -oE '<release version="[^"]+"' "$metainfo" | head -n 1 | cut -d'"' -f2)"
[ "$release" = "$(echo "$version" | cut -d. -f1-3)" ] || fail "newest metainfo release $release is not $version"

echo "OK"
