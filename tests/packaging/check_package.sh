#!/usr/bin/env bash
# Builds the Debian package from the build folder into a temporary folder and
# checks it without installing it into this machine: lintian finds neither an
# error nor a warning in it, it holds its files (and nothing else), its
# programs run and say the project's version, its manual pages format
# cleanly, every dependency it declares is a Debian package in a version that
# satisfies it, and apt (simulating) would install it.
# usage: check_package.sh BUILD_DIR VERSION
set -euo pipefail
build=$1
version=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() {
  echo "check_package: $*" >&2
  exit 1
}

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$tmp/out" >"$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log" >&2; fail "cpack failed"; }
debs=("$tmp"/out/torvel_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single torvel_*.deb was made"
deb=${debs[0]}

[ "$(dpkg-deb -f "$deb" Package)" = torvel ] || fail "the package is not called torvel"
# The project's version with the package's own revision.
[ "$(dpkg-deb -f "$deb" Version)" = "$version-1" ] || fail "the package's version is not $version-1"
grep -q 'qt6-translations-l10n' <<<"$(dpkg-deb -f "$deb" Recommends Depends)" ||
  fail "the package neither recommends nor depends on Qt's translations"

# lintian, as a Debian maintainer runs it: an error or a warning fails, and
# so does lintian failing to run. Its whole report is shown, with the tags
# the package overrides (a second run: lintian 2.116 ends with status 2 when
# it shows overrides and fails on tags at once).
status=0
lintian --fail-on error,warning --info --display-info --pedantic "$deb" >"$tmp/lintian.log" 2>&1 ||
  status=$?
lintian --show-overrides --info --display-info --pedantic "$deb" 2>&1 |
  grep -v -e '^N:' -e 'running with root privileges' >&2 || true
[ "$status" -eq 0 ] || { cat "$tmp/lintian.log" >&2; fail "lintian reports errors or warnings, or could not run (status $status)"; }

# The files: exactly these, no static library, test or benchmark.
sizes=(16 22 24 32 48 64 128 256)
pages=(man1/torvel.1.gz man1/torvel-text.1.gz ja/man1/torvel.1.gz ja/man1/torvel-text.1.gz)
expected=(usr/bin/torvel usr/bin/torvel-text
  usr/share/applications/torvel.desktop
  usr/share/metainfo/org.torvel.Torvel.metainfo.xml
  usr/share/icons/hicolor/scalable/apps/torvel.svg
  usr/share/doc/torvel/Readme.txt usr/share/doc/torvel/copyright
  usr/share/doc/torvel/changelog.Debian.gz
  usr/share/lintian/overrides/torvel)
for p in "${pages[@]}"; do expected+=("usr/share/man/$p"); done
for s in "${sizes[@]}"; do expected+=("usr/share/icons/hicolor/${s}x${s}/apps/torvel.png"); done
dpkg-deb -x "$deb" "$tmp/root"
(cd "$tmp/root" && find . -type f -printf '%P\n' | sort) >"$tmp/files"
printf '%s\n' "${expected[@]}" | sort >"$tmp/expected"
diff -u "$tmp/expected" "$tmp/files" >&2 || fail "the package's files differ from the list above"

# Each PNG is as large as its folder says (width and height from its header).
for s in "${sizes[@]}"; do
  png="$tmp/root/usr/share/icons/hicolor/${s}x${s}/apps/torvel.png"
  read -r w1 w2 w3 w4 h1 h2 h3 h4 < <(od -An -tu1 -j16 -N8 "$png")
  w=$(((w1 << 24) | (w2 << 16) | (w3 << 8) | w4))
  h=$(((h1 << 24) | (h2 << 16) | (h3 << 8) | h4))
  [ "$w" -eq "$s" ] && [ "$h" -eq "$s" ] || fail "the ${s}x${s} icon is ${w}x${h}"
done

# The programs in the package answer without a display or an instance.
run=$(mktemp -d)
trap 'rm -rf "$tmp" "$run"' EXIT
[ "$(env -i XDG_RUNTIME_DIR="$run" "$tmp/root/usr/bin/torvel" --version)" = "torvel $version" ] ||
  fail "the packaged torvel --version does not say torvel $version"
[ "$(env -i "$tmp/root/usr/bin/torvel-text" --version)" = "torvel-text $version" ] ||
  fail "the packaged torvel-text --version does not say torvel-text $version"
desktop-file-validate "$tmp/root/usr/share/applications/torvel.desktop" ||
  fail "the packaged desktop entry does not validate"
grep -q "<release version=\"$version\"" "$tmp/root/usr/share/metainfo/org.torvel.Torvel.metainfo.xml" ||
  fail "the packaged metainfo has no release entry for $version"

# The manual pages as man formats them (preconv for the UTF-8 text), each
# naming the project's version, without a warning.
for p in "${pages[@]}"; do
  page="$tmp/root/usr/share/man/$p"
  zcat "$page" | head -1 | grep -q "\"Torvel $version\"" || fail "$p does not name version $version"
  out=$(zcat "$page" | groff -k -man -ww -z -Tutf8 2>&1) || fail "$p: groff failed: $out"
  [ -z "$out" ] || fail "$p: $out"
done

# Every dependency group has an alternative that Debian has (as the version
# apt would install, or the one installed) in a version the package accepts.
satisfied() { # name, constraint ("" or ">= 2.34")
  local name=$1 constraint=$2 policy v op
  policy=$(apt-cache policy "$name" 2>/dev/null)
  for v in $(awk '/^  (Installed|Candidate):/ { print $2 }' <<<"$policy"); do
    [ "$v" = "(none)" ] && continue
    [ -z "$constraint" ] && return 0
    case ${constraint%% *} in
    ">=") op=ge ;; "<=") op=le ;; ">>") op=gt ;; "<<") op=lt ;; "=") op=eq ;;
    *) return 1 ;;
    esac
    dpkg --compare-versions "$v" "$op" "${constraint#* }" && return 0
  done
  return 1
}
depends=$(dpkg-deb -f "$deb" Depends)
[ -n "$depends" ] || fail "the package declares no dependencies"
grep -q 'libqt6widgets6' <<<"$depends" || fail "Depends lacks the Qt libraries: $depends"
IFS=',' read -ra groups <<<"$depends"
for group in "${groups[@]}"; do
  ok=
  IFS='|' read -ra alternatives <<<"$group"
  for alt in "${alternatives[@]}"; do
    name=$(awk '{ print $1 }' <<<"$alt")
    constraint=$(sed -n 's/.*(\(.*\)).*/\1/p' <<<"$alt")
    if satisfied "$name" "$constraint"; then ok=1; fi
  done
  [ -n "$ok" ] || fail "no Debian package satisfies '$group'"
done
# apt resolves the package against Debian's packages: a simulation only,
# nothing is installed.
apt-get -s install "$deb" >"$tmp/apt.log" 2>&1 || { cat "$tmp/apt.log" >&2; fail "apt cannot install it"; }
grep -q '^Inst torvel ' "$tmp/apt.log" || { cat "$tmp/apt.log" >&2; fail "apt would not install torvel"; }

echo "check_package: $(basename "$deb") holds ${#expected[@]} files; Depends: $depends"
