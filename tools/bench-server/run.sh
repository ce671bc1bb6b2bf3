#!/usr/bin/env bash
# Server throughput on loopback, each figure beside the bare endpoint of the same HTTP stack
# (paver-bare-http: the same transport, an endpoint that does no work) in the same run:
#   - at 64 connections: bare, durable uploads, new registrations (a durable write each) and known
#     registrations (a read), with p99 latency;
#   - known registrations at 64 connections with the device id alone, then padded to the 8 KiB body
#     cap with about 2,700 distinct empty fields: the cost of many fields beside one;
#   - uploads at 1, 8, 64, 256 and 1024 connections, each against bare at as many;
#   - uploads at 64 connections while 1000 slow connections are held (paver-slow-clients trickles
#     a request head one byte a second on each), against uploads without them measured just before.
# Each write run also prints the write-ahead log's peak size, and the end its size once writes stop.
# The machine's load average is printed first and last: on a shared machine it moves the figures.
# Every upload is durable before its reply, so the figures include the disk syncs.
#
# usage: tools/bench-server/run.sh [BUILD_DIR] [SECONDS]
# BUILD_DIR should be an optimised build without sanitizers (e.g. -DCMAKE_BUILD_TYPE=Release).
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../../build-release}"
seconds="${2:-5}"
slow_connections=1000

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
slow_bin="$build/bench/server/paver-slow-clients"
if [[ ! -x "$server_bin" || ! -x "$bare_bin" || ! -x "$slow_bin" ]]; then
    "$here/../deps.sh"
    cmake -S "$here/../.." -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$build" -j "$(nproc)" --target paver-server paver-bare-http paver-slow-clients
fi

# 1024 connections for wrk and as many for each server, plus the slow ones.
ulimit -n "$(ulimit -Hn)"

work="$(mktemp -d)"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Starts a program that prints a line with MARKER and, for servers, sets started_url to the
# address it printed. Not run in a subshell, so the cleanup knows every process it has to stop.
started_url=""
start() {
    local out="$1" marker="$2"; shift 2
    "$@" >"$out" 2>&1 &
    pids+=($!)
    for _ in $(seq 200); do
        if grep -q "$marker" "$out"; then
            started_url="$(grep -o 'http://[^ ]*' "$out" | head -1 || true)"
            return
        fi
        sleep 0.05
    done
    echo "did not start: $(cat "$out")" >&2
    exit 1
}

wal_size() { stat -c %s "$work/bench.db-wal" 2>/dev/null || echo 0; }
mib() { awk -v b="$1" 'BEGIN { printf "%.1f MiB", b / 1048576 }'; }

# Samples the write-ahead log's size every 20 ms until killed; writes the largest seen to $1.
sample_wal() {
    local peak=0 size
    trap "echo \$peak >'$1'; exit 0" TERM
    while :; do
        size="$(wal_size)"
        ((size > peak)) && peak="$size"
        sleep 0.02
    done
}

declare -A rate p99
run() {
    local name="$1" connections="$2" base="$3" script="$4"; shift 4
    local out="$work/$name.txt"
    local threads=$((connections < 8 ? connections : 8))
    local sampler="" wal=""
    if [[ "$script" == register-new.lua || "$script" == upload.lua ]]; then
        sample_wal "$work/$name.wal" &
        sampler=$!
    fi
    wrk -t"$threads" -c"$connections" -d"${seconds}s" --latency -s "$here/$script" "$base" -- "$@" >"$out"
    if [[ -n "$sampler" ]]; then
        kill -TERM "$sampler"
        wait "$sampler" 2>/dev/null || true
        wal="   wal peak $(mib "$(cat "$work/$name.wal" 2>/dev/null || echo 0)")"
    fi
    rate[$name]="$(awk '/^Requests\/sec:/ {print $2}' "$out")"
    p99[$name]="$(awk '$1 == "99%" {print $2}' "$out")"
    local errors
    errors="$(awk -F': ' '/^non-2xx or socket errors/ {print $2}' "$out")"
    printf '%-20s %5s conn %10s req/s   p99 %-9s errors %s%s\n' "$name" "$connections" "${rate[$name]}" \
        "${p99[$name]}" "${errors:-?}" "$wal"
}
ratio() { # name of the figure, name of its reference
    awk -v n="$1" -v r="${rate[$1]}" -v b="${rate[$2]}" -v ref="$2" \
        'BEGIN { printf "%-20s %6.1f%% of %s\n", n, 100 * r / b, ref }'
}

start "$work/server.log" "listening on" "$server_bin" --port 0 --db "$work/bench.db"
base="$started_url"
start "$work/bare.log" "listening on" "$bare_bin" 0
bare="$started_url"
echo "paver-server at $base, bare endpoint at $bare; ${seconds}s each; $(uptime | grep -o 'load average.*')"
echo

echo "At 64 connections:"
run bare-64 64 "$bare" bare.lua
run register-new-64 64 "$base" register-new.lua "run$$"
sqlite3 "$work/bench.db" "SELECT mobile_id FROM users ORDER BY random() LIMIT 5000" >"$work/ids.txt"
sqlite3 "$work/bench.db" "SELECT email FROM users ORDER BY random() LIMIT 5000" >"$work/emails.txt"
run register-known-64 64 "$base" register-known.lua "$work/ids.txt"
run upload-64 64 "$base" upload.lua "$work/emails.txt"
echo
echo "Known registrations at 64 connections, one field, then 8 KiB of many fields:"
run form-one-field 64 "$base" register-known.lua "$work/ids.txt" one
run form-many-fields 64 "$base" register-known.lua "$work/ids.txt" many
echo
echo "Uploads by connections:"
for c in 1 8 256 1024; do
    run "bare-$c" "$c" "$bare" bare.lua
    run "upload-$c" "$c" "$base" upload.lua "$work/emails.txt"
done
echo
echo "Uploads at 64 connections without, then with $slow_connections slow connections held:"
run upload-64-plain 64 "$base" upload.lua "$work/emails.txt"
port="${base##*:}"
start "$work/slow.log" "holding" "$slow_bin" "$port" "$slow_connections"
run upload-64-slow 64 "$base" upload.lua "$work/emails.txt"
kill "${pids[-1]}"
echo "wal $(mib "$(wal_size)") as the writes stop, $(sleep 3 && mib "$(wal_size)") 3 s later"

kill "${pids[0]}"
wait "${pids[0]}" 2>/dev/null || true
grep "stopped after" "$work/server.log" | sed 's/^paver-server /server: /'
grep "limit hit" "$work/server.log" | tail -3 || true

echo
for name in upload-64 register-new-64 register-known-64; do ratio "$name" bare-64; done
ratio form-many-fields form-one-field
for c in 1 8 64 256 1024; do ratio "upload-$c" "bare-$c"; done
ratio upload-64-slow upload-64-plain
uptime | grep -o 'load average.*'
