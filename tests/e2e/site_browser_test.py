#!/usr/bin/python3
"""rinktool-site's pages in a real browser (headless Chromium through Selenium).

    site_browser_test.py OUTDIR

For each site of CASES, every page OUT holds is loaded and checked:
  - every <table data-export> holds, cell for cell by its data-column names, what
    `rinktool-export --format csv ARGS` writes with the site's own options (its first
    data-rows rows when it shows only those);
  - every link, stylesheet and script reference resolves to a file of the site;
  - no console error, no alert, no element the league's names could have injected;
  - screenshots (SHOTS) saved as OUTDIR/<case>-<page>-<shot>.png, the table in view and
    the page no wider than the window (a wide table scrolls inside its box).
In the season site one table of each kind (list, page, team list or not, written sorted or
not) is sorted by a click on each header, up then down, and must read as the export's
--sort COLUMN [--desc] writes it, with aria-sort on that header only.

Exits 77 (reported as skipped) when chromium, chromedriver or python3-selenium is absent.
"""
import csv
import importlib.util
import io
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import urllib.parse

SKIP = 77


def need(what, ok):
    if not ok:
        print(f"SKIP: {what} is not installed (Debian: apt-get install chromium chromium-driver python3-selenium)")
        sys.exit(SKIP)


need("python3-selenium", importlib.util.find_spec("selenium") is not None)
CHROMIUM = shutil.which("chromium") or shutil.which("chromium-browser")
DRIVER = shutil.which("chromedriver") or ("/usr/bin/chromedriver" if os.path.exists("/usr/bin/chromedriver") else None)
need("chromium", CHROMIUM)
need("chromium-driver", DRIVER)

from selenium import webdriver  # noqa: E402
from selenium.common.exceptions import NoAlertPresentException  # noqa: E402
from selenium.webdriver.chrome.service import Service  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402

SITE, EXPORT, SAMPLE = (os.environ[n] for n in ("RINKTOOL_SITE", "RINKTOOL_EXPORT", "RINKTOOL_SAMPLE"))

# (case, league, the site's options); the sample league has its snapshots (.old) for Changes.
CASES = [
    ("season", "sample", []),
    ("playoffs", "sample", ["--playoffs"]),
    ("changes", "sample", ["--changes"]),
    ("playoff-changes", "sample", ["--playoffs", "--changes"]),
    ("hostile", "hostile", []),
    # The site's filter: each table names the filter it keeps to (data-where), which the
    # export is then given; the teams' tables, which it does not fit, are whole.
    ("filtered", "sample", ["--where", "P=D and GP>=20"]),
]
# (shot, width, height, colour scheme, phone)
SHOTS = [
    ("wide", 1280, 800, "light", False),
    ("phone", 360, 740, "light", True),
    ("dark", 1280, 800, "dark", False),
    ("phone-dark", 360, 740, "dark", True),
]

KEY, TEAM, CARTEAM = 52, 744, 76
FIRST, LAST, CODE, LONGNAME = 3, 19, 0, 5
# Key records renamed (first, last): markup, quotes, &, code page 437 bytes, control bytes, empty.
HOSTILE_PLAYERS = [
    (b"<script>", b"alert(1)"),
    (b"", b""),
    (b'J\x94rg "Q"', b"M\x81ller & 'S'"),
    (b"\xe1\x98\x80", b"<i>x</i>&amp;\"'"),
    (b"Esc\x1b", b"Z\x7fz"),
]
# Team records renamed (code, long name).
HOSTILE_TEAMS = [(b'<&"', b"<svg onload=alert(1)"), (b"QQ", b""), (b"Q&A", b"Caf\x82 & \"Bar\" 's'")]
# What the hostile names must read as, as text, somewhere on the site.
HOSTILE_TEXTS = ["<script> alert(1)", "Jörg \"Q\" Müller & 'S'", "ßÿÇ <i>x</i>&amp;\"'", "<svg onload=alert(1)",
                 "Café & \"Bar\" 's'", "Esc\\x1b Z\\x7fz", '<&"']
# Every element a table may hold; an injected tag shows up as any other.
TABLE_TAGS = {"THEAD", "TBODY", "TFOOT", "TR", "TH", "TD", "A", "BUTTON", "CAPTION", "COLGROUP", "COL", "SPAN", "ABBR", "TIME"}

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)
    return ok


def put(buf, at, size, text):
    buf[at:at + size] = text[:size - 1].ljust(size, b"\0")


