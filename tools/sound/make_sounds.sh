#!/usr/bin/env bash
# Synthesises every sound of the game with sox and writes them to assets/Audio/.
# Run by hand after changing a sound:  bash tools/sound/make_sounds.sh
# Effects: mono, 22050 Hz, 16-bit WAV. Music: a calm seamless loop as Ogg Vorbis.
set -euo pipefail

command -v sox >/dev/null || { echo "sox is not on PATH (Debian package: sox)" >&2; exit 1; }

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
OUT="$ROOT/assets/Audio"
WORK="$(mktemp -d)"
trap '[ -n "${KEEP_WORK:-}" ] || rm -rf "$WORK"' EXIT
mkdir -p "$OUT"

R=22050
SYNTH_RATE=44100   # pieces are made as 44.1 kHz float (the pluck generator needs it; float never clips) and converted once at the end
FMT=(-r $R -c 1 -b 16)

# tone NAME DURATION SYNTH-ARGS... : one synthesised piece into $WORK/NAME.wav
tone() {
    local name=$1 dur=$2
    shift 2
    sox -r $SYNTH_RATE -n -r $SYNTH_RATE -c 1 -e floating-point -b 32 "$WORK/$name.wav" synth "$dur" "$@"
}

# Every effect is brought to the same loudness (RMS level, dBFS), the music a little below it; at these
# levels their peaks stay well under full scale. The game mixes them with headroom (engine/audio/Audio.h).
EFFECT_RMS=-16
MUSIC_RMS=-20

# rms_db FILE : the RMS level of a file in dBFS
rms_db() { sox "$1" -n stats 2>&1 | awk '/^RMS lev dB/ {print $4}'; }

# level_gain TARGET FILE : the gain in dB that brings FILE to the TARGET RMS level (sox warns should it clip)
level_gain() { awk -v t="$1" -v r="$(rms_db "$2")" 'BEGIN {printf "%.2f", t - r}'; }

# finish NAME FILE : brings a piece to the common loudness and writes it as the final effect
finish() {
    local name=$1 src=$2
    # measured at the final rate: the resampling takes the bright pieces' highs away
    sox "$src" -r $R -c 1 -e floating-point -b 32 "$WORK/$name.final.wav" fade t 0.003 0 0.02
    sox "$WORK/$name.final.wav" "${FMT[@]}" "$OUT/$name.wav" gain "$(level_gain "$EFFECT_RMS" "$WORK/$name.final.wav")"
}

# ------------------------------------------------------------------------------------------- effects

# coin: two bright blips, the second a fourth higher
tone c1 0.07 sine %14 sine %26 fade t 0.002 0.07 0.05
tone c2 0.16 sine %19 sine %31 fade t 0.002 0.16 0.13
sox "$WORK/c1.wav" "$WORK/c2.wav" "$WORK/coin.wav" gain -3
finish coin "$WORK/coin.wav"

# box: a soft wooden knock and a small pop as the lid opens
tone b1 0.12 sine 220-90 fade q 0.002 0.12 0.1
tone b2 0.05 brownnoise fade q 0.001 0.05 0.045 lowpass 1200
sox -m "$WORK/b1.wav" "$WORK/b2.wav" "$WORK/b12.wav"
tone b3 0.14 sine 500-1100 fade t 0.005 0.14 0.1
sox "$WORK/b12.wav" "$WORK/b3.wav" "$WORK/box.wav"
finish box "$WORK/box.wav"

# prize: a rising sparkle arpeggio
for i in 0 1 2 3; do
    n=$((15 + i * 4 - (i == 3 ? 1 : 0)))
    tone p$i 0.09 pluck %$n fade t 0.002 0.09 0.04
done
tone p4 0.4 pluck %34 sine %46 fade t 0.002 0.4 0.35
sox "$WORK"/p0.wav "$WORK"/p1.wav "$WORK"/p2.wav "$WORK"/p3.wav "$WORK"/p4.wav "$WORK/prize.wav" gain -8 reverb 25 50 40
finish prize "$WORK/prize.wav"

# chest: a short springy boing for tapping the chest button
tone chest 0.18 triangle 330-660 fade t 0.003 0.18 0.12 tremolo 30 40
finish chest "$WORK/chest.wav"

# click: a light, dry tick
tone click 0.04 sine 1400-900 fade q 0.001 0.04 0.035
finish click "$WORK/click.wav"

# merge: a bubbly upward bloop and a chime
tone m1 0.16 sine 260-780 fade t 0.004 0.16 0.06
tone m2 0.3 pluck %19 sine %31 fade t 0.002 0.3 0.26
sox "$WORK/m1.wav" "$WORK/m2.wav" "$WORK/merge.wav" gain -8 reverb 20 50 30
finish merge "$WORK/merge.wav"

