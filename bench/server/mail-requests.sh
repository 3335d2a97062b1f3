#!/usr/bin/env bash
# Message endpoints under load: fills one Inbox with COUNT messages (default 100000) through the storage
# layer, starts the server on that data, and measures the first page and searches one at a time and
# with 50 concurrent kept-alive clients (median, 99th percentile, requests per second), then submits
# (bench/server/mail_load.cc). Builds nothing: it runs what scripts/build produced.
#
# Usage: bench/server/mail-requests.sh [BUILD_DIR]
#   BUILD_DIR   default build (an optimised build gives the figures worth recording)
#   COUNT       messages in the Inbox, default 100000
set -euo pipefail
cd "$(dirname "$0")/../.."

build="${1:-build}"
count="${COUNT:-100000}"
server="$build/server/velmor-server"
load="$build/bench/server/velmor_mail_load"
[ -x "$server" ] || { echo "bench: no server binary at $server (run scripts/build)" >&2; exit 1; }
[ -x "$load" ] || { echo "bench: no load program at $load (build the velmor_mail_load target)" >&2; exit 1; }

source bench/server/start-server.sh

mkdir -p "$work/data"
start=$(date +%s)
token="$("$load" seed "$work/data" "$count")"
echo "seeded $count messages in $(( $(date +%s) - start )) s"

start_server "$server" --data-dir "$work/data" --client-dir "$work"
echo "velmor-server $address, $(nproc) cores"
"$load" measure "${address##*:}" "$token"
