#!/usr/bin/env bash
# Throughput of brellow-quote: generates 100,000 job lines (flat sheets and booklets, alternating,
# the quantity varying) and times the command on them, pinned to one core when taskset exists.
# Usage: bench/quote-throughput.sh [path/to/brellow-quote] [lines] [none|empty|few]
# The third argument gives every line a "settings" object: none (the default) gives none, empty
# gives {"generalsettings":{}}, few three keys of three stores with the mark-up varying by line.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bin=${1:-$root/build/cli/brellow-quote}
count=${2:-100000}
settings=${3:-none}
case $settings in none | empty | few) ;; *) echo "settings must be none, empty or few" >&2; exit 2 ;; esac
[ -x "$bin" ] || { echo "no brellow-quote at $bin (give its path)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
awk -v n="$count" -v settings="$settings" 'BEGIN {
  for (i = 0; i < n; i++) {
    own = ""
    if (settings == "empty")
      own = ",\"settings\":{\"generalsettings\":{}}"
    else if (settings == "few")
      own = sprintf(",\"settings\":{\"generalsettings\":{\"MarkUp\":%d},\"advancedPricing\":{\"FSSetup1\":\"50\"},\"myadditionaloperations\":{\"AO1Cost\":0.05}}", i % 60)
    if (i % 2 == 0)
      printf "{\"job\":\"flat\",\"flatW\":3.5,\"flatH\":2,\"FSpaperWidth\":12,\"FSpaperHeigt\":18,\"FSpaperCost\":0,\"FSfrontColor\":\"Full Color\",\"FSbackColor\":\"Black\",\"zeroBleed\":\"No\",\"quantity\":\"%d\",\"FSCoating\":\"Gloss Coating\",\"variableSwitch\":\"No\",\"foldingSwitch\":\"No\",\"laminationSwitch\":\"No\"%s}\n", 100 + i, own
    else
      printf "{\"job\":\"booklet\",\"bookletW\":8.5,\"bookletH\":11,\"coverPaperWidth\":12,\"coverPaperHeigt\":18,\"coverPaperCost\":0,\"insidePaperCost\":0,\"coverColorName\":\"Full Color\",\"insideColorName\":\"Black\",\"inlineBookletMaking\":\"No\",\"quantity\":\"%d\",\"pages\":\"16\",\"perfectBindSwitch\":\"No\",\"FSCoating\":\"None\",\"applyToAll\":\"No\",\"variableSwitch\":\"No\",\"laminationSwitch\":\"No\"%s}\n", 100 + i, own
  }
}' > "$work/jobs.jsonl"

pin=()
command -v taskset >/dev/null && pin=(taskset -c 0)
start=$(date +%s.%N)
"${pin[@]}" "$bin" < "$work/jobs.jsonl" > "$work/quotes.jsonl"
end=$(date +%s.%N)

lines=$(wc -l < "$work/quotes.jsonl")
[ "$lines" -eq "$count" ] || { echo "expected $count quotes, got $lines" >&2; exit 1; }
if grep -q '"error"' "$work/quotes.jsonl"; then echo "some lines were refused" >&2; exit 1; fi
awk -v n="$count" -v m="$settings" -v s="$start" -v e="$end" 'BEGIN { t = e - s; printf "%d jobs (settings: %s) in %.3f s: %.0f jobs/s\n", n, m, t, n / t }'
