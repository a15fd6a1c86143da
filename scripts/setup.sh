#!/usr/bin/env bash
# Installs what building, running and testing ZUVO Duzov need: Debian packages
# that are missing, then the pages' npm packages. Safe to run again: it only
# installs what is not there yet.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)

packages=(
  build-essential cmake pkg-config clang-format clang-tidy clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev libsqlite3-dev sqlite3
  libgtk-3-dev libwebkit2gtk-4.1-dev webkit2gtk-driver libglib2.0-dev-bin
  xvfb xauth dbus dbus-x11 xdotool at-spi2-core x11-utils python3
  chromium poppler-utils openssl librsvg2-bin fonts-noto-color-emoji fonts-noto-core zbar-tools
  g++-mingw-w64-x86-64-posix wine64 googletest
  libssl-dev libsecret-1-dev gnome-keyring python3-cryptography libpq-dev postgresql
  dpkg-dev file lintian desktop-file-utils appstream man-db
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

# Node.js may come from Debian or from elsewhere (with its own npm); only a missing
# command asks for Debian's.
command -v node >/dev/null 2>&1 || missing+=(nodejs)
command -v npm >/dev/null 2>&1 || missing+=(npm)

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing Debian packages: ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then
    echo "setup: these Debian packages are missing and installing them needs root: ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# clang-tidy 22 (from the security archive's newer LLVM) runs make tidy four times as fast as
# the default clang-tidy above; where the archive lacks it, make tidy uses the default one.
# A miss is remembered in build-tidy/, so every later stage does not ask the archive again.
no_tidy_22="$here/build-tidy/clang-tidy-22-unavailable"
if ! command -v clang-tidy-22 >/dev/null 2>&1 && [ ! -f "$no_tidy_22" ] && [ "$(id -u)" -eq 0 ]; then
  echo "setup: installing clang-tidy-22"
  export DEBIAN_FRONTEND=noninteractive
  apt-get install -y -qq --no-install-recommends clang-tidy-22 ||
    { apt-get update -qq && apt-get install -y -qq --no-install-recommends clang-tidy-22; } ||
    { echo "setup: clang-tidy-22 is not in this machine's archive; make tidy uses clang-tidy"
      mkdir -p "$(dirname "$no_tidy_22")" && touch "$no_tidy_22"; }
fi

# npm ci only when the lock file changed since the last install.
cd "$here/pages"
stamp=node_modules/.duzov-lock-stamp
if [ ! -f "$stamp" ] || ! cmp -s package-lock.json "$stamp"; then
  echo "setup: installing the pages' npm packages (npm ci)"
  npm ci --no-audit --no-fund
  cp package-lock.json "$stamp"
fi
