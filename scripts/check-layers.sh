#!/usr/bin/env bash
# Checks the layer rule: a source file includes only its own layer and the
# layers below it, and every layer's CMake library links exactly the layers
# its files include. Layers, highest first:
#   app > docwin > ui > model > editor, conf > regex, jtext > plat
# (plat/qt is plat's Qt part: plat/qt may include plat, never the reverse;
# layers of one rank do not include each other). tools/, tests/, bench/ and
# fuzz/ may include anything project-wise. System calls live in plat/ only: a
# system header (<unistd.h>, <fcntl.h>, <dirent.h>, <sys/...>) included
# anywhere else but tests/, bench/ and fuzz/ is a breach too. Exits 1 and
# names each breach.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

declare -A rank=([plat]=0 [plat/qt]=1 [jtext]=2 [regex]=2 [editor]=3 [conf]=3 [model]=4 [ui]=5
  [docwin]=6 [app]=7)
declare -A lib=([plat]=torvel_plat [plat/qt]=torvel_plat_qt [jtext]=torvel_jtext
  [regex]=torvel_regex [editor]=torvel_editor [conf]=torvel_conf [model]=torvel_model
  [ui]=torvel_ui [docwin]=torvel_docwin [app]=torvel_app)
bad=0

# The layer a header path belongs to: "plat/qt/X.h" -> plat/qt, "ui/X.h" -> ui.
layer_of() {
  case "$1" in
  plat/qt/*) echo plat/qt ;;
  */*) echo "${1%%/*}" ;;
  esac
}

for layer in "${!rank[@]}"; do
  declare -A used=()
  for file in "$layer"/*.cpp "$layer"/*.h; do
    [ -e "$file" ] || continue
    while IFS= read -r header; do
      to=$(layer_of "$header")
      [ -n "$to" ] && [ -n "${rank[$to]+x}" ] || continue
      [ "$to" = "$layer" ] && continue
      if [ "${rank[$to]}" -ge "${rank[$layer]}" ]; then
        echo "layer breach: $file includes \"$header\" ($to is not below $layer)"
        bad=1
      fi
      used[$to]=1
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
  done
  # The links named in the folder's torvel_layer(...) call.
  cmake="$layer/CMakeLists.txt"
  links=$(tr '\n' ' ' < "$cmake" | sed -n 's/.*torvel_layer(\([^)]*\)).*/\1/p' | tr ' ' '\n' |
    grep '^torvel_' | tail -n +2 || true)
  for to in "${!used[@]}"; do
    if ! grep -qx "${lib[$to]}" <<<"$links"; then
      echo "missing link: $layer includes $to but $cmake does not link ${lib[$to]}"
      bad=1
    fi
  done
  for link in $links; do
    for to in "${!lib[@]}"; do
      if [ "${lib[$to]}" = "$link" ] && [ -z "${used[$to]+x}" ]; then
        echo "extra link: $cmake links $link but no file of $layer includes $to"
        bad=1
      fi
    done
  done
  unset used
done

# System headers: only plat/ (and plat/qt/) may include them; every file of
# the other layers and of tools/ is looked at, in subfolders too.
system_header='^[[:space:]]*#[[:space:]]*include[[:space:]]*<(unistd\.h|fcntl\.h|dirent\.h|sys/[^>]*)>'
for folder in "${!rank[@]}" tools; do
  case "$folder" in plat | plat/*) continue ;; esac
  while IFS= read -r file; do
    while IFS= read -r header; do
      echo "system header outside plat/: $file includes $header"
      bad=1
    done < <(grep -E "$system_header" "$file" | sed -E 's/.*include[[:space:]]*(<[^>]*>).*/\1/')
  done < <(find "$folder" -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
done

if [ "$bad" = 0 ]; then
  echo "layers: every include points down, every link is used, system headers only in plat/"
fi
exit "$bad"