def make_league(kind, folder):
    subprocess.run([SAMPLE, folder], check=True, stdout=subprocess.DEVNULL)
    if kind == "hostile":
        files = {n: bytearray(open(os.path.join(folder, n), "rb").read()) for n in ("key.db", "teams.db", "carteams.db")}
        for i, (first, last) in enumerate(HOSTILE_PLAYERS):
            put(files["key.db"], i * KEY + FIRST, 16, first)
            put(files["key.db"], i * KEY + LAST, 16, last)
        for i, (code, name) in enumerate(HOSTILE_TEAMS):
            put(files["teams.db"], i * TEAM + CODE, 5, code)
            put(files["teams.db"], i * TEAM + LONGNAME, 21, name)
            put(files["carteams.db"], i * CARTEAM + LONGNAME, 21, name)
        for n, b in files.items():
            open(os.path.join(folder, n), "wb").write(b)


def run(cmd, cwd):
    return subprocess.run(cmd, cwd=cwd, capture_output=True)


def export_rows(league, args):
    """The export's CSV of args as (header, rows), or None with its message when it refuses."""
    r = run([EXPORT, "--format", "csv", *args], league)
    if r.returncode != 0:
        return None, r.stderr.decode("utf-8", "replace").strip()
    records = list(csv.reader(io.StringIO(r.stdout.decode("utf-8"), newline="")))
    return records, ""


def export_options(options):
    """The site's options that the export takes too: a --where of the site is said by each
    table it applies to (data-where) instead."""
    out, i = [], 0
    while i < len(options):
        if options[i] == "--where":
            i += 2
            continue
        out.append(options[i])
        i += 1
    return out


def table_arguments(table):
    """A table's export arguments: data-export, and its data-where as one --where."""
    return table["args"].split() + (["--where", table["where"]] if table["where"] is not None else [])


def export_for(league, args, options):
    """The export of a table's arguments with the site's options; a page that shows no
    changes (the export refuses --changes on it) is exported as the site shows it, without."""
    options = export_options(options)
    records, message = export_rows(league, args + options)
    if records is None and "--changes" in options and "changes" in message:
        records, message = export_rows(league, args + [o for o in options if o != "--changes"])
    return records, message


READ_TABLES = """
return Array.from(document.querySelectorAll('table[data-export]')).map(function (t, i) {
  return {index: i, args: t.getAttribute('data-export'), rows: t.getAttribute('data-rows'),
          where: t.getAttribute('data-where'),
          columns: Array.from(t.tHead.rows[0].cells).map(function (th) { return th.getAttribute('data-column'); }),
          sorted: Array.from(t.tHead.rows[0].cells).map(function (th) { return th.getAttribute('aria-sort'); }),
          cells: Array.from(t.tBodies[0].rows).map(function (r) {
            return Array.from(r.cells).map(function (c) { return c.textContent; }); })};
});"""


def same_as_export(table, records, where):
    header, rows = records[0], records[1:]
    if table["rows"] is not None:
        rows = rows[:int(table["rows"])]
    if not check(len(table["cells"]) == len(rows),
                 f"{where}: {len(table['cells'])} rows, the export {len(rows)}"):
        return False
    for name in table["columns"]:
        if not check(name in header, f"{where}: column '{name}' is no CSV column ({header})"):
            return False
    at = {n: header.index(n) for n in table["columns"]}
    for r, (shown, written) in enumerate(zip(table["cells"], rows)):
        want = [written[at[n]] for n in table["columns"]]
        if not check(shown == want, f"{where}: row {r + 1} reads {shown}, the export {want}"):
            return False
    return True


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return struct.unpack(">II", head[16:24]) if head[:8] == b"\x89PNG\r\n\x1a\n" else None


def browser():
    o = webdriver.ChromeOptions()
    o.binary_location = CHROMIUM
    for a in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage", "--hide-scrollbars"):
        o.add_argument(a)
    o.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    return webdriver.Chrome(service=Service(DRIVER), options=o)


