#!/usr/bin/env bash
# Runs a command in a private D-Bus session bus with a GNOME keyring whose login
# collection is unlocked, so that a test reaches a real Secret Service without touching
# the user's own keyring. The keyring lives in a temporary home that is removed at the
# end; the whole run is bounded in time.
#   SecretServiceSession.sh <command> [arguments...]
set -euo pipefail

for tool in dbus-run-session gnome-keyring-daemon timeout; do
  if ! command -v "$tool" >/dev/null; then
    echo "SecretServiceSession: $tool is missing (scripts/deps.sh installs it)" >&2
    exit 1
  fi
done

home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/runtime" "$home/data" "$home/config"
chmod 700 "$home/runtime"
export HOME="$home" XDG_RUNTIME_DIR="$home/runtime" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config"
unset DBUS_SESSION_BUS_ADDRESS GNOME_KEYRING_CONTROL

# Inside the bus: start the keyring with the login collection unlocked (the password comes
# on standard input), wait until its Secret Service name is on the bus, then run the command.
timeout --kill-after=5 90 dbus-run-session -- bash -c '
  printf "velmora-test" | gnome-keyring-daemon --unlock --components=secrets >/dev/null
  for _ in $(seq 1 50); do
    if dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
         org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q "boolean true"; then
      break
    fi
    sleep 0.1
  done
  exec "$@"
' secret-service-session "$@"
