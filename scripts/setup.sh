#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the sample run need,
# asking apt only when one of them is missing.
set -euo pipefail
pkgs=(cmake ninja-build g++ pkg-config
      qt6-base-dev qt6-qpa-plugins libsqlite3-dev libssl-dev libxcb1-dev
      libgtest-dev libgmock-dev
      xvfb xauth xdotool openbox wmctrl fonts-dejavu-core poppler-utils locales)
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
# A Turkish locale, for the tests that check nothing follows the user's
# locale (there "i" has no ASCII capital); without it they are skipped.
turco=1
locale -a 2>/dev/null | grep -qi '^tr_TR\.utf-\?8$' || turco=0
localedef_tr=(localedef -i tr_TR -f UTF-8 tr_TR.UTF-8)
if [ "$root" -eq 0 ]; then
  if ((${#missing[@]})); then
    comando="apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
    [ "$turco" -eq 1 ] || comando+=" && ${localedef_tr[*]}"
    echo "setup: missing Debian packages: ${missing[*]}" >&2
    [ "$turco" -eq 1 ] || echo "setup: missing locale: tr_TR.UTF-8" >&2
    echo "setup: there is no sudo to install them; run this as root, then this script again:" >&2
    echo "  su -c '$comando'" >&2
    exit 1
  fi
  if [ "$turco" -eq 0 ]; then
    echo "setup: no tr_TR.UTF-8 locale; the tests that use it are skipped" \
         "(as root, \`su -c '${localedef_tr[*]}'\` makes it)"
  fi
  exit 0
fi
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
if [ "$turco" -eq 0 ]; then
  $SUDO "${localedef_tr[@]}" ||
    echo "setup: no tr_TR.UTF-8 locale; the tests that use it are skipped"
fi