def view(d, width, height, scheme, phone, media=""):
    d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                      {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": phone})
    d.execute_cdp_cmd("Emulation.setEmulatedMedia",
                      {"media": media, "features": [{"name": "prefers-color-scheme", "value": scheme}]})


def console_errors(d):
    return [e["message"] for e in d.get_log("browser") if e["level"] == "SEVERE"]


def no_alert(d):
    try:
        text = d.switch_to.alert.text
        d.switch_to.alert.accept()
        return f"an alert ran: {text!r}"
    except NoAlertPresentException:
        return ""


def check_references(d, out, where):
    urls = d.execute_script("""return Array.from(document.querySelectorAll('[href],[src]'))
        .map(function (e) { return e.href || e.src; });""")
    for u in urls:
        p = urllib.parse.urlparse(u)
        path = urllib.parse.unquote(p.path)
        check(p.scheme == "file" and os.path.dirname(path) == out and os.path.isfile(path),
              f"{where}: '{u}' is no file of the site")


def check_injection(d, where):
    found = d.execute_script("""
        var scripts = document.querySelectorAll('script').length;
        var odd = Array.from(document.querySelectorAll('table *')).map(function (e) { return e.tagName; });
        var handlers = Array.from(document.querySelectorAll('*')).filter(function (e) {
          return Array.from(e.attributes).some(function (a) { return /^on/i.test(a.name); }); }).length;
        return [scripts, odd, handlers];""")
    scripts, tags, handlers = found
    check(scripts == 1, f"{where}: {scripts} script elements, the page's own is the one")
    check(set(tags) <= TABLE_TAGS, f"{where}: elements {sorted(set(tags) - TABLE_TAGS)} in a table")
    check(handlers == 0, f"{where}: {handlers} elements with an event attribute")


def check_screens(d, out, case, page, shotdir):
    name = page[:-5]
    for shot, width, height, scheme, phone in SHOTS:
        view(d, width, height, scheme, phone)
        d.execute_script("window.scrollTo(0, 0);")
        where = f"{case}/{page} {shot}"
        m = d.execute_script("""
            var t = document.querySelector('table'), r = t ? t.getBoundingClientRect() : null;
            var boxes = Array.from(document.querySelectorAll('.table-box')).map(function (b) {
              var q = b.getBoundingClientRect();
              return {right: q.right, scrolls: b.scrollWidth > b.clientWidth, wide: b.firstElementChild.scrollWidth > window.innerWidth}; });
            var s = getComputedStyle(document.documentElement);
            return {inner: window.innerWidth, page: document.documentElement.scrollWidth,
                    table: r ? [r.left, r.top, r.width, r.height] : null, boxes: boxes,
                    back: s.backgroundColor, text: s.color};""")
        path = os.path.join(shotdir, f"{case}-{name}-{shot}.png")
        d.save_screenshot(path)
        check(png_size(path) == (width, height), f"{where}: screenshot {path} is {png_size(path)}")
        check(m["inner"] == width, f"{where}: the window is {m['inner']} px wide")
        check(m["page"] <= m["inner"], f"{where}: the page is {m['page']} px wide in a {m['inner']} px window")
        if m["table"]:
            left, top, w, h = m["table"]
            check(w > 0 and h > 0 and left < width and top < height * 4, f"{where}: the table is not in view {m['table']}")
        for b in m["boxes"]:
            check(b["right"] <= m["inner"] + 0.5, f"{where}: a table box reaches {b['right']} px")
            check(not b["wide"] or b["scrolls"], f"{where}: a table wider than the window does not scroll in its box")
        if phone and page in ("players.html", "goalies.html"):
            check(any(b["scrolls"] for b in m["boxes"]), f"{where}: no table box scrolls sideways")
        lum = lambda c: sum(int(x) for x in c[c.index("(") + 1:c.index(")")].split(",")[:3]) / 765
        dark = scheme == "dark"
        check((lum(m["back"]) < 0.3) == dark and (lum(m["text"]) > 0.7) == dark,
              f"{where}: colours {m['back']} on {m['text']} for the {scheme} scheme")
    # Paper: no navigation, black on white, even with the system in dark mode.
    view(d, 1280, 800, "dark", False, "print")
    p = d.execute_script("""var s = getComputedStyle(document.documentElement), n = document.querySelector('nav');
        return [n ? getComputedStyle(n).display : 'none', s.color, s.backgroundColor];""")
    check(p == ["none", "rgb(0, 0, 0)", "rgb(255, 255, 255)"], f"{case}/{page} print: nav, colour, background {p}")
    view(d, 1280, 800, "light", False)


def check_sticky(d, where):
    """A long table's header row stays in view while its box scrolls."""
    top = d.execute_script("""var b = document.querySelector('.table-box'); b.scrollTop = 400;
        var th = b.querySelector('th').getBoundingClientRect().top, bt = b.getBoundingClientRect().top;
        var moved = b.scrollTop; b.scrollTop = 0; return [moved, th - bt];""")
    check(top[0] > 0 and abs(top[1]) <= 1.5, f"{where}: header row {top[1]} px from the box top after a scroll of {top[0]}")


def strip_sort(args):
    out, skip = [], False
    for a in args:
        if skip:
            skip = False
        elif a == "--sort":
            skip = True
        elif a != "--desc":
            out.append(a)
    return out


def check_sorting(d, league, options, table, where):
    """Each header of the table, clicked twice: up, then down, as the export's --sort."""
    args = strip_sort(table_arguments(table))
    buttons = d.find_elements(By.CSS_SELECTOR, "table[data-export]")[table["index"]].find_elements(By.CSS_SELECTOR, "thead th button")
    if not check(len(buttons) == len(table["columns"]), f"{where}: {len(buttons)} sort buttons"):
        return
    for c, name in enumerate(table["columns"]):
        for direction, extra in (("ascending", []), ("descending", ["--desc"])):
            records, message = export_for(league, args + ["--sort", name] + extra, options)
            if records is None:
                check("can't be sorted" in message, f"{where}: export --sort '{name}': {message}")
                break
            # As a user would: the header cell brought into view in its box, then clicked.
            d.execute_script("arguments[0].scrollIntoView({block: 'center', inline: 'center'});", buttons[c])
            buttons[c].click()
            now = d.execute_script(READ_TABLES)[table["index"]]
            want = [None] * len(table["columns"])
            want[c] = direction
            ok = same_as_export(now, records, f"{where} sorted by '{name}' {direction}")
            check(now["sorted"] == want, f"{where} sorted by '{name}': aria-sort {now['sorted']}")
            if not ok:
                return


def main():
    shotdir = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else tempfile.mkdtemp())
    os.makedirs(shotdir, exist_ok=True)
    work = tempfile.mkdtemp(prefix="site-browser-")
    d = browser()
    try:
        for case, kind, options in CASES:
            league, out = os.path.join(work, case, "league"), os.path.join(work, case, "site")
            os.makedirs(league)
            make_league(kind, league)
            r = run([SITE, "--output", out, *options], league)
            if not check(r.returncode == 0, f"{case}: rinktool-site exited {r.returncode}: {r.stderr.decode()}"):
                continue
            pages = sorted(f for f in os.listdir(out) if f.endswith(".html"))
            check("players.html" in pages and "teams.html" in pages, f"{case}: pages {pages}")
            seen_text, kinds, tables = "", set(), 0
            for page in pages:
                where = f"{case}/{page}"
                d.get("file://" + os.path.join(out, page))
                check(not no_alert(d), f"{where}: {no_alert(d)}")
                errors = console_errors(d)
                check(not errors, f"{where}: console errors {errors}")
                check_references(d, out, where)
                if kind == "hostile":
                    check_injection(d, where)
                    seen_text += d.find_element(By.TAG_NAME, "body").text + "\n"
                for t in d.execute_script(READ_TABLES):
                    tables += 1
                    records, message = export_for(league, table_arguments(t), options)
                    tw = f"{where} table {t['index'] + 1} ({t['args']})"
                    if check(records is not None, f"{tw}: the export refused: {message}"):
                        same_as_export(t, records, tw)
                    args = t["args"].split()
                    sort_kind = (args[args.index("--list") + 1] if "--list" in args else "?",
                                 args[args.index("--page") + 1] if "--page" in args else "1",
                                 "--team" in args, "--sort" in args)
                    if case == "season" and t["rows"] is None and sort_kind not in kinds:
                        kinds.add(sort_kind)
                        check_sorting(d, league, options, t, tw)
                        d.get("file://" + os.path.join(out, page))  # the written order again
                if case in ("season", "hostile"):
                    check_screens(d, out, case, page, shotdir)
                if case == "season" and page == "players.html":
                    check_sticky(d, where)
                    check_keyboard(d, where)
            check(tables > 0, f"{case}: no table with data-export on any page")
            print(f"{case}: {len(pages)} pages, {tables} tables compared" +
                  (f", sorted {len(kinds)} kinds of table" if case == "season" else ""))
            if kind == "hostile":
                for text in HOSTILE_TEXTS:
                    check(text in seen_text, f"{case}: '{text}' is not shown as text")
    finally:
        d.quit()
        shutil.rmtree(work, ignore_errors=True)
    print(f"screenshots in {shotdir}")
    if failures:
        print(f"{len(failures)} failures")
        return 1
    print("all checks passed")
    return 0


def check_keyboard(d, where):
    """The sort buttons work from the keyboard: focus and Enter sorts, again sorts down."""
    button = d.find_element(By.CSS_SELECTOR, "table[data-export] th[data-column='goals'] button")
    button.send_keys(Keys.ENTER)
    first = d.execute_script("return document.querySelector(\"th[data-column='goals']\").getAttribute('aria-sort');")
    button.send_keys(Keys.SPACE)
    second = d.execute_script("return document.querySelector(\"th[data-column='goals']\").getAttribute('aria-sort');")
    check([first, second] == ["ascending", "descending"], f"{where}: Enter, then Space on 'goals': {[first, second]}")


if __name__ == "__main__":
    sys.exit(main())
