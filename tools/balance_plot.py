#!/usr/bin/env python3
"""Draws the balance study's charts and summary from the CSVs of tools/balance_sim (see
tools/balance_report.sh).

    python3 tools/balance_plot.py balance.csv OUT_DIR [--events events.csv] [--targets targets.csv]

Writes into OUT_DIR:
  overview.png     player level, best fish, coins and income over time, one panel each
  level_ups.png    from the events: the level over time to the minute it was reached, and how long each
                   level took, each with its seed band
  summary.csv      per style: the level at 1, 6 and 24 hours, the coins then, the time to the second city
  summary.md       the same as a Markdown table, with the targets and any warnings
Each style of player is one colour: its thick line is the median of its seeds, the band spans them all.
The targets (docs/balance_targets.csv: style,hour,level) are drawn as dashed reference curves. A coin
balance within 10x of the 64-bit limit is warned about on standard error and in summary.md.
"""

import argparse
import csv
import math
import os
import statistics
import sys
from collections import defaultdict

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
from matplotlib.ticker import MaxNLocator  # noqa: E402

COLOURS = {"active": "#d9480f", "casual": "#1c7ed6", "idle": "#5c940d"}
ORDER = ["active", "casual", "idle"]
INT64_MAX = 2**63 - 1
SUMMARY_HOURS = (1, 6, 24)


def read(path):
    """{style: {seed: [row dicts in minute order]}}"""
    runs = defaultdict(lambda: defaultdict(list))
    with open(path, newline="", encoding="utf-8") as fh:
        for row in csv.DictReader(fh):
            runs[row["style"]][row["seed"]].append({k: (v if k == "style" else float(v)) for k, v in row.items()})
    for seeds in runs.values():
        for rows in seeds.values():
            rows.sort(key=lambda r: r["minute"])
    return runs


def styles_of(runs):
    return [s for s in ORDER if s in runs] + sorted(s for s in runs if s not in ORDER)


def time_axis(runs):
    """(divisor, label): hours for runs longer than two hours, else minutes."""
    longest = max(r[-1]["minute"] for seeds in runs.values() for r in seeds.values())
    return (60.0, "hours played") if longest > 120 else (1.0, "minutes played")


def band(runs, style, column):
    """(times, median, low, high) of one column over the seeds of a style, minute by minute."""
    seeds = list(runs[style].values())
    n = min(len(r) for r in seeds)
    times = [seeds[0][i]["minute"] for i in range(n)]
    values = [[r[i][column] for r in seeds] for i in range(n)]
    return times, [statistics.median(v) for v in values], [min(v) for v in values], [max(v) for v in values]


def over_time(ax, runs, column, title, unit, log=False):
    div, label = time_axis(runs)
    for style in styles_of(runs):
        t, mid, lo, hi = band(runs, style, column)
        t = [x / div for x in t]
        if log:  # a log axis cannot show 0
            mid, lo, hi = ([max(v, 1) for v in series] for series in (mid, lo, hi))
        colour = COLOURS.get(style, None)
        ax.fill_between(t, lo, hi, color=colour, alpha=0.18, linewidth=0)
        ax.plot(t, mid, color=colour, linewidth=2, label=style)
    if log:
        ax.set_yscale("log")
    else:
        ax.yaxis.set_major_locator(MaxNLocator(integer=True))
    ax.set_title(title)
    ax.set_xlabel(label)
    ax.set_ylabel(unit)
    ax.grid(True, alpha=0.3)
    ax.legend(loc="best", fontsize="small")


def read_events(path):
    """{style: {seed: {"level": {level: minute}, "city": {name: minute}}}}"""
    events = defaultdict(lambda: defaultdict(lambda: {"level": {}, "city": {}}))
    if not path:
        return events
    with open(path, newline="", encoding="utf-8") as fh:
        for row in csv.DictReader(fh):
            kind = row["event"]
            if kind not in ("level", "city"):
                continue
            value = int(row["value"]) if kind == "level" else row["value"]
            events[row["style"]][row["seed"]][kind].setdefault(value, float(row["minute"]))
    return events


