#!/bin/sh
# The package check on lists of its own: a complete machine passes silently, and a machine
# where nothing can be installed stops with the missing package and the command that installs
# it, whatever the other groups lack.
#
#     ensure_packages_test.sh tools/ensure_packages.sh
set -u
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# A copy, so that the user without rights below can run it wherever the checkout lies.
cp "$1" "$scratch/ensure_packages.sh"
script=$scratch/ensure_packages.sh
chmod 755 "$scratch" "$script"
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

cat >"$scratch/present.txt" <<'LIST'
# group  debian  homebrew  present when
program  sh      -         command:sh
program  passwd  -         file:/etc/passwd
LIST
cat >"$scratch/missing.txt" <<'LIST'
program  sh                        -  command:sh
program  ravelin-missing-dev       -  header:ravelin-missing/missing.h
test     ravelin-test-missing-dev  -  command:ravelin-test-missing
LIST
echo "program  sh  -  socket:sh" >"$scratch/bad.txt"
chmod 644 "$scratch"/*.txt

output=$("$script" --list "$scratch/present.txt" program 2>&1) ||
  fail "a complete list: status $?"
[ -z "$output" ] || fail "a complete list printed: $output"

"$script" --list "$scratch/bad.txt" program >/dev/null 2>&1
[ $? -eq 2 ] || fail "a probe of an unknown kind is not refused"

# Someone who can install nothing: a user without root and without sudo.
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null 2>&1; then
  as_user="setpriv --reuid=nobody --regid=nogroup --clear-groups"
elif [ "$(id -u)" -ne 0 ] && ! command -v sudo >/dev/null 2>&1; then
  as_user=""
else
  echo "skipped: no way to run as a user who cannot install"
  exit 77
fi
output=$($as_user "$script" --list "$scratch/missing.txt" program </dev/null 2>&1)
status=$?
[ $status -eq 1 ] || fail "a missing package: status $status, not 1"
case $output in
  *"missing: ravelin-missing-dev (ravelin-missing/missing.h)."*) ;;
  *) fail "the message does not name the package: $output" ;;
esac
if command -v apt-get >/dev/null 2>&1; then
  case $output in
    *"Install them with sudo apt-get install ravelin-missing-dev"*) ;;
    *) fail "the message does not give the command: $output" ;;
  esac
fi
case $output in
  *ravelin-test-missing-dev*) fail "a group not asked for is checked: $output" ;;
esac

[ $failures -eq 0 ] || exit 1
echo "ensure_packages: all checks passed"
