# The start of the shell tests that run quel31 on each engine, sourced with the program as its argument: checks
# that the test services gave a PostgreSQL database and its account, then makes a scratch folder (removed at the
# end) the current one. Sets quel31 (the program's full path), tmp and status=0.
quel31=$(realpath "$1")
if [[ -z ${QUERLINE_TEST_PG:-} || -z ${QUERLINE_TEST_PG_USER:-} || -z ${QUERLINE_TEST_PG_PASSWORD:-} ]]; then
  echo "QUERLINE_TEST_PG, QUERLINE_TEST_PG_USER and QUERLINE_TEST_PG_PASSWORD must be set" >&2
  exit 1
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp"
status=0
