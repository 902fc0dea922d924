#!/usr/bin/env bash
# Makes the README's pictures in docs/screenshots/: the main menu, the garage and level 1 in play,
# by playing scripts/screenshots.script in the game's window with its own screenshot command,
# under Xvfb at 1280x720 on a fresh data folder (so the flow is the first run's).
#   scripts/screenshots.sh [PATH/TO/busline]    (default: build/default/busline)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
game=$(realpath "${1:-$root/build/default/busline}")
[[ -x $game ]] || { echo "screenshots.sh: no game at $game; build it first" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "screenshots.sh: xvfb-run is needed (scripts/bootstrap)" >&2; exit 2; }

out=$root/docs/screenshots
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
mkdir -p "$out"
# The script's screenshot lines write into the working folder.
cd "$out"
SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" \
  "$game" --resolution 1280x720 --data-dir "$data" --script "$root/scripts/screenshots.script" \
  > "$data/stdout.txt" || { tail -n 20 "$data/stdout.txt" >&2; exit 1; }
ls -l "$out"/main-menu.png "$out"/garage.png "$out"/level.png
