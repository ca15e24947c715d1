#!/usr/bin/env bash
# Passes when the reader library reads other processes (process_vm_readv) and references
# nothing that writes, stops or traces one, nor a raw syscall() that could hide such a call.
set -euo pipefail
library=$1
undefined=$(nm --undefined-only --format=just-symbols "$library" | sort -u)
if ! grep -qx 'process_vm_readv' <<<"$undefined"; then
  echo "expected a reference to process_vm_readv in $library" >&2
  exit 1
fi
forbidden=$(grep -xE 'process_vm_writev|ptrace|syscall|kill|tgkill|pidfd_send_signal' <<<"$undefined" || true)
if [ -n "$forbidden" ]; then
  echo "the reader library references: $forbidden" >&2
  exit 1
fi
