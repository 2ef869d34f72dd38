#!/usr/bin/env python3
"""Writes resources/shutter.aiff, the preview player's snapshot sound: a camera
shutter (two short clicks of filtered noise with a fast decay), 44.1 kHz, mono,
16-bit PCM, in AIFF. Standard-library Python, run by hand; its output is committed.

    scripts/make-shutter-sound.py [output]
"""
import math
import os
import random
import struct
import sys

RATE = 44100


def extended80(value):
    """The 80-bit IEEE extended number AIFF uses for its sample rate."""
    exponent = int(math.floor(math.log2(value)))
    mantissa = int(value / 2 ** exponent * 2 ** 63)
    return struct.pack(">HQ", exponent + 16383, mantissa)


def click(rng, start, length, level, decay, out):
    low = 0.0
    for i in range(length):
        noise = rng.uniform(-1.0, 1.0)
        low += 0.35 * (noise - low)  # soften the noise a little
        envelope = math.exp(-i / (decay * RATE)) * min(1.0, i / 30.0)
        out[start + i] += level * envelope * (0.6 * low + 0.4 * noise)


def samples():
    rng = random.Random(1975)  # the same file on every run
    total = int(0.26 * RATE)
    out = [0.0] * total
    click(rng, 0, int(0.07 * RATE), 0.85, 0.012, out)                 # the shutter opens
    click(rng, int(0.105 * RATE), int(0.15 * RATE), 0.7, 0.02, out)   # and closes
    return [max(-32767, min(32767, int(v * 32767))) for v in out]


def aiff(frames):
    data = struct.pack(">%dh" % len(frames), *frames)
    comm = struct.pack(">hIh", 1, len(frames), 16) + extended80(RATE)
    ssnd = struct.pack(">II", 0, 0) + data
    chunks = b"COMM" + struct.pack(">I", len(comm)) + comm + b"SSND" + struct.pack(">I", len(ssnd)) + ssnd
    return b"FORM" + struct.pack(">I", 4 + len(chunks)) + b"AIFF" + chunks


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "resources", "shutter.aiff")
    with open(target, "wb") as f:
        f.write(aiff(samples()))


if __name__ == "__main__":
    main()
