#!/usr/bin/env bash
# Requests per second of the mail service on loopback, measured with wrk for a bounded time each:
# the page (/app, read from disk on every request) and one hashed script asset of the client's build.
# Builds nothing: it runs the binary and the client build that scripts/build produced.
#
# Usage: bench/server/requests-per-second.sh [SERVER_BINARY]
#   SERVER_BINARY   default build/server/velmor-server
#   CLIENT_DIR      default client/dist
#   DURATION        per measurement, default 10s
#   CONNECTIONS     default 8 (the server keeps one worker thread per open connection, 8 by default)
#   THREADS         wrk threads, default 1
set -euo pipefail
cd "$(dirname "$0")/../.."

server="${1:-build/server/velmor-server}"
client_dir="${CLIENT_DIR:-client/dist}"
duration="${DURATION:-10s}"
connections="${CONNECTIONS:-8}"
threads="${THREADS:-1}"

command -v wrk >/dev/null || { echo "bench: wrk is missing (scripts/install-deps installs it)" >&2; exit 1; }
[ -x "$server" ] || { echo "bench: no server binary at $server (run scripts/build)" >&2; exit 1; }
[ -f "$client_dir/index.html" ] || { echo "bench: no client build in $client_dir (run scripts/build)" >&2; exit 1; }
asset="$(cd "$client_dir" && find assets -name 'index-*.js' | sort | head -n 1)"
[ -n "$asset" ] || { echo "bench: no script under $client_dir/assets" >&2; exit 1; }

source bench/server/start-server.sh

start_server "$server" --data-dir "$work/data" --client-dir "$client_dir"

echo "velmor-server $address, $(nproc) cores, wrk -t$threads -c$connections -d$duration"
for path in /app "/$asset"; do
  size="$(curl -fsS -o /dev/null -w '%{size_download}' "$address$path")"
  echo
  echo "== GET $path ($size bytes)"
  wrk -t"$threads" -c"$connections" -d"$duration" --latency "$address$path"
done
