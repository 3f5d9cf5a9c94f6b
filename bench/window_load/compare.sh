#!/bin/sh
# Runs both sides and prints ours, QUiLoader's and the ratio (at most 0.5 is the goal).
ours=$("$1") || exit 1
qt=$("$2") || exit 1
echo "$ours" | while read -r name value; do
  other=$(echo "$qt" | awk -v n="$name" '$1 == n { print $2 }')
  awk -v n="$name" -v a="$value" -v b="$other" \
    'BEGIN { printf "%-16s ours %8.1f ms  QUiLoader %8.1f ms  ratio %.2f %s\n", n, a, b, a / b, (a <= b / 2 ? "" : "MISS") }'
done
