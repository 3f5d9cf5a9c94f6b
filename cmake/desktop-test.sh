# The common start of the desktop test scripts, sourced by them after `set -u`:
#   needs_display_and TOOL...   ends the script with FAIL unless DISPLAY names an X server and each tool is there
#   pid                         the program under test; `cleanup` (also run at exit) ends it if it still runs
needs_display_and() {
  [[ -n ${DISPLAY:-} ]] || { echo "FAIL: DISPLAY must name an X server (cmake/test-services.sh starts one)"; exit 1; }
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing"; exit 1; }
  done
}

pid=
cleanup() {
  if [[ -n $pid ]] && kill -0 "$pid" 2>/dev/null; then kill "$pid"; wait "$pid" 2>/dev/null; fi
  pid=
}
trap cleanup EXIT
