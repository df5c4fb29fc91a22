#!/usr/bin/env bash
# ./play in a scratch copy of the source tree: it recovers from a configure
# that failed before, shows the compiler's errors when a build fails, and
# starts the game quietly once it is built. The game reads standard input,
# here /dev/null, so it draws its title menu and ends at once with status 0.
#
#   tests/play_test.sh SOURCE_DIR
set -uo pipefail
source_dir="$(cd "${1:?usage: play_test.sh SOURCE_DIR}" && pwd)"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
for part in CMakeLists.txt play console krosmadel vellorstrand; do
  cp -R "$source_dir/$part" "$scratch/"
done
cd "$scratch"

failures=0
check() {  # check WHAT CONDITION...
  local what="$1"
  shift
  if "$@"; then
    echo "ok: $what"
  else
    echo "FAILED: $what"
    echo "--- output of ./play:"
    cat out.txt
    echo "---"
    failures=$((failures + 1))
  fi
}
play() {  # play GAME: runs ./play, its output in out.txt, its status in $status
  ./play "$1" </dev/null >out.txt 2>&1
  status=$?
}
has() { grep -qF -- "$1" out.txt; }
lacks() { ! grep -qF -- "$1" out.txt; }

# What a first configure leaves when it fails (here: no compiler), as on a
# machine where the old ./play was run before g++ was installed.
CXX=/nonexistent/c++ cmake -S . -B build-play -G Ninja >/dev/null 2>&1
check "the failed configure left a cache and no build.ninja" \
  test -f build-play/CMakeCache.txt -a ! -f build-play/build.ninja

play krosmadel
check "./play recovers from the failed configure and starts the game" test "$status" -eq 0
check "it says that it builds" has "building krosmadel"
check "the game ran" has "OPCJE AUTORZY WYJSCIE"

play krosmadel
check "a warm start succeeds" test "$status" -eq 0
check "a warm start is quiet" lacks "Building"
check "a warm start prints nothing of ninja's" lacks "ninja"

cp krosmadel/src/menu.cpp menu.cpp.good
printf '\nint broken() { return missing_name; }\n' >>krosmadel/src/menu.cpp
play krosmadel
check "a compile error fails ./play" test "$status" -eq 1
check "the compiler's error is shown" has "error:"
check "naming what is wrong" has "missing_name"
check "./play says that the build failed" has "./play: building krosmadel failed"
check "the game did not run" lacks "OPCJE AUTORZY"

cp menu.cpp.good krosmadel/src/menu.cpp
play krosmadel
check "after the fix the game runs again" test "$status" -eq 0
check "and the rebuild shows its progress" has "Linking CXX executable krosmadel/krosmadel"

echo garbage >build-play/CMakeCache.txt
play krosmadel
check "./play recovers from a broken CMakeCache.txt" test "$status" -eq 0
check "and the game ran" has "OPCJE AUTORZY WYJSCIE"

echo "$failures failed"
[ "$failures" -eq 0 ]
