#!/bin/sh
# The manual page's title line and the README's --version example carry the version that the
# program is built with (project(VERSION) and RAVELIN_RELEASE in CMakeLists.txt).
#
#     version_test.sh NUMBER VERSION SOURCE_FOLDER
set -u
number=$1
version=$2
source=$3
failed=0
if ! grep -F ".TH RAVELIN 1 " "$source/doc/ravelin.1" | grep -q -F "\"ravelin $number\""; then
  echo "doc/ravelin.1: the .TH line does not name \"ravelin $number\""
  failed=1
fi
if ! grep -q -F "$version" "$source/README.md"; then
  echo "README.md does not show the version $version"
  failed=1
fi
exit $failed
