#!/usr/bin/env bash
# ship_png.sh QUALITY SRC_DIR DST_DIR REL...: the shipped copy of each baked picture SRC_DIR/REL,
# written to DST_DIR/REL as a palette PNG of at most 256 colours (pngquant), which is about a
# third of the size and inflates to less data at load.
#
# The original is shipped instead where the palette would show (pngquant finds it below the
# QUALITY floor, e.g. a smooth gradient, exit 99) or would not be smaller (exit 98), losslessly
# recompressed by optipng (-o2: an opaque picture loses its alpha channel, the deflate is redone;
# the same pixels in about 0.7 of the bytes). QUALITY "none" ships every picture that way. A REL ending in "/" stands for every PNG under that
# folder, each redone only when its shipped copy is missing or older (for tools that write many
# pictures at once), PV_JOBS (else every core) at a time. A "<picture>.meta" beside a picture goes
# with it.
set -euo pipefail
quality="$1" src="$2" dst="$3"
shift 3

ship() {
  local rel="$1" in="$src/$1" out="$dst/$1" rc=0
  mkdir -p "$(dirname "$out")"
  if [ "$quality" != none ]; then
    pngquant --skip-if-larger --quality "$quality" --speed 3 --strip --force \
      --output "$out.tmp" -- "$in" || rc=$?
  else
    rc=99
  fi
  case "$rc" in
    0) mv -f "$out.tmp" "$out" ;;
    98 | 99)
      rm -f "$out.tmp"
      # Over a copy an earlier build shipped, optipng would keep that copy as "<picture>.bak".
      # A picture it cannot shrink is copied as it is.
      rm -f "$out"
      if ! optipng -quiet -o2 -strip all -out "$out" -- "$in"; then
        echo "ship_png: optipng failed on $in" >&2
        return 1
      fi
      ;;
    *)
      rm -f "$out.tmp"
      echo "ship_png: pngquant failed (exit $rc) on $in" >&2
      return 1
      ;;
  esac
  if [ -f "$in.meta" ]; then cp -f "$in.meta" "$out.meta"; else rm -f "$out.meta"; fi
}

stale=()
for rel in "$@"; do
  if [ "${rel%/}" = "$rel" ]; then
    ship "$rel"
    continue
  fi
  [ -d "$src/$rel" ] || continue
  while IFS= read -r -d '' f; do
    r="${f#"$src"/}"
    [ "$dst/$r" -nt "$f" ] || stale+=("$r")
  done < <(find "$src/$rel" -name '*.png' -print0)
done
if [ ${#stale[@]} -gt 0 ]; then
  export -f ship
  export quality src dst
  printf '%s\0' "${stale[@]}" | xargs -0 -n 8 -P "${PV_JOBS:-$(nproc)}" bash -c \
    'for r in "$@"; do ship "$r"; done' _
fi
