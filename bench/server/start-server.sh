# Sourced by the benchmark scripts: a scratch directory and a service on an ephemeral loopback port,
# both removed when the script exits.
#   start_server SERVER_BINARY ARGS...   sets $address (http://127.0.0.1:PORT); $work is the scratch directory

work="$(mktemp -d)"
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

start_server() {
  local binary="$1"
  shift
  : >"$work/stdout"
  # The request log goes to /dev/null: one line per request would otherwise be measured as terminal output.
  "$binary" --listen 127.0.0.1:0 "$@" >"$work/stdout" 2>/dev/null &
  server_pid=$!
  address=""
  for _ in $(seq 100); do
    address="$(sed -n 's/^listening on //p' "$work/stdout")"
    [ -n "$address" ] && return 0
    sleep 0.05
  done
  echo "bench: the server did not start" >&2
  exit 1
}
