#!/usr/bin/env bash
# Formats manual pages as man does and fails on any warning of the formatter.
#   man_page_test.sh PAGE...
set -u
failed=0
for page in "$@"; do
  warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  status=$?
  if ((status != 0)) || [[ -n $warnings ]]; then
    echo "$page: status $status"
    echo "$warnings"
    failed=1
  fi
done
exit $failed
