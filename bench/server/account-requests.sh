#!/usr/bin/env bash
# Requests per second of the account endpoints on loopback, measured with wrk: password sign-in (one
# argon2id verification each) and the profile read behind the bearer check, with 50 concurrent
# connections by default. Builds nothing: it runs the binary that scripts/build produced.
#
# Usage: bench/server/account-requests.sh [SERVER_BINARY]
#   SERVER_BINARY   default build/server/velmor-server
#   DURATION        per measurement, default 10s
#   CONNECTIONS     default 50
#   THREADS         wrk threads, default 2
set -euo pipefail
cd "$(dirname "$0")/../.."

server="${1:-build/server/velmor-server}"
duration="${DURATION:-10s}"
connections="${CONNECTIONS:-50}"
threads="${THREADS:-2}"

command -v wrk >/dev/null || { echo "bench: wrk is missing (scripts/install-deps installs it)" >&2; exit 1; }
[ -x "$server" ] || { echo "bench: no server binary at $server (run scripts/build)" >&2; exit 1; }

source bench/server/start-server.sh

# The limits per client address would answer 429 to a benchmark from one address; lift them.
start_server "$server" --data-dir "$work/data" --client-dir "$work/no-client" --auth-limit 1000000

# An account made by the crypto library from a published test phrase and the password "Passw0rd!".
digest=e66860546f18cdbbcd86b35e18b525bffc67f772c650cedfe3ff7a0026fa1dee
public_key=0x020a689d5bcd523c8572bf03fc0c11f0b7d2f6deccdddf80a8bcfa0c8fee6d11b7
phrase=3e7e5a1df55b84e12e2e6a0ed0a6a5a1:ec3f54ff8396c536790887807cbbe136b6b8938923fd4eb48e778757356ede77ed571038ee9e944892ac531dc1a71e98c8d9b4ed976f737b7d21d19c6b356b0212a6395a1ffe78465a166a2efd090d1e1aa952e81b4e747f814f6e52de0c3782
curl -fsS -o /dev/null -H 'Content-Type: application/json' "$address/v1/auth/sign-up" \
  -d "{\"name\":\"Bench User\",\"username\":\"bench.user\",\"password\":\"$digest\",\"encryptedSeedPhrase\":\"$phrase\",\"publicKey\":\"$public_key\",\"captcha\":\"\"}"
sign_in_body="{\"username\":\"bench.user\",\"password\":\"$digest\"}"
token="$(curl -fsS -H 'Content-Type: application/json' "$address/v1/auth/sign-in" -d "$sign_in_body" |
  sed -n 's/.*"accessToken":"\([0-9a-f]*\)".*/\1/p')"
[ -n "$token" ] || { echo "bench: sign-in failed" >&2; exit 1; }

cat >"$work/sign-in.lua" <<LUA
wrk.method = "POST"
wrk.body = '$sign_in_body'
wrk.headers["Content-Type"] = "application/json"
LUA

echo "velmor-server $address, $(nproc) cores, wrk -t$threads -c$connections -d$duration"
echo
echo "== POST /v1/auth/sign-in"
wrk -t"$threads" -c"$connections" -d"$duration" --latency -s "$work/sign-in.lua" "$address/v1/auth/sign-in"
echo
echo "== GET /v1/users/profile"
wrk -t"$threads" -c"$connections" -d"$duration" --latency -H "Authorization: Bearer $token" "$address/v1/users/profile"
