#!/usr/bin/env bash
# Makes sure the system packages that Ravelin's build needs are installed, before anything is
# built: checks the groups asked for against tools/packages.txt and installs what is missing
# with the system's package manager (apt-get on Debian and Ubuntu, as root or through sudo;
# Homebrew on macOS). Where nothing can be installed it stops with one message that names the
# missing packages and the command that installs them.
#
#     tools/ensure_packages.sh [--list FILE] GROUP...
#
# Checking a complete machine asks no package manager: it only looks for the commands, headers
# and files that the list names, so it costs a few milliseconds.
set -euo pipefail

list="$(dirname "$0")/packages.txt"
if [[ ${1-} == --list ]]; then
  list=$2
  shift 2
fi
if (($# == 0)); then
  echo "usage: $0 [--list FILE] GROUP..." >&2
  exit 2
fi
groups=" $* "

present() {
  local probe=$1 folder
  case $probe in
    command:*) command -v "${probe#command:}" >/dev/null 2>&1 ;;
    file:*) [[ -r ${probe#file:} ]] ;;
    header:*)
      for folder in /usr/include /usr/local/include /opt/homebrew/include; do
        [[ -r $folder/${probe#header:} ]] && return 0
      done
      return 1
      ;;
    *)
      echo "$list: cannot tell whether '$probe' is present" >&2
      exit 2
      ;;
  esac
}

manager=none
if [[ $(uname -s) == Darwin ]]; then
  command -v brew >/dev/null 2>&1 && manager=brew
elif command -v apt-get >/dev/null 2>&1; then
  manager=apt
fi

missing=()  # the missing packages, as this system's package manager names them
described=()  # the same, with what was looked for
while read -r group debian homebrew probe; do
  [[ -z $group || $group == \#* || $groups != *" $group "* ]] && continue
  present "$probe" && continue
  package=$debian
  if [[ $manager == brew ]]; then
    # Homebrew has no package for it: the system brings it, or the test that needs it skips.
    [[ $homebrew == - ]] && continue
    package=$homebrew
  fi
  [[ " ${missing[*]-} " == *" $package "* ]] && continue
  missing+=("$package")
  described+=("$package (${probe#*:})")
done <"$list"

((${#missing[@]} == 0)) && exit 0

# How this machine can install them: directly, through sudo, or not at all.
as_root=""
can_install=yes
case $manager in
  apt)
    install_command="apt-get install ${missing[*]}"
    if ((EUID != 0)); then
      install_command="sudo $install_command"
      as_root=sudo
      # sudo that would ask for a password with no terminal to ask on cannot help either.
      if ! command -v sudo >/dev/null 2>&1 || { [[ ! -t 0 ]] && ! sudo -n true 2>/dev/null; }; then
        can_install=no
      fi
    fi
    ;;
  brew) install_command="brew install ${missing[*]}" ;;
  *)
    install_command="your system's package manager (Debian names given)"
    can_install=no
    ;;
esac

if [[ $can_install == no ]]; then
  {
    echo "Ravelin cannot be built yet: these packages are missing: ${described[*]}."
    echo "Install them with $install_command"
    echo "(as root or as a user allowed to install software), then run make again."
  } >&2
  exit 1
fi

echo "Installing what Ravelin needs: ${missing[*]}" >&2
if [[ $manager == apt ]]; then
  $as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $as_root env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
else
  brew install "${missing[@]}"
fi
