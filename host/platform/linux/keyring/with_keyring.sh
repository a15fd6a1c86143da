#!/bin/sh
# Runs a program against a GNOME Keyring of its own: a fresh home folder, a private D-Bus
# session, and the keyring daemon started there with its login keyring unlocked (password
# "test"), so that nothing touches the user's real keyring.
set -eu
home=$(mktemp -d "${TMPDIR:-/tmp}/duzov-keyring-XXXXXX")
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config"
export XDG_RUNTIME_DIR="$home/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
dbus-run-session -- sh -c '
  eval "$(printf test | gnome-keyring-daemon --unlock --components=secrets)"
  "$@"
  status=$?
  kill "$GNOME_KEYRING_PID" 2>/dev/null || true
  exit $status
' with-keyring "$@"
