#!/usr/bin/env python3
"""Makes the game's two sound clips, resources/Audio/bgm.wav and resources/Audio/hit.wav.

Both are synthesised here (no recorded material): a calm looping pad for the background music and a
short punchy hit. The WAV files are committed; run this again only to change the sound:
    python3 scripts/synth_audio.py
Standard library only; the output is deterministic (fixed noise seed).
"""
import math
import os
import random
import struct
import wave

RATE = 22050
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "Audio")


def write(name, samples):
    os.makedirs(OUT, exist_ok=True)
    with wave.open(os.path.join(OUT, name), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(s * 32767)))) for s in samples))


def note(midi):
    return 440.0 * 2 ** ((midi - 69) / 12)


def bgm():
    # Am - F - C - G, two seconds each; every chord fades in and out over its own span so the loop
    # joins without a click.
    chords = [[57, 60, 64], [53, 57, 60], [48, 52, 55], [55, 59, 62]]
    span = 2.0
    n = int(RATE * span * len(chords))
    out = [0.0] * n
    for ci, chord in enumerate(chords):
        start = int(ci * span * RATE)
        length = int(span * RATE)
        for i in range(length):
            t = i / RATE
            env = math.sin(math.pi * i / length) ** 2
            v = 0.0
            for m in chord:
                f = note(m)
                v += math.sin(2 * math.pi * f * t) + 0.25 * math.sin(2 * math.pi * 2 * f * t)
            # a soft bell on each beat, an octave up
            beat = t % 0.5
            bell = math.sin(2 * math.pi * note(chord[0] + 24) * t) * math.exp(-beat * 9) * 0.35
            out[(start + i) % n] += (v / 4.0 * env + bell * env) * 0.28
    return out


def hit():
    rnd = random.Random(7)
    n = int(RATE * 0.18)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        f = 180 * math.exp(-t * 18) + 55  # a falling thump
        phase += 2 * math.pi * f / RATE
        body = math.sin(phase) * math.exp(-t * 22)
        crack = (rnd.random() * 2 - 1) * math.exp(-t * 60)
        out.append((body * 0.8 + crack * 0.5) * 0.9)
    return out


if __name__ == "__main__":
    write("bgm.wav", bgm())
    write("hit.wav", hit())