# levelup: a short major fanfare
i=0
for n in 3 7 10; do
    tone l$i 0.12 square %$n square %$((n + 12)) fade t 0.003 0.12 0.05 gain -10 lowpass 2500
    i=$((i + 1))
done
tone l3 0.5 square %15 square %19 square %22 fade t 0.003 0.5 0.4 gain -10 lowpass 2500
sox "$WORK"/l0.wav "$WORK"/l1.wav "$WORK"/l2.wav "$WORK"/l3.wav "$WORK/levelup.wav" gain -6 reverb 30 50 40
finish levelup "$WORK/levelup.wav"

# rocket: a whoosh that rises (auto merge and speed-up effects)
tone rocket 0.5 pinknoise fade q 0.05 0.5 0.3 sinc 300-4000 gain -4
sox "$WORK/rocket.wav" "$WORK/rocket2.wav" bend 0.05,600,0.4
finish rocket "$WORK/rocket2.wav"

# crazy_title: a bright stinger for the crazy mode banner
tone k1 0.1 sawtooth %10 sawtooth %17 fade t 0.002 0.1 0.04 gain -10 lowpass 3000
tone k2 0.1 sawtooth %14 sawtooth %22 fade t 0.002 0.1 0.04 gain -10 lowpass 3000
tone k3 0.35 sawtooth %22 sawtooth %29 sine %34 fade t 0.002 0.35 0.3 gain -10 lowpass 3000
sox "$WORK/k1.wav" "$WORK/k2.wav" "$WORK/k3.wav" "$WORK/crazy.wav" gain -6 reverb 30 50 30
finish crazy_title "$WORK/crazy.wav"

# --------------------------------------------------------------------------------------------- music
# Ten bars at 96 beats a minute (2.5 s a bar, 25 s in all). Every note decays inside its own slot and the
# tracks are joined slot after slot, so the loop point falls on a bar line and the loop has no seam.

BAR=2.5
# a half beat is 13781.25 synthesis samples: seven slots of 13781 and a last one of 13783 keep every bar at
# exactly 2.5 s, so the loop length is a whole number of output samples
HALF=13781s
HALF_LAST=13783s
# chord roots and their triads, as semitones from A 440 (C = -9)
CHORDS=("-9 -5 -2" "-12 -9 -5" "-16 -12 -9" "-14 -10 -7" "-9 -5 -2" "-17 -14 -10" "-16 -12 -9" "-14 -10 -7"
        "-12 -9 -5" "-14 -10 -7")
BASS=(-33 -36 -40 -38 -33 -41 -40 -38 -36 -38)
# melody, eight half-beat steps a bar; "r" is a rest (pentatonic, so every note sits well on each chord)
MELODY=(
    "3 r 7 r 10 7 r 5"   "3 r 0 r 3 r 5 r"   "7 r 5 3 r 0 r r"   "2 r 5 r 7 r r r"
    "10 r 7 r 5 7 r 3"   "7 r 5 r 3 r 0 r"   "0 r 3 5 r 7 r r"   "5 r 3 r 2 r r r"
    "3 r 7 r 10 r 12 r"  "10 r 7 r 5 r 2 r"
)

tracks_pad=()
tracks_bass=()
tracks_mel=()
for b in $(seq 0 9); do
    read -r a c e <<<"${CHORDS[$b]}"
    tone pad$b $BAR sine %$a sine %$c sine %$e fade h 0.5 $BAR 1.2 tremolo 0.8 12
    tracks_pad+=("$WORK/pad$b.wav")
    tone bass$b $BAR sine %${BASS[$b]} fade t 0.02 $BAR 1.8
    tracks_bass+=("$WORK/bass$b.wav")
    s=0
    for n in ${MELODY[$b]}; do
        d=$HALF
        [ $s -eq 7 ] && d=$HALF_LAST
        if [ "$n" = r ]; then
            tone mel${b}_$s $d sine 0
        else
            tone mel${b}_$s $d sine %$n sine %$((n + 12)) fade t 0.004 $d 0.29 gain -2
        fi
        tracks_mel+=("$WORK/mel${b}_$s.wav")
        s=$((s + 1))
    done
done
sox "${tracks_pad[@]}" "$WORK/pad.wav"
sox "${tracks_bass[@]}" "$WORK/bass.wav"
sox "${tracks_mel[@]}" "$WORK/mel.wav"
sox -m -v 0.3 "$WORK/pad.wav" -v 0.4 "$WORK/bass.wav" -v 0.6 "$WORK/mel.wav" "$WORK/music.wav"
sox "$WORK/music.wav" "$WORK/music_n.wav" gain "$(level_gain "$MUSIC_RMS" "$WORK/music.wav")"
sox "$WORK/music_n.wav" -r $R -c 1 -C 0 "$OUT/music.ogg"

ls -l "$OUT"
