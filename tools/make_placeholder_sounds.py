#!/usr/bin/env python3
"""Writes the placeholder sounds under content/Sounds/: one short 16-bit mono WAV per sound name of the game.

Run from the repository root: python3 tools/make_placeholder_sounds.py
The output is deterministic, so rerunning it leaves the files unchanged.
"""

import math
import struct
import wave
from pathlib import Path

RATE = 16000
OUT = Path("content/Sounds")


def note(freq, seconds, volume=0.5, attack=0.01, decay=None):
    """A sine with a soft square overtone, shaped by a short attack and an exponential decay."""
    count = int(seconds * RATE)
    decay = decay if decay is not None else seconds / 3
    samples = []
    for i in range(count):
        t = i / RATE
        env = min(1.0, t / attack) * math.exp(-t / decay)
        # The last few milliseconds fade out so notes join without clicks.
        env *= min(1.0, (count - i) / (0.005 * RATE))
        value = math.sin(2 * math.pi * freq * t) + 0.25 * math.sin(2 * math.pi * 2 * freq * t)
        samples.append(volume * env * value / 1.25)
    return samples


def sweep(start, end, seconds, volume=0.5):
    count = int(seconds * RATE)
    samples = []
    phase = 0.0
    for i in range(count):
        t = i / count
        freq = start + (end - start) * t
        phase += 2 * math.pi * freq / RATE
        env = min(1.0, i / (0.005 * RATE)) * (1 - t)
        samples.append(volume * env * math.sin(phase))
    return samples


def seq(*parts):
    out = []
    for part in parts:
        out.extend(part)
    return out


def mix(*tracks):
    length = max(len(t) for t in tracks)
    return [sum(t[i] for t in tracks if i < len(t)) for i in range(length)]


def loop(freqs, beat, bass):
    """Two bars of an arpeggio over a held bass note; the loop length is a whole number of beats."""
    melody = seq(*(note(f, beat, 0.35, decay=beat / 2) for f in freqs))
    low = seq(*(note(b, beat * len(freqs) / len(bass), 0.25, decay=beat * 2) for b in bass))
    return mix(melody, low)


C4, D4, E4, F4, G4, A4, B4, C5, E5, G5 = 261.63, 293.66, 329.63, 349.23, 392.0, 440.0, 493.88, 523.25, 659.25, 783.99
A3, C3, F3, G3 = 220.0, 130.81, 174.61, 196.0

SOUNDS = {
    "BGM_Chapter1": loop([C4, E4, G4, C5, G4, E4, D4, G4] * 2, 0.25, [C3, G3]),
    "BGM_Chapter2": loop([A3, C4, E4, A4, E4, C4, B4, E4] * 2, 0.25, [A3 / 2, E4 / 4]),
    "BGM_Chapter3": loop([F4, A4, C5, A4, G4, B4, D4, G4] * 2, 0.25, [F3, G3]),
    "ReceiveProduct_Default": seq(note(E5, 0.08, 0.5), note(G5, 0.12, 0.5)),
    "ReceiveProduct_Luckey": seq(note(C5, 0.07), note(E5, 0.07), note(G5, 0.07), note(C5 * 2, 0.2)),
    "EarnCoin": seq(note(B4 * 2, 0.05, 0.45), note(E5 * 2, 0.18, 0.45)),
    "GachaOpen": mix(sweep(200, 1200, 0.45, 0.35), seq([0.0] * int(0.4 * RATE), note(C5 * 2, 0.3, 0.4))),
    "UnlockBox": seq(note(G4, 0.08), note(C5, 0.08), note(E5, 0.25)),
    "Product_Click": note(A4 * 2, 0.06, 0.4, attack=0.002, decay=0.02),
    "Product_Upgrade": seq(note(C5, 0.06), note(E5, 0.06), note(G5, 0.16)),
    "Button_Default": note(E5, 0.05, 0.4, attack=0.002, decay=0.015),
    "ShowUI": sweep(500, 900, 0.12, 0.3),
    "HideUI": sweep(900, 500, 0.12, 0.3),
}


def write(name, samples):
    with wave.open(str(OUT / f"{name}.wav"), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32000)) for s in samples))


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for name, samples in SOUNDS.items():
        write(name, samples)


if __name__ == "__main__":
    main()
