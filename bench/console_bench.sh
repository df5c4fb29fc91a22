#!/usr/bin/env bash
# Measures a console program in a pseudo-terminal (not a test: it prints numbers).
#
#   bench/console_bench.sh [options] PROGRAM [ARGS...]
#
# It starts PROGRAM in a 120x60 pseudo-terminal rendered by libvterm and reports:
#   - start-up time until the first screen is shown
#   - CPU time spent while the program waits for a key (10 s by default)
#   - median / p90 / max latency from a key press until its redrawn screen is complete
#   - write system calls per redrawn screen (from /proc/<pid>/io)
#   - with --paste, the CPU time the program spends on a paste at the measured screen
#   - peak resident memory (VmHWM)
#
# Options (the keys use {up} {down} {left} {right} {enter} {esc} {bs}, {sleep MS}, {wait TEXT}):
#   --ready TEXT        text that shows the first screen is there
#   --keys KEYS         keys from the first screen to the one measured
#   --screen TEXT       text that shows the measured screen is there
#   --redraw-key KEYS   keys that redraw the measured screen (default {down})
#   --presses N         redraws to time (default 30)
#   --idle SECONDS      idle time for the CPU measure (default 10)
#   --size COLSxROWS    terminal size (default 120x60)
#   --quit KEYS         keys that end the program (default: SIGTERM)
#   --paste BYTES       then pastes BYTES bytes on the measured screen (a word prompt, say)
#   --paste-text TEXT   what the paste repeats (default a)
#
# Examples:
#   bench/console_bench.sh --ready "MENU GLOWNE" --redraw-key "{down}" build/vellorstrand/vellorstrand
#   bench/console_bench.sh --ready "redraws: 1" --redraw-key z build/tests/e2e/console_probe --poll
#   bench/console_bench.sh --ready START --keys "{enter}{enter}" --screen "Podaj nazwe postaci" \
#       --redraw-key x --presses 1 --idle 1 --paste 1000000 build-release/krosmadel/krosmadel
#
# BUILD_DIR (default: build) is where the project is built; the tool is built there if needed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"

if [ ! -f "$build/CMakeCache.txt" ]; then
  generator=()
  command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
  cmake -S "$root" -B "$build" "${generator[@]}" >/dev/null
fi
cmake --build "$build" --target console_bench >/dev/null
exec "$build/tests/e2e/console_bench" "$@"
