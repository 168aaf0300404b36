#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the sample run need,
# asking apt only when one of them is missing.
set -euo pipefail
pkgs=(cmake ninja-build g++ pkg-config
      qt6-base-dev qt6-qpa-plugins libsqlite3-dev libssl-dev libxcb1-dev
      libgtest-dev libgmock-dev
      xvfb xauth xdotool openbox wmctrl fonts-dejavu-core poppler-utils locales sqlite3)
missing=()
# How root's rights are had: already root, through sudo, or not at all (a
# normal user on a machine without sudo is told what to run as root).
SUDO=""
root=1
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null; then SUDO=sudo; else root=0; fi
fi
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# Locales for the tests that check nothing follows the user's locale: a
# Turkish one (there "i" has no ASCII capital) and a Spanish one (a decimal
# comma); without them those tests are skipped.
sin_locale=()
for l in tr_TR es_ES; do
  locale -a 2>/dev/null | grep -qi "^$l\\.utf-\\?8\$" || sin_locale+=("$l")
done
localedef_de() { echo "localedef -i $1 -f UTF-8 $1.UTF-8"; }
if [ "$root" -eq 0 ]; then
  if ((${#missing[@]})); then
    comando="apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
    for l in "${sin_locale[@]}"; do comando+=" && $(localedef_de "$l")"; done
    echo "setup: missing Debian packages: ${missing[*]}" >&2
    for l in "${sin_locale[@]}"; do echo "setup: missing locale: $l.UTF-8" >&2; done
    echo "setup: there is no sudo to install them; run this as root, then this script again:" >&2
    echo "  su -c '$comando'" >&2
    exit 1
  fi
  for l in "${sin_locale[@]}"; do
    echo "setup: no $l.UTF-8 locale; the tests that use it are skipped" \
         "(as root, \`su -c '$(localedef_de "$l")'\` makes it)"
  done
  exit 0
fi
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
for l in "${sin_locale[@]}"; do
  $SUDO $(localedef_de "$l") ||
    echo "setup: no $l.UTF-8 locale; the tests that use it are skipped"
done
