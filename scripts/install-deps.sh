#!/usr/bin/env bash
# Installs what building and testing need on a fresh Debian machine (as root).
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config qt6-base-dev libqt6sql6-sqlite sqlite3 libsqlite3-dev
          qt6-translations-l10n xvfb xauth)
# The sanitizer build: clang and its runtime libraries.
packages+=(clang-14 libclang-rt-14-dev)
# The database tests on a PostgreSQL server: the server and Qt's driver for it.
packages+=(postgresql libqt6sql6-psql)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
