#!/usr/bin/env bash
# Renders the application icons of the web app manifest from the logo drawing,
# with Debian's rsvg-convert (package librsvg2-bin). The PNGs are committed; run
# this again after changing src/assets/logo.svg.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v rsvg-convert >/dev/null; then
  echo "make-icons: rsvg-convert is missing; install the Debian package librsvg2-bin" >&2
  exit 1
fi

mkdir -p public/icons
for size in 192 256 512; do
  rsvg-convert --width "$size" --height "$size" --output "public/icons/icon-${size}x${size}.png" \
    src/assets/logo.svg
  echo "make-icons: public/icons/icon-${size}x${size}.png"
done
