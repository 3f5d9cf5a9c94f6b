#!/usr/bin/env bash
# A refused logon on each engine. With a script piped in, quel31 must end at once with a failure status and
# its message, and never take the script's lines for a user name and password (nothing of the script may
# run, on the default database or anywhere). At a terminal (a pseudo-terminal here) the user gets three
# tries, the last answered with a good logon.
#   logon_test.sh QUEL31
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../../tests/engine_test_start.sh" "$1"
fail() { echo "FAIL: $*"; status=1; }
run() {  # LOGON: quel31 with the logon and a script on standard input; output in out.txt, status in $code
  env -i PATH="$PATH" HOME="$tmp" XDG_DATA_HOME="$tmp/data" LANG=C.UTF-8 "$quel31" -S "$1" \
    <script.sql >out.txt 2>&1
  code=$?
}
printf 'create table oops(a int);\nprompt the script ran\nexit 0\n' >script.sql

refused_pg="$QUERLINE_TEST_PG_USER/wrong-password@$QUERLINE_TEST_PG"
refused_sqlite="/@$tmp/no/such/folder/x.db"
for logon in "$refused_pg" "$refused_sqlite"; do
  run "$logon"
  ((code != 0)) || fail "$logon: exit status 0"
  grep -q "Connection error" out.txt || fail "$logon: no connection error shown"
  grep -q "input does not come from a terminal" out.txt || fail "$logon: no word on why it ends"
  grep -q "script ran" out.txt && fail "$logon: the script ran"
  [[ -e $tmp/data/querline/default.db ]] && fail "$logon: the default database was opened"
  ((status == 0)) || cat out.txt
done

# At a terminal: the command line's logon and a second try fail, the third succeeds.
python3 - "$quel31" "$refused_pg" "$QUERLINE_TEST_PG_USER@$QUERLINE_TEST_PG" "$QUERLINE_TEST_PG_PASSWORD" \
  "$tmp" <<'PYTHON' >pty.txt 2>&1 || { fail "at a terminal"; cat pty.txt; }
import os, pty, select, sys, termios, time
program, refused, good_user, password, home = sys.argv[1:]
pid, fd = pty.fork()
if pid == 0:
    os.execve(program, [program, refused],
              {"PATH": os.environ["PATH"], "HOME": home, "XDG_DATA_HOME": home + "/data", "LANG": "C.UTF-8"})
seen = b""
def wait_for(text, seconds=20):
    global seen
    end = time.time() + seconds
    while text.encode() not in seen:
        if time.time() > end:
            sys.exit("never saw %r in %r" % (text, seen.decode(errors="replace")))
        ready, _, _ = select.select([fd], [], [], 0.2)
        if ready:
            try:
                seen += os.read(fd, 4096)
            except OSError:
                break
def answer(prompt, text, hidden=False):
    global seen
    wait_for(prompt)
    seen = seen[seen.index(prompt.encode()) + len(prompt):]
    # A hidden read turns echo off after its prompt and drops what was typed before, as terminals do: type
    # only once the terminal stopped echoing.
    end = time.time() + 20
    while hidden and termios.tcgetattr(fd)[3] & termios.ECHO and time.time() < end:
        time.sleep(0.05)
    os.write(fd, text.encode() + b"\r")
answer("User name: ", "nobody/wrong@" + refused.split("@", 1)[1])
answer("User name: ", good_user)
answer("Password: ", password, hidden=True)
answer("SQL> ", "exit 6")
_, code = os.waitpid(pid, 0)
if os.waitstatus_to_exitcode(code) != 6:
    sys.exit("exit status %d, not 6: %r" % (os.waitstatus_to_exitcode(code), seen))
PYTHON
exit $status
