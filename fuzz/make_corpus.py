#!/usr/bin/env python3
"""Seed corpus of the session fuzzer: the sample leagues (26 and 24 teams, the largest) and
every malformed league of tests/e2e/hostile_leagues.py, packed in the fuzzer's input layout
(fuzz/session_fuzzer.cpp): eight chunks of a 16-bit little-endian length and the bytes
(0xFFFF: absent), an option byte, and keys for the main loop.

    make_corpus.py SAMPLE OUTDIR
"""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import hostile_leagues as hl  # noqa: E402

ABSENT = 0xFFFF
UPPERCASE, SAVESET = 0x01, 0x02

# Key scripts for the main loop: every list command, the sub-screens, an edit and a save.
EXT = {"up": b"\0\x48", "down": b"\0\x50", "left": b"\0\x4b", "right": b"\0\x4d",
       "pgdn": b"\0\x51", "pgup": b"\0\x49", "home": b"\0\x47", "end": b"\0\x4f"}
SCRIPTS = [
    b"",
    b"pouiI*/<>+-" + EXT["end"] + EXT["down"] + EXT["pgdn"] + EXT["up"] + b"mpouc\x1b\x1b",
    b"ppo" + EXT["right"] * 3 + b"\r9\r" + b"t" + EXT["down"] + b"Ty" + b"Xyz\x1bn",
    b"s" + EXT["left"] * 5 + EXT["up"] * 3 + b"\x1bl" + EXT["down"] + b" \r+\x1b12345677\r\r",
    b"o" + EXT["right"] + b"\x08\x08\x0812\r" + b"56Xyz" + b"qy",
]


def pack(files, options=0, keys=b""):
    out = bytearray()
    for name in hl.FILES:
        content = files.get(name)
        if content is None or content == hl.FOLDER:
            out += struct.pack("<H", ABSENT)
        else:
            content = bytes(content[:ABSENT - 1])  # longer than any loadable file either way
            out += struct.pack("<H", len(content)) + content
    return bytes(out) + bytes([options]) + keys


def lower_names(league):
    """The league by lower-case names, and whether any name was upper case."""
    files = {name.lower(): content for name, content in league.items()}
    return files, any(name != name.lower() for name in league)


def small(league, teams, players):
    """A league cut to a few teams and players: fast seeds that the fuzzer mutates cheaply."""
    out = dict(league)
    limits = {"teams.db": teams * hl.TEAM, "teams.old": teams * hl.TEAM,
              "carteams.db": teams * hl.CARTEAM, "key.db": players * hl.KEY}
    for name, limit in limits.items():
        if isinstance(out.get(name), bytearray):
            out[name] = out[name][:limit]
    return out


def tiny(league, teams, players, games):
    """A few kilobytes: teams and players cut as small() does, the attribute and statistics
    files cut behind the last record a kept player names (4 KB at most), the schedule to its
    first games."""
    out = small(league, teams, players)
    key = out.get("key.db")
    ends = {"att.db": 0, "season.db": 0}
    if isinstance(key, bytearray):
        for k in range(0, len(key) - hl.KEY + 1, hl.KEY):
            ends["att.db"] = max(ends["att.db"], hl.word(key, k + 36) + 20)
            ends["season.db"] = max(ends["season.db"], hl.word(key, k + 44) + 44)
    ends["season.old"] = ends["season.db"]
    for name, end in ends.items():
        if isinstance(out.get(name), bytearray):
            out[name] = out[name][:min(end, 4096)]
    if isinstance(out.get("schedule.db"), bytearray):
        out["schedule.db"] = out["schedule.db"][:2 + 6 * games] + bytes([255, 0, 0, 0, 255, 255])
    return out


def main(argv):
    if len(argv) != 3:
        sys.exit("usage: make_corpus.py SAMPLE OUTDIR")
    sample, outdir = argv[1], argv[2]
    os.makedirs(outdir, exist_ok=True)
    seeds = {}
    base = hl.sample_league(sample)
    for n, keys in enumerate(SCRIPTS):
        seeds[f"sample-26-{n}"] = pack(base, SAVESET if n % 2 else 0, keys)
        seeds[f"small-4-{n}"] = pack(small(base, 4, 40), n % 4, keys)
        seeds[f"tiny-4-{n}"] = pack(tiny(base, 4, 30, 40), n % 4, keys)
    seeds["small-3-noold"] = pack({k: v for k, v in small(base, 3, 20).items()
                                   if not k.endswith(".old")}, 0, SCRIPTS[1])
    seeds["sample-24"] = pack(hl.sample_league(sample, "--teams", "24"), 0, SCRIPTS[2])
    seeds["sample-largest"] = pack(hl.sample_league(sample, "--largest"), SAVESET, SCRIPTS[1])
    for name, league, _, _ in hl.cases(sample):
        files, upper = lower_names(league)
        seeds[f"hostile-{name}"] = pack(files, UPPERCASE if upper else 0, SCRIPTS[1])
        seeds[f"hostile-small-{name}"] = pack(small(files, 5, 60), 0, SCRIPTS[3])
        seeds[f"hostile-tiny-{name}"] = pack(tiny(files, 4, 30, 40), UPPERCASE if upper else 0,
                                             SCRIPTS[len(name) % len(SCRIPTS)])
    for name, data in seeds.items():
        with open(os.path.join(outdir, name), "wb") as f:
            f.write(data)
    print(f"{len(seeds)} seeds in {outdir}")


if __name__ == "__main__":
    main(sys.argv)
