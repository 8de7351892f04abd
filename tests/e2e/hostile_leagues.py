#!/usr/bin/env python3
"""Malformed leagues: the sample league bent in every way a copied, half-written or foreign
file can be. Each case is a folder of game files and the outcome the program must reach:
"start" (it starts and every screen works) or "refuse" with the one-line message it prints
before it ends with status 1.

    hostile_leagues.py SAMPLE OUTDIR   writes OUTDIR/<case>/ and OUTDIR/cases.tsv
                                       (case, outcome, message; tab-separated)

fuzz/make_corpus.py imports cases() to turn the same table into fuzzer seeds.
Standard library only.
"""
import os
import random
import struct
import subprocess
import sys
import tempfile

FILES = ["key.db", "att.db", "season.db", "schedule.db", "teams.db", "carteams.db",
         "season.old", "teams.old"]
KEY, TEAM, CARTEAM = 52, 744, 76
MAXFILE = 64511
FOLDER = "<folder>"  # a file that is a folder instead


def sample_league(sample, *args):
    """The eight files of a sample league made by rinktool-sample with args."""
    with tempfile.TemporaryDirectory() as d:
        subprocess.run([sample, d, *args], check=True, stdout=subprocess.DEVNULL)
        return {name: bytearray(open(os.path.join(d, name), "rb").read()) for name in FILES}


def word(b, at):
    return b[at] | b[at + 1] << 8


def put_word(b, at, value):
    b[at:at + 2] = struct.pack("<H", value & 0xFFFF)


def records(b, size):
    return len(b) // size


def with_team_records(league, n):
    """teams.db (and carteams.db) with n records: cut, or grown by copies of the first ones."""
    teams, car = league["teams.db"], league["carteams.db"]
    have = records(teams, TEAM)
    out = bytearray()
    for i in range(n):
        out += teams[(i % have) * TEAM:(i % have + 1) * TEAM]
    league["teams.db"] = out
    league["carteams.db"] = bytearray(b"".join(
        car[(i % records(car, CARTEAM)) * CARTEAM:(i % records(car, CARTEAM) + 1) * CARTEAM]
        for i in range(n)))


def every_key(league):
    key = league["key.db"]
    return range(0, records(key, KEY) * KEY, KEY)


def roster_slots(league):
    teams = league["teams.db"]
    for t in range(records(teams, TEAM)):
        for j in range(28):
            yield t * TEAM + 76 + 4 * j


# --- the transformations ----------------------------------------------------------------

def truncate(name, length):
    def f(league):
        league[name] = league[name][:length]
    return f


def offsets_past_tables(league):
    key = league["key.db"]
    att, season = len(league["att.db"]), len(league["season.db"])
    for n, k in enumerate(every_key(league)):
        put_word(key, k + 36, [0xFFFF, 0xFFF0, att, att + 1][n % 4])
        put_word(key, k + 44, [0xFFFF, 0xFFEA, season, season - 1][n % 4])
    # Rosters and the schedule past theirs too.
    for n, at in enumerate(roster_slots(league)):
        put_word(league["teams.db"], at, len(key) + KEY * (n % 5))
    sched = league["schedule.db"]
    for at in range(2, len(sched) - 5, 6):
        if sched[at] != 255:
            sched[at + 2], sched[at + 3] = 200 + at % 56, 255


def roster_garbage(league):
    teams, keylen = league["teams.db"], len(league["key.db"])
    values = [1, 51, 53, 0xFFFE, keylen - 1, keylen, 0x8000, 26, 0]
    for n, at in enumerate(roster_slots(league)):
        put_word(teams, at, values[n % len(values)])
        teams[at + 3] = 0 if n % 3 else 255


def schedule_without_end(league):
    sched = league["schedule.db"]
    games = bytearray(sched[:2])
    for at in range(2, len(sched) - 5, 6):
        if sched[at] == 255:
            break
        games += sched[at:at + 6]
    league["schedule.db"] = games


def schedule_only_end(league):
    league["schedule.db"] = bytearray(b"\0\0" + bytes([255, 0, 0, 0, 255, 255]))


