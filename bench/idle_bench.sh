#!/usr/bin/env bash
# Measures every screen on which the games wait for a key, with nobody pressing
# one, in the code of an earlier revision and in this tree, side by side (not
# a test: it prints a markdown table).
#
#   bench/idle_bench.sh [--before REV] [--idle SECONDS] [--presses N]
#
# REV (default df96b94, the console before it skipped frames the terminal
# already shows and waited longer for keys on still screens) is checked out in
# a temporary worktree under /tmp and built there; this tree is built in
# build-bench/. Both builds are Release builds, as ./play makes them. Each
# screen is reached by its keys, left alone for SECONDS (default 5) to count
# the program's write system calls, the bytes that reach the terminal, its
# wake-ups and its CPU time, and then N presses (default 12) of a key that
# changes it and of its way back, taken in turn, are timed until the redrawn
# screen has arrived. The programs run in a 120x60 pseudo-terminal rendered by
# libvterm, one at a time, each build's run of a program after the other's.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
rev=df96b94
args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --before) rev="${2:?--before needs a revision}"; shift 2 ;;
    --idle | --presses) args+=("$1" "${2:?$1 needs a value}"); shift 2 ;;
    -h | --help) sed -n '2,17p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "idle_bench.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done

tmp="$(mktemp -d /tmp/idle-bench.XXXXXX)"
cleanup() {
  git -C "$root" worktree remove --force "$tmp/before" >/dev/null 2>&1 || true
  rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# A build's output only when it fails.
quietly() {
  "$@" >"$tmp/log" 2>&1 || { cat "$tmp/log" >&2; echo "idle_bench.sh: failed: $*" >&2; exit 1; }
}

echo "building $rev and this tree..." >&2
quietly git -C "$root" worktree add --detach "$tmp/before" "$rev"
quietly cmake -S "$tmp/before" -B "$tmp/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTS=OFF
quietly cmake --build "$tmp/build" --target vellorstrand krosmadel
now="$root/build-bench"
quietly cmake -S "$root" -B "$now" -G Ninja -DCMAKE_BUILD_TYPE=Release
quietly cmake --build "$now" --target idle_bench vellorstrand krosmadel

changes=""
[ -n "$(git -C "$root" status --porcelain)" ] && changes=" with uncommitted changes"
echo "before: $rev ($(git -C "$root" rev-parse --short "$rev")); after: this tree at $(git -C "$root" rev-parse --short HEAD)$changes"
echo "machine: $(nproc) cores ($(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')), Linux $(uname -r);" \
  "a 120x60 pseudo-terminal rendered by libvterm $(pkg-config --modversion vterm 2>/dev/null || echo '(version unknown)')"
echo
"$now/tests/e2e/idle_bench" "${args[@]}" "before=$tmp/build" "after=$now"
