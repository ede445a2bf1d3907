#!/usr/bin/env bash
# The balance study end to end, kept short: its command line, a few minutes of two styles as CSV, and the
# charts drawn from that CSV. Usage: balance_study_test.sh SIM_BINARY PLOT_SCRIPT OUTPUT_DIR
set -euo pipefail
sim="$1"
plot="$2"
out="$3"
rm -rf "$out"
mkdir -p "$out"
fail() { echo "balance_study_test: $*" >&2; exit 1; }

for bad in "--style lazy" "--style active,lazy" "--hours 0" "--hours -2" "--minutes 0" "--seeds 0" "--hours"; do
  code=0
  # shellcheck disable=SC2086
  "$sim" $bad >/dev/null 2>"$out/usage.txt" || code=$?
  [ "$code" -eq 2 ] || fail "'$bad' exited with $code, not 2"
  grep -q "^usage: fm_balance_sim" "$out/usage.txt" || fail "'$bad' printed no usage"
done

# --help explains every option the usage line names.
"$sim" --help >"$out/help.txt" || fail "--help failed"
for opt in $(grep -o -- '--[a-z-]*' <(head -1 "$out/help.txt") | sort -u); do
  grep -Eq -- "^  $opt( |$)" "$out/help.txt" || fail "--help does not explain $opt"
done

"$sim" --style active,idle --seeds 2 --minutes 3 --csv "$out/study.csv" --events "$out/events.csv" --data-dir "$out/runs" 2>"$out/progress.txt" ||
  fail "the short study failed (see $out/progress.txt)"
head -1 "$out/study.csv" | grep -q "^style,seed,minute,level,xp,best_fish,best_on_board,tanks,coins,income_per_s,purchases,videos_watched," ||
  fail "the CSV header"
# Minutes 0 to 3 of each of the four runs.
[ "$(tail -n +2 "$out/study.csv" | wc -l)" -eq 16 ] || fail "expected 16 rows in $out/study.csv"
for run in active,1 active,2 idle,1 idle,2; do
  [ "$(grep -c "^$run," "$out/study.csv")" -eq 4 ] || fail "expected 4 rows of $run"
done
grep -q "100%" "$out/progress.txt" || fail "no progress on standard error"
# The active player merges in its first minutes; the idle one never touches the board.
awk -F, '$1 == "active" && $3 == 3 && $13 < 1 { exit 1 }' "$out/study.csv" || fail "the active player did not merge"
awk -F, '$1 == "idle" && $13 != 0 { exit 1 }' "$out/study.csv" || fail "the idle player merged"
# Every level the minute rows show was reached as an event no later than that minute, and the idle player has none.
head -1 "$out/events.csv" | grep -qx "style,seed,minute,event,value" || fail "the events header"
awk -F, 'NR == FNR { if (FNR > 1 && $4 == "level") at[$1 "," $2 "," $5] = $3; next }
         FNR > 1 && $4 > 1 && !(($1 "," $2 "," $4) in at && at[$1 "," $2 "," $4] <= $3) { exit 1 }' \
  "$out/events.csv" "$out/study.csv" || fail "a level in the rows has no event before it"
grep -q "^idle," "$out/events.csv" && fail "the idle player has events"

py=/usr/bin/python3
[ -x "$py" ] || py=python3
if "$py" -c "import matplotlib" 2>/dev/null; then
  printf 'style,hour,level\nactive,0.05,3\nidle,1,2\n' >"$out/targets.csv"
  # A balance near the 64-bit limit is warned about.
  awk -F, -v OFS=, 'NR > 1 && $1 == "active" && $3 == 3 { $9 = 1500000000000000000 } 1' "$out/study.csv" >"$out/rich.csv"
  "$py" "$plot" "$out/rich.csv" "$out/charts" --events "$out/events.csv" --targets "$out/targets.csv" \
    >/dev/null 2>"$out/plot.txt" || fail "the charts (see $out/plot.txt)"
  for f in overview.png level_ups.png summary.csv summary.md; do
    [ -s "$out/charts/$f" ] || fail "no $f"
  done
  grep -q "warning: active: a balance of 1.5e+18 coins is within 10x of the 64-bit limit" "$out/plot.txt" ||
    fail "no warning of the coins near the limit"
  grep -q "Warning" "$out/charts/summary.md" || fail "summary.md does not carry the warning"
  grep -q "^| idle | 1 (0.05 h) |" "$out/charts/summary.md" || fail "summary.md: the idle player's level at the end"
  head -1 "$out/charts/summary.csv" | grep -q "^style,seeds,end_h,level_end,level_1h,target_1h,coins_1h," ||
    fail "summary.csv header"
else
  echo "balance_study_test: no matplotlib (tools/setup.sh installs it); charts not drawn"
fi
echo "balance_study_test: ok"
