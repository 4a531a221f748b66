#!/usr/bin/env bash
# Runs a program on an X server of its own (1920x1080, 24 bits), then stops the server.
#   tests/run-on-xvfb.sh program [arguments...]
# The server picks a free display itself and reports it (-displayfd), so tests started side by
# side (ctest -j) cannot race for a number the way xvfb-run -a's probe does. The environment
# passes through, sanitizer settings included. The exit status is the program's.
set -u

if [ $# -eq 0 ]; then
    echo "usage: $0 program [arguments...]" >&2
    exit 2
fi

tmp=$(mktemp -d "${TMPDIR:-/tmp}/lumorra-xvfb.XXXXXX") || exit 1
xvfb="" prog="" guard=""

stop() {
    # Tell the watcher below that we clean up ourselves.
    [ -n "$guard" ] && echo done >&"$guard"
    [ -n "$prog" ] && kill "$prog" 2>/dev/null && wait "$prog" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$tmp"
}
trap stop EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# Only clients holding this cookie may connect, not other users of the machine. The server takes
# every cookie in the file whatever its display number; the clients' entry for the number the
# server chose follows once it is known.
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
export XAUTHORITY=$tmp/auth
: >"$XAUTHORITY"
xauth -q -f "$XAUTHORITY" add :0 MIT-MAGIC-COOKIE-1 "$cookie" || exit 1

mkfifo "$tmp/display" || exit 1
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -auth "$XAUTHORITY" \
    3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
xvfb=$!

# The number arrives once the server accepts connections; end of file means it died first.
display=""
read -r -t 30 display <"$tmp/display"
if ! [[ $display =~ ^[0-9]+$ ]]; then
    echo "run-on-xvfb: Xvfb did not start. Its output:" >&2
    cat "$tmp/xvfb.log" >&2
    exit 1
fi
xauth -q -f "$XAUTHORITY" add ":$display" MIT-MAGIC-COOKIE-1 "$cookie" || exit 1
export DISPLAY=:$display

# In the background, so that a signal to this script is handled at once, not after the program.
"$@" &
prog=$!

# A SIGKILL to this script alone (a runner enforcing a time limit) leaves no trap to run. This
# watcher reads a pipe whose only writer is this script: when the pipe ends without "done", we
# are gone, and the watcher stops the program and the server. (ctest's own timeout kills the
# whole process tree; then only the temporary folder and the display's socket file remain.)
exec {guard}> >(read -r word; [ "$word" = done ] || { kill "$prog" "$xvfb"; rm -rf "$tmp"; } 2>/dev/null)

wait "$prog"
status=$?
prog=""
stop
trap - EXIT
# A program killed by a signal (a crash, an abort) is reported as such, not as an exit code.
if [ "$status" -gt 128 ]; then
    sig=$((status - 128))
    trap - "$sig" 2>/dev/null
    kill -s "$sig" $$
fi
exit "$status"