def read_targets(path):
    """{style: [(hour, level)] in hour order}"""
    targets = defaultdict(list)
    if not path or not os.path.exists(path):
        return targets
    with open(path, newline="", encoding="utf-8") as fh:
        rows = csv.DictReader(line for line in fh if line.strip() and not line.startswith("#"))
        for row in rows:
            try:
                targets[row["style"].strip()].append((float(row["hour"]), float(row["level"])))
            except (KeyError, TypeError, ValueError):
                print("balance_plot.py: %s: a row that is not style,hour,level: %s" % (path, row), file=sys.stderr)
    for points in targets.values():
        points.sort()
    return targets


def level_at(reached, minute):
    """The level a run had at `minute`, from its level-up events."""
    return max([1] + [lv for lv, m in reached.items() if m <= minute])


def draw_targets(ax, targets, styles, div, end_minute):
    """The designer's curves, up to the end of the runs (a later point is cut at the end, on its line)."""
    end = end_minute / 60
    for style in styles:
        points = [p for p in targets.get(style, []) if p[0] <= end]
        later = [p for p in targets.get(style, []) if p[0] > end]
        if later:
            h0, l0 = points[-1] if points else (0.0, 1.0)
            h1, l1 = later[0]
            points.append((end, l0 + (l1 - l0) * (end - h0) / (h1 - h0)))
        if points:
            ax.plot([h * 60 / div for h, _ in points], [lv for _, lv in points], linestyle="--", linewidth=1.2,
                    marker="x", markersize=5, color=COLOURS.get(style, None), label=style + " target")


def no_level_up_note(ax, runs, events):
    """Styles with no level-up in the whole run are named on the chart, not left out without a word."""
    hours = max(r[-1]["minute"] for seeds in runs.values() for r in seeds.values()) / 60
    quiet = [s for s in styles_of(runs) if not any(e["level"] for e in events.get(s, {}).values())]
    if quiet:
        ax.text(0.02, 0.97, "no level-up in %g h: %s" % (round(hours, 1), ", ".join(quiet)), transform=ax.transAxes,
                va="top", fontsize="small", color="#555555")


def level_ups(axes, runs, events, targets):
    """Left: the level over time, stepped at the minute of each level-up (median and band of the seeds).
    Right: the minutes each level took since the level before, median and band."""
    div, label = time_axis(runs)
    end = max(r[-1]["minute"] for seeds in runs.values() for r in seeds.values())
    left, right = axes
    for style in styles_of(runs):
        seeds = [events[style][seed]["level"] for seed in runs[style]] if style in events else []
        colour = COLOURS.get(style, None)
        if not any(seeds):  # level 1 all along (the note on the chart says so)
            left.plot([0, end / div], [1, 1], color=colour, linewidth=2, label=style)
            continue
        times = sorted({0.0, end} | {m for reached in seeds for m in reached.values()})
        levels = [[level_at(reached, t) for reached in seeds] for t in times]
        t = [x / div for x in times]
        left.fill_between(t, [min(v) for v in levels], [max(v) for v in levels], step="post", color=colour,
                          alpha=0.18, linewidth=0)
        left.step(t, [statistics.median(v) for v in levels], where="post", color=colour, linewidth=2, label=style)
        took = defaultdict(list)
        for reached in seeds:
            for lv in sorted(reached):
                before = reached.get(lv - 1, 0.0 if lv == 2 else None)
                if before is not None:
                    took[lv].append(max(reached[lv] - before, 1 / 60))
        if took:
            lvs = sorted(took)
            right.fill_between(lvs, [min(took[lv]) for lv in lvs], [max(took[lv]) for lv in lvs], color=colour,
                               alpha=0.18, linewidth=0)
            right.plot(lvs, [statistics.median(took[lv]) for lv in lvs], marker="o", markersize=3, linewidth=2,
                       color=colour, label=style)
    draw_targets(left, targets, styles_of(runs), div, end)
    no_level_up_note(left, runs, events)
    left.yaxis.set_major_locator(MaxNLocator(integer=True))
    left.set_title("player level, at the minute of each level-up")
    left.set_xlabel(label)
    left.set_ylabel("level")
    left.grid(True, alpha=0.3)
    right.set_yscale("log")
    right.xaxis.set_major_locator(MaxNLocator(integer=True))
    right.set_title("time each level took")
    right.set_xlabel("level reached")
    right.set_ylabel("minutes since the level before")
    right.grid(True, which="both", alpha=0.3)
    no_level_up_note(right, runs, events)
    for ax in axes:
        if ax.get_legend_handles_labels()[0]:
            ax.legend(loc="lower right", fontsize="small")