def schedule_garbage(league):
    sched, rnd = league["schedule.db"], random.Random(7)
    for at in range(2, len(sched) - 5, 6):
        if sched[at] == 255:
            continue
        kind = rnd.randrange(6)
        if kind == 0:
            sched[at] = rnd.choice([0, 13, 200, 254])
        elif kind == 1:
            sched[at + 1] = rnd.choice([0, 32, 99, 255])
        elif kind == 2:
            sched[at + 4] = rnd.choice([0, 254, 255])
    # Forty games on the first played date: more than the screen's rows.
    sched[2:2 + 6 * 40] = bytes([10, 5, 1, 2, 3, 2]) * 40


def schedule_team_255(league):
    sched = league["schedule.db"]
    for at in range(2, len(sched) - 5, 6):
        if sched[at] != 255:
            sched[at + 2 + (at // 6) % 2] = 255


def player_team_255(league):
    key, teams = league["key.db"], league["teams.db"]
    for k in every_key(league):
        key[k] = 255
    # Half the rosters empty, so their players keep 255.
    for n, at in enumerate(roster_slots(league)):
        if (at // TEAM) % 2:
            teams[at + 3] = 255


def line_slots_255(league):
    teams = league["teams.db"]
    values = [255, 28, 99, 101, 255, 0]
    for t in range(records(teams, TEAM)):
        for s in range(48):
            teams[t * TEAM + 188 + s] = values[(t + s) % len(values)] if t % 2 else 255


def empty_all(league):
    for name in FILES:
        league[name] = bytearray()


def empty_some(league):
    league["key.db"] = bytearray()
    league["schedule.db"] = bytearray()
    league["carteams.db"] = bytearray()


def too_large(name, length):
    def f(league):
        league[name] = bytearray(league[name] * (length // max(len(league[name]), 1) + 1))[:length]
    return f


def upper_case(league):
    for name in FILES:
        league[name.upper()] = league.pop(name)


def missing(*names):
    def f(league):
        for name in names:
            del league[name]
    return f


def folder_instead(name):
    def f(league):
        league[name] = FOLDER
    return f


def zero_key_in_middle(league):
    key = league["key.db"]
    middle = records(key, KEY) // 2 * KEY
    key[middle:middle + 2] = b"\0\0"


def random_bytes(league):
    rnd = random.Random(1)
    for name in FILES:
        league[name] = bytearray(rnd.randrange(256) for _ in league[name])


def all_ff(league):
    for name in FILES:
        league[name] = bytearray(b"\xff" * len(league[name]))


def names_without_nul(league):
    key, teams, rnd = league["key.db"], league["teams.db"], random.Random(3)
    glyphs = list(range(1, 32)) + list(range(127, 256))
    for k in every_key(league):
        key[k + 3:k + 35] = bytes(rnd.choice(glyphs) for _ in range(32))
        key[k + 2] = rnd.choice([0, 7, 13, 27, 71, 200])
    for t in range(records(teams, TEAM)):
        teams[t * TEAM:t * TEAM + 39] = bytes(rnd.choice(glyphs) for _ in range(39))


def shared_records(league):
    # Every player on one statistics and one attribute record, goalies and skaters mixed,
    # and every roster slot naming player 0.
    key = league["key.db"]
    for n, k in enumerate(every_key(league)):
        put_word(key, k + 36, 0)
        put_word(key, k + 44, 2 * (n % 3))
        key[k + 2] = ord("G") if n % 2 else ord("C")
    for at in roster_slots(league):
        put_word(league["teams.db"], at, 0)


def extreme_values(league):
    season, teams = league["season.db"], league["teams.db"]
    values = [0x7FFF, 0x8000, 0xFFFF, 0, 1]
    for n, at in enumerate(range(0, len(season) - 1, 2)):
        put_word(season, at, values[n % len(values)])
    for t in range(records(teams, TEAM)):
        for at in range(40, 76):
            teams[t * TEAM + at] = [0xFF, 0x80, 0x7F, 0, 1][(t + at) % 5]
        teams[t * TEAM + 732:t * TEAM + 744] = b"\xff" * 12
    att = league["att.db"]
    league["att.db"] = bytearray(b"\xff" * len(att))


def old_tables_short(league):
    league["season.old"] = league["season.old"][:101]
    league["teams.old"] = league["teams.old"][:TEAM + 5]


def compose(*fs):
    def f(league):
        for g in fs:
            g(league)
    return f


def teams(n):
    return lambda league: with_team_records(league, n)


START = ("start", "")


def refuse(message):
    return ("refuse", message)


# name, sample arguments, transformation, outcome
CASES = [
    ("truncated-key", [], truncate("key.db", KEY * 100 + 17), START),
    ("truncated-att", [], truncate("att.db", 100), START),
    ("truncated-season", [], truncate("season.db", 333), START),
    ("truncated-teams", [], truncate("teams.db", TEAM * 5 + 100), START),
    ("truncated-schedule", [], truncate("schedule.db", 2 + 6 * 50 + 3), START),
    ("truncated-carteams", [], truncate("carteams.db", CARTEAM * 3 + 10), START),
    ("truncated-old", [], old_tables_short, START),
    ("key-51-bytes", [], truncate("key.db", 51), START),
    ("key-53-bytes", [], truncate("key.db", 53), START),
    ("offsets-past-tables", [], offsets_past_tables, START),
    ("roster-not-offsets", [], roster_garbage, START),
    ("teams-0", [], teams(0), START),
    ("teams-1", [], teams(1), START),
    ("teams-2", [], teams(2), START),
    ("teams-3", [], teams(3), START),
    ("teams-32", ["--largest"], teams(32), START),
    ("teams-33", ["--largest"], teams(33), refuse("Too many teams in 'teams.db'")),
    ("teams-40", [], teams(40), refuse("Too many teams in 'teams.db'")),
    ("carteams-shorter", [], truncate("carteams.db", CARTEAM * 5), START),
    ("schedule-no-end", [], schedule_without_end, START),
    ("schedule-only-end", [], schedule_only_end, START),
    ("schedule-garbage", [], schedule_garbage, START),
    ("schedule-team-255", [], schedule_team_255, START),
    ("playerteam-255", [], player_team_255, START),
    ("line-slots-255", [], line_slots_255, START),
    ("empty-files", [], empty_all, START),
    ("empty-some", [], empty_some, START),
    ("key-too-large", [], too_large("key.db", MAXFILE + 1), refuse("File 'key.db' is too large")),
    ("teams-too-large", [], too_large("teams.db", 70000), refuse("File 'teams.db' is too large")),
    ("key-largest-allowed", [], too_large("key.db", MAXFILE), START),
    ("old-too-large", [], too_large("season.old", 100000), START),
    ("upper-case-names", [], upper_case, START),
    ("missing-att", [], missing("att.db"), refuse("Couldn't open 'att.db'")),
    ("missing-carteams", [], missing("carteams.db"), refuse("Couldn't open 'carteams.db'")),
    ("missing-snapshot-half", [], missing("teams.old"), START),
    ("missing-snapshot", [], missing("teams.old", "season.old"), START),
    ("key-is-folder", [], folder_instead("key.db"), refuse("Couldn't open 'key.db'")),
    ("season-old-is-folder", [], folder_instead("season.old"), START),
    ("zero-key-in-middle", [], zero_key_in_middle, START),
    ("random-bytes", [], random_bytes, START),
    ("random-bytes-24", ["--teams", "24"], random_bytes, START),
    ("all-ff", [], all_ff, START),
    ("names-without-nul", [], names_without_nul, START),
    ("shared-records", [], shared_records, START),
    ("extreme-values", [], extreme_values, START),
    ("everything-at-once", ["--largest"],
     compose(roster_garbage, line_slots_255, schedule_team_255, names_without_nul,
             truncate("carteams.db", 100), truncate("key.db", KEY * 300 + 1)), START),
]


def cases(sample):
    """(name, {file name: bytes or FOLDER}, outcome, message) for every case."""
    bases = {}
    out = []
    for name, args, transform, (outcome, message) in CASES:
        key = tuple(args)
        if key not in bases:
            bases[key] = sample_league(sample, *args)
        league = {n: bytearray(b) for n, b in bases[key].items()}
        transform(league)
        out.append((name, league, outcome, message))
    return out


def write_case(folder, league):
    os.makedirs(folder)
    for name, content in league.items():
        path = os.path.join(folder, name)
        if content == FOLDER:
            os.makedirs(path)
        else:
            with open(path, "wb") as f:
                f.write(content)


def main(argv):
    if len(argv) != 3:
        sys.exit("usage: hostile_leagues.py SAMPLE OUTDIR")
    sample, outdir = argv[1], argv[2]
    os.makedirs(outdir, exist_ok=True)
    with open(os.path.join(outdir, "cases.tsv"), "w") as table:
        for name, league, outcome, message in cases(sample):
            write_case(os.path.join(outdir, name), league)
            table.write(f"{name}\t{outcome}\t{message}\n")


if __name__ == "__main__":
    main(sys.argv)
