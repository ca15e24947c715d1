#!/usr/bin/env bash
# Runs a keyring test program in a private D-Bus session of its own, with a fresh
# gnome-keyring-daemon whose login keyring is unlocked with a test password, and HOME and the
# XDG folders in a temporary folder. When the session or the daemon cannot start, the program
# still runs, told why in VQ_KEYRING_UNAVAILABLE, so its tests skip with that message.
# With VQ_KEYRING_LOGIN=none no daemon is started and no keyring exists: the session's D-Bus
# starts the daemon when the program first calls the Secret Service, so the program can set
# up first what answers the daemon's prompts.
set -u
program="$1"
shift
for argument in "$@"; do
  if [ "$argument" = "--gtest_list_tests" ]; then exec "$program" "$@"; fi
done

missing=""
command -v gnome-keyring-daemon >/dev/null 2>&1 || missing="gnome-keyring-daemon (package gnome-keyring)"
command -v dbus-run-session >/dev/null 2>&1 || missing="dbus-run-session (package dbus)"
if [ -n "$missing" ]; then
  VQ_KEYRING_UNAVAILABLE="$missing is not installed" exec "$program" "$@"
fi

home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
mkdir -m 700 "$home/run"
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache" \
  XDG_RUNTIME_DIR="$home/run"
# No display: a prompt the daemon would show is dismissed at once instead of waiting for a person.
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS GNOME_KEYRING_CONTROL

dbus-run-session -- bash -c '
  if [ "${VQ_KEYRING_LOGIN:-}" = none ]; then
    :
  elif ! printf %s "velquarine-test-password" |
       gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>"$HOME/keyring.log"; then
    export VQ_KEYRING_UNAVAILABLE="gnome-keyring-daemon did not start: $(head -c 400 "$HOME/keyring.log")"
  fi
  "$@"
' keyring-session "$program" "$@" 2> >(grep -v "Failed to set fd limit" >&2)
