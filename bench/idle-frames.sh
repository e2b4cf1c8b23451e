#!/usr/bin/env bash
# Idle cost of the app: runs the real app on the start screen, untouched, against the stand-in
# service (throw-away data folders, a free port), and reports the frames it renders per second,
# its CPU use and its memory over the measured span. Two runs: the brand logo, and a large custom
# logo (a 4000 x 3000 JPEG) switched on. Frames are counted from Qt's own render-loop timing log
# (qt.scenegraph.time.renderloop: one "frame rendered" line per frame, whichever the render loop).
# Usage: bench/idle-frames.sh [BUILD_DIR] [SECONDS]   (defaults: build, 60)
# BRELLOW_BENCH_PLATFORM=xvfb runs on a virtual X display instead of Qt's offscreen platform.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build}
seconds=${2:-60}
warmup=8   # the loading animation, the settings download and its install come first
platform=${BRELLOW_BENCH_PLATFORM:-offscreen}
app="$build/app/brellow-fennix"
server="$build/server/brellow-server"
setup="$build/bench/bench_idle_setup"
for bin in "$app" "$server" "$setup"; do
  [ -x "$bin" ] || { echo "missing $bin: build it first (cmake --build $build)" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/brellow-idle.XXXXXX")
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

if [ "$platform" = xvfb ]; then
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  pids+=($!)
  for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || { echo "Xvfb did not start (see $work/xvfb.log)" >&2; exit 1; }
  export DISPLAY=":$(cat "$work/display")" QT_QPA_PLATFORM=xcb
else
  export QT_QPA_PLATFORM=offscreen
fi

if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="$work/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
fi

ticks=$(getconf CLK_TCK)
# utime + stime of a process, in clock ticks (fields 14 and 15 of /proc/PID/stat, counted after
# the command name, which may hold spaces).
cpu_ticks() { sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }

run_case() {
  local name=$1 logo=${2:-}
  local dir="$work/$name"
  mkdir -p "$dir/app" "$dir/server"
  QT_QPA_PLATFORM=offscreen "$setup" "$dir/app" $logo

  "$server" serve --data "$dir/server" --host 127.0.0.1 --port 0 >"$dir/server.out" 2>"$dir/server.log" &
  local server_pid=$!
  pids+=($server_pid)
  local url=""
  for _ in $(seq 100); do
    url=$(sed -n 's/^listening on //p' "$dir/server.out" 2>/dev/null)
    [ -n "$url" ] && break
    kill -0 "$server_pid" 2>/dev/null || { echo "the stand-in service did not start (see $dir/server.log)" >&2; exit 1; }
    sleep 0.1
  done
  [ -n "$url" ] || { echo "the stand-in service did not start" >&2; exit 1; }

  QT_LOGGING_RULES="qt.scenegraph.time.renderloop.debug=true" \
  QT_MESSAGE_PATTERN="%{time process} %{category}: %{message}" \
    "$app" --data "$dir/app" --service "$url" --quit-after $(((warmup + seconds + 2) * 1000)) 2>"$dir/app.log" &
  local app_pid=$!
  pids+=($app_pid)

  sleep "$warmup"
  kill -0 "$app_pid" 2>/dev/null || { echo "the app ended early (see $dir/app.log)" >&2; cat "$dir/app.log" >&2; exit 1; }
  local cpu0 t0 cpu1 t1 rss
  cpu0=$(cpu_ticks "$app_pid"); t0=$(date +%s.%N)
  sleep "$seconds"
  cpu1=$(cpu_ticks "$app_pid"); t1=$(date +%s.%N)
  rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$app_pid/status")
  wait "$app_pid" || true
  kill "$server_pid" 2>/dev/null || true
  wait "$server_pid" 2>/dev/null || true

  # Frames whose log line falls in the measured span (seconds since the app started).
  local frames
  frames=$(awk -v from="$warmup" -v to="$((warmup + seconds))" \
    'tolower($0) ~ /frame rendered/ { t = $1 + 0; if (t >= from && t < to) n++ } END { print n + 0 }' "$dir/app.log")
  awk -v name="$name" -v f="$frames" -v s="$seconds" -v c0="$cpu0" -v c1="$cpu1" -v t0="$t0" -v t1="$t1" \
      -v hz="$ticks" -v rss="$rss" 'BEGIN {
    printf "%-22s %6d frames in %d s: %5.2f frames/s, CPU %5.2f %% of one core, resident %6.1f MB\n",
           name, f, s, f / s, 100 * (c1 - c0) / hz / (t1 - t0), rss / 1024
  }'
}

echo "Idle start screen, $seconds s after a $warmup s start, platform $platform:"
run_case "brand logo"
run_case "custom logo 4000x3000" 4000x3000
