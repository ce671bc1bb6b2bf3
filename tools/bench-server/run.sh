#!/usr/bin/env bash
# Server throughput on loopback: registrations and uploads per second with 64 connections and their
# p99 latency, beside a bare endpoint of the same HTTP library. Every upload is durable before its
# reply, so the figures include the disk syncs.
#
# usage: tools/bench-server/run.sh [BUILD_DIR] [SECONDS] [CONNECTIONS]
# BUILD_DIR should be an optimised build without sanitizers (e.g. -DCMAKE_BUILD_TYPE=Release).
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../../build-release}"
seconds="${2:-10}"
connections="${3:-64}"
wrk_threads=8

# The load generator and the shell used to pick accounts come from Debian packages.
missing=()
command -v wrk >/dev/null || missing+=(wrk)
command -v sqlite3 >/dev/null || missing+=(sqlite3)
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo=""
    [[ "$(id -u)" -eq 0 ]] || sudo="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -q
    $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

server_bin="$build/server/paver-server"
bare_bin="$build/bench/server/paver-bare-http"
if [[ ! -x "$server_bin" || ! -x "$bare_bin" ]]; then
    "$here/../deps.sh"
    cmake -S "$here/../.." -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$build" -j "$(nproc)" --target paver-server paver-bare-http
fi

work="$(mktemp -d)"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Starts a server that prints "listening on http://HOST:PORT" and sets started_url to that address.
# Not run in a subshell, so the cleanup knows every server it has to stop.
started_url=""
start() {
    local out="$1"; shift
    "$@" >"$out" 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do
        if grep -q "listening on" "$out"; then
            started_url="$(grep -o 'http://[^ ]*' "$out" | head -1)"
            return
        fi
        sleep 0.05
    done
    echo "server did not start: $(cat "$out")" >&2
    exit 1
}

declare -A rate p99
run() {
    local name="$1" base="$2" script="$3"; shift 3
    local out="$work/$name.txt"
    wrk -t"$wrk_threads" -c"$connections" -d"${seconds}s" --latency -s "$here/$script" "$base" -- "$@" >"$out"
    rate[$name]="$(awk '/^Requests\/sec:/ {print $2}' "$out")"
    p99[$name]="$(awk '$1 == "99%" {print $2}' "$out")"
    local errors
    errors="$(awk -F': ' '/^non-2xx or socket errors/ {print $2}' "$out")"
    printf '%-16s %10s req/s   p99 %-9s errors %s\n' "$name" "${rate[$name]}" "${p99[$name]}" "${errors:-?}"
}

start "$work/server.log" "$server_bin" --port 0 --db "$work/bench.db"
base="$started_url"
start "$work/bare.log" "$bare_bin" 0
bare="$started_url"
echo "paver-server at $base, bare endpoint at $bare; ${connections} connections, ${seconds}s each"

run bare "$bare" bare.lua
run register-new "$base" register-new.lua "run$$"
sqlite3 "$work/bench.db" "SELECT mobile_id FROM users ORDER BY random() LIMIT 5000" >"$work/ids.txt"
sqlite3 "$work/bench.db" "SELECT email FROM users ORDER BY random() LIMIT 5000" >"$work/emails.txt"
run register-known "$base" register-known.lua "$work/ids.txt"
run upload "$base" upload.lua "$work/emails.txt"

kill "${pids[0]}"
wait "${pids[0]}" 2>/dev/null || true
grep "stopped after" "$work/server.log" | sed 's/^paver-server /server: /'

echo
for name in register-new register-known upload; do
    awk -v n="$name" -v r="${rate[$name]}" -v b="${rate[bare]}" \
        'BEGIN { printf "%-16s %5.1f%% of the bare endpoint\n", n, 100 * r / b }'
done
