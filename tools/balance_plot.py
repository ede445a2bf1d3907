#!/usr/bin/env python3
"""Draws the balance study's charts from the CSV of tools/balance_sim (see tools/balance_report.sh).

    python3 tools/balance_plot.py balance.csv OUT_DIR

Writes into OUT_DIR:
  overview.png     the four charts below on one picture
  level.png        player level and best fish over time
  coins.png        coins and income per second over time, on a log scale
  level_ups.png    the time each level took (from the level before), by level
Each style of player is one colour: its thick line is the median of its seeds, the band spans them all.
"""

import csv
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


def level_ups(ax, runs):
    """Minutes from reaching level L-1 to reaching L, the median over the seeds."""
    for style in styles_of(runs):
        took = defaultdict(list)
        for rows in runs[style].values():
            reached = {}
            for r in rows:
                reached.setdefault(int(r["level"]), r["minute"])
            for level in sorted(reached):
                if level - 1 in reached:
                    took[level].append(max(reached[level] - reached[level - 1], 0.5))
        if not took:
            continue
        levels = sorted(took)
        ax.plot(levels, [statistics.median(took[lv]) for lv in levels], marker="o", markersize=3, linewidth=2,
                color=COLOURS.get(style, None), label=style)
    ax.set_yscale("log")
    ax.xaxis.set_major_locator(MaxNLocator(integer=True))
    ax.set_title("time each level took")
    ax.set_xlabel("level reached")
    ax.set_ylabel("minutes since the level before")
    ax.grid(True, which="both", alpha=0.3)
    if ax.get_legend_handles_labels()[0]:
        ax.legend(loc="best", fontsize="small")


def save(fig, path):
    fig.tight_layout()
    fig.savefig(path, dpi=100)
    plt.close(fig)
    print(path)


def main():
    if len(sys.argv) != 3:
        raise SystemExit("usage: balance_plot.py CSV OUT_DIR")
    runs = read(sys.argv[1])
    if not runs:
        raise SystemExit("balance_plot.py: no rows in " + sys.argv[1])
    out = sys.argv[2]
    os.makedirs(out, exist_ok=True)
    seeds = max(len(s) for s in runs.values())
    note = "median of %d seed%s, band: all seeds" % (seeds, "" if seeds == 1 else "s")

    fig, axes = plt.subplots(2, 2, figsize=(12, 8))
    over_time(axes[0][0], runs, "level", "player level", "level")
    over_time(axes[0][1], runs, "best_fish", "best fish discovered", "fish level")
    over_time(axes[1][0], runs, "coins", "coins held (log)", "coins", log=True)
    over_time(axes[1][1], runs, "income_per_s", "income (log)", "coins per second", log=True)
    fig.suptitle("Finmerry balance study: " + note)
    save(fig, os.path.join(out, "overview.png"))

    fig, axes = plt.subplots(1, 2, figsize=(12, 4.5))
    over_time(axes[0], runs, "level", "player level", "level")
    over_time(axes[1], runs, "best_fish", "best fish discovered", "fish level")
    save(fig, os.path.join(out, "level.png"))

    fig, axes = plt.subplots(1, 2, figsize=(12, 4.5))
    over_time(axes[0], runs, "coins", "coins held (log)", "coins", log=True)
    over_time(axes[1], runs, "income_per_s", "income (log)", "coins per second", log=True)
    save(fig, os.path.join(out, "coins.png"))

    fig, ax = plt.subplots(figsize=(7, 4.5))
    level_ups(ax, runs)
    save(fig, os.path.join(out, "level_ups.png"))


if __name__ == "__main__":
    main()
