#!/bin/sh
# The manual page renders without a single warning, through groff and through man -l as a reader
# gets it, and has the sections its readers look for.
#
#     manual_page_test.sh PAGE
#
# Skipped (exit 77) where groff or man is missing; .ci/run installs both.
set -u
page=$1
for tool in groff man; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "Skipped: $tool is not installed (Debian: groff-base and man-db)"
    exit 77
  fi
done
# The examples hold Chinese characters: render as a UTF-8 terminal would.
export LC_ALL=C.UTF-8 MANWIDTH=80
failed=0
warnings=$(groff -k -man -Tutf8 -ww -z "$page" 2>&1)
if [ -n "$warnings" ]; then
  printf 'groff warns:\n%s\n' "$warnings"
  failed=1
fi
rendered=$(man --warnings -l "$page" 2>"${TMPDIR:-/tmp}/ravelin-man-$$")
warnings=$(cat "${TMPDIR:-/tmp}/ravelin-man-$$")
rm -f "${TMPDIR:-/tmp}/ravelin-man-$$"
if [ -n "$warnings" ]; then
  printf 'man -l warns:\n%s\n' "$warnings"
  failed=1
fi
for section in SYNOPSIS DESCRIPTION OPTIONS ENVIRONMENT FILES 'EXIT STATUS' EXAMPLES \
               RAVELIN_DATA_DIR RAVELIN_ENCODING --json --all; do
  if ! printf '%s\n' "$rendered" | grep -q -e "$section"; then
    echo "the rendered page lacks $section"
    failed=1
  fi
done
exit $failed
