#!/usr/bin/env bash
# The balance study: plays every style of player (active, casual, idle) with three seeds for the stated
# length, then draws the charts. Usage: tools/balance_report.sh [--hours N] [--out DIR] [--docs] [more
# fm_balance_sim options, e.g. --seeds 5 or --style active,idle; see build/tools/fm_balance_sim --help].
#   --hours N   length of each run (default 6)
#   --out DIR   where the CSVs, the charts and the summary go (default out/balance/); the targets drawn
#               are docs/balance_targets.csv
#   --docs      also copy the overview chart to docs/balance_overview.png, the README's picture
# FINMERRY_JOBS=N sets the number of compile jobs (default: every core).
# Writes DIR/balance.csv, DIR/events.csv, DIR/overview.png, DIR/level_ups.png, DIR/summary.csv, DIR/summary.md.
set -euo pipefail
cd "$(dirname "$0")/.."
hours=6
out=out/balance
extra=()
docs=0
while [ $# -gt 0 ]; do
  case "$1" in
    --hours) [ $# -ge 2 ] || { echo "balance_report.sh: --hours needs a number" >&2; exit 2; }; hours="$2"; shift 2 ;;
    --hours=*) hours="${1#--hours=}"; shift ;;
    --out) [ $# -ge 2 ] || { echo "balance_report.sh: --out needs a folder" >&2; exit 2; }; out="$2"; shift 2 ;;
    --out=*) out="${1#--out=}"; shift ;;
    --docs) docs=1; shift ;;
    -h|--help) sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) extra+=("$1"); shift ;;
  esac
done
bash tools/setup.sh
echo "balance_report.sh: building the study" >&2
cmake -S . -B build -G Ninja -DFINMERRY_WERROR=ON >/dev/null
cmake --build build --target fm_balance_sim --parallel "${FINMERRY_JOBS:-$(nproc)}" >/dev/null
mkdir -p "$out"
./build/tools/fm_balance_sim --hours "$hours" --csv "$out/balance.csv" --events "$out/events.csv" "${extra[@]}"
# Debian's matplotlib belongs to the system's Python, whatever else is first on the PATH.
py=/usr/bin/python3
[ -x "$py" ] || py=python3
"$py" tools/balance_plot.py "$out/balance.csv" "$out" --events "$out/events.csv" --targets docs/balance_targets.csv
echo "balance_report.sh: the CSV and the charts are in $out/" >&2
if [ "$docs" = 1 ]; then
  cp "$out/overview.png" docs/balance_overview.png
  echo "balance_report.sh: docs/balance_overview.png is the new overview" >&2
fi
