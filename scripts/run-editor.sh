#!/usr/bin/env bash
# Installs what is needed, builds the editor and starts it with the files
# given (none: an empty document).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j "$(nproc)"
if [ -x "$root/build/app/torvel" ]; then
  exec "$root/build/app/torvel" "$@"
fi
# Until the editor window exists: show what the text services make of a sample.
sample="${1:-$root/tests/data/sample-euc-lf.txt}"
"$root/build/tools/torvel-text" detect "$sample"
exec "$root/build/tools/torvel-text" convert --from auto --to sjis --eol lf "$sample" | iconv -f CP932 -t UTF-8
