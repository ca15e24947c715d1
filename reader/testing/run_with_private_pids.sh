#!/usr/bin/env bash
# Runs a test of the running game in a PID namespace of its own, with its own /proc, so that
# it finds only the fake games it starts itself and never another test run's on the same
# machine. Root makes the namespace directly, another user inside a user namespace that maps
# only itself. The test runs as pid 2 under a shell: pid 1 of a namespace adopts every orphan,
# and the game launcher's tests check who adopts them.
# Where the machine allows neither, the test runs as it is and is told so (VQ_PRIVATE_PIDS=0).
# Usage: run_with_private_pids.sh PROGRAM [ARGUMENT...]
set -u
if [ "$(id -u)" = 0 ]; then
    flags=(--pid --mount-proc --kill-child)
else
    flags=(--map-current-user --pid --mount-proc --kill-child)
fi
if unshare "${flags[@]}" true 2>/dev/null; then
    exec unshare "${flags[@]}" env VQ_PRIVATE_PIDS=1 sh -c '"$@" & wait $!' sh "$@"
fi
echo "run_with_private_pids: this machine allows no private PID namespace; the test sees every process" >&2
VQ_PRIVATE_PIDS=0 exec "$@"