def coins_at(rows, minute):
    """Coins of the last minute row at or before `minute`, none when the run is shorter."""
    if rows[-1]["minute"] < minute:
        return None
    return max((r for r in rows if r["minute"] <= minute), key=lambda r: r["minute"])["coins"]


def median_or_none(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def summarise(runs, events, targets):
    """One dict per style, for summary.csv and summary.md."""
    table = []
    for style in styles_of(runs):
        seeds = runs[style]
        row = {"style": style, "seeds": len(seeds)}
        row["end_h"] = min(rows[-1]["minute"] for rows in seeds.values()) / 60
        row["level_end"] = statistics.median(
            [level_at(events[style][s]["level"] if style in events else {}, rows[-1]["minute"]) for s, rows in seeds.items()])
        for h in SUMMARY_HOURS:
            minute = h * 60
            long_enough = [s for s, rows in seeds.items() if rows[-1]["minute"] >= minute]
            row["level_%dh" % h] = median_or_none(
                [level_at(events[style][s]["level"] if style in events else {}, minute) for s in long_enough])
            row["coins_%dh" % h] = median_or_none([coins_at(rows, minute) for rows in seeds.values()])
            wanted = [lv for hour, lv in targets.get(style, []) if hour == h]
            row["target_%dh" % h] = wanted[0] if wanted else None
        opened = [events[style][s]["city"].get("Guangzhou") for s in seeds] if style in events else []
        reached = [m for m in opened if m is not None]
        row["guangzhou_min"] = statistics.median(reached) if len(reached) == len(seeds) and reached else None
        row["guangzhou_runs"] = "%d/%d" % (len(reached), len(seeds))
        row["max_coins"] = max(r["coins"] for rows in seeds.values() for r in rows)
        table.append(row)
    return table


def coin_warnings(table):
    limit = INT64_MAX / 10
    return ["%s: a balance of %.3g coins is within 10x of the 64-bit limit (%.3g); coins stop growing there"
            % (row["style"], row["max_coins"], INT64_MAX) for row in table if row["max_coins"] >= limit]


def fmt(value, kind):
    if value is None:
        return ""
    if kind == "coins":
        return "%.3g" % value
    if kind == "minutes":
        return "%d h %02d min" % (int(value // 60), int(round(value % 60))) if value >= 60 else "%.0f min" % value
    return ("%g" % value)


def write_summary(table, warnings, out):
    columns = ["style", "seeds", "end_h", "level_end"]
    for h in SUMMARY_HOURS:
        columns += ["level_%dh" % h, "target_%dh" % h, "coins_%dh" % h]
    columns += ["guangzhou_min", "guangzhou_runs", "max_coins"]
    path = os.path.join(out, "summary.csv")
    with open(path, "w", newline="", encoding="utf-8") as fh:
        w = csv.writer(fh)
        w.writerow(columns)
        for row in table:
            w.writerow(["" if row[c] is None else row[c] for c in columns])
    print(path)
    path = os.path.join(out, "summary.md")
    head = ["style", "level at the end"] + ["level at %d h (target)" % h for h in SUMMARY_HOURS] + ["coins at %d h" % h for h in SUMMARY_HOURS]
    head += ["to Guangzhou"]
    lines = ["| " + " | ".join(head) + " |", "|" + "---|" * len(head)]
    for row in table:
        cells = [row["style"], "%s (%g h)" % (fmt(row["level_end"], "level"), round(row["end_h"], 2))]
        for h in SUMMARY_HOURS:
            level, target = row["level_%dh" % h], row["target_%dh" % h]
            cells.append("" if level is None else fmt(level, "level") + ("" if target is None else " (%g)" % target))
        cells += [fmt(row["coins_%dh" % h], "coins") for h in SUMMARY_HOURS]
        g = row["guangzhou_min"]
        reached = int(row["guangzhou_runs"].split("/")[0])
        cells.append(fmt(g, "minutes") if g is not None else
                     "not reached" if reached == 0 else "in %s runs" % row["guangzhou_runs"])
        lines.append("| " + " | ".join(cells) + " |")
    lines.append("")
    lines.append("Medians over the seeds; a blank cell: the runs were shorter than that. The levels come from the "
                 "level-up events, the coins from the minute rows.")
    for warning in warnings:
        lines.append("")
        lines.append("**Warning:** " + warning + ".")
    with open(path, "w", encoding="utf-8") as fh:
        fh.write("\n".join(lines) + "\n")
    print(path)


def save(fig, path):
    fig.tight_layout()
    fig.savefig(path, dpi=100)
    plt.close(fig)
    print(path)


def main():
    parser = argparse.ArgumentParser(description="Draws the balance study's charts and summary.")
    parser.add_argument("csv", help="the minute rows (fm_balance_sim --csv)")
    parser.add_argument("out", help="the folder for the charts and the summary")
    parser.add_argument("--events", help="the level-up and city events (fm_balance_sim --events)")
    parser.add_argument("--targets", help="the designer's target levels (style,hour,level)")
    args = parser.parse_args()
    runs = read(args.csv)
    if not runs:
        raise SystemExit("balance_plot.py: no rows in " + args.csv)
    events = read_events(args.events)
    targets = read_targets(args.targets)
    out = args.out
    os.makedirs(out, exist_ok=True)
    seeds = max(len(s) for s in runs.values())
    note = "median of %d seed%s, band: all seeds" % (seeds, "" if seeds == 1 else "s")

    fig, axes = plt.subplots(2, 2, figsize=(12, 8))
    over_time(axes[0][0], runs, "level", "player level", "level")
    end = max(r[-1]["minute"] for seeds in runs.values() for r in seeds.values())
    draw_targets(axes[0][0], targets, styles_of(runs), time_axis(runs)[0], end)
    if events:
        no_level_up_note(axes[0][0], runs, events)
    axes[0][0].legend(loc="lower right", fontsize="small")
    over_time(axes[0][1], runs, "best_fish", "best fish discovered", "fish level")
    over_time(axes[1][0], runs, "coins", "coins held (log)", "coins", log=True)
    axes[1][0].axhline(INT64_MAX, color="#888888", linestyle=":", linewidth=1)
    axes[1][0].text(0.01, INT64_MAX, "64-bit limit", fontsize="x-small", color="#666666", va="bottom",
                    transform=axes[1][0].get_yaxis_transform())
    over_time(axes[1][1], runs, "income_per_s", "income (log)", "coins per second", log=True)
    fig.suptitle("Finmerry balance study: " + note)
    save(fig, os.path.join(out, "overview.png"))

    if events:
        fig, axes = plt.subplots(1, 2, figsize=(13, 4.8))
        level_ups(axes, runs, events, targets)
        fig.suptitle("Level-ups from the events: " + note)
        save(fig, os.path.join(out, "level_ups.png"))

    table = summarise(runs, events, targets)
    warnings = coin_warnings(table)
    for warning in warnings:
        print("balance_plot.py: warning: " + warning, file=sys.stderr)
    write_summary(table, warnings, out)


if __name__ == "__main__":
    main()
