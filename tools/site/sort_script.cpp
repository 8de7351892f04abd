#include "site/sort_script.h"

#include <cstdint>

#include "console/cp437.h"
#include "console/utf8.h"

namespace rinksite {

namespace {

// The glyphs of bytes 128..255 as the site shows them (the export's conversion), so that
// the script can compare texts by their game bytes as the lists do.
std::string upperGlyphs() {
  std::string out;
  for (int b = 128; b < 256; ++b) console::appendUtf8(&out, console::cp437Glyph(static_cast<uint8_t>(b)));
  return out;
}

// How the lists sort, and so the script:
// - a number cell (class "num") by its value; a text cell by its game bytes (code page 437),
//   at most 20, byte by byte; a hand column (the stored byte 0 = "R", else "L") R first;
// - the name column by that name order (a team's long name by its bytes, which is the same);
// - ties by name (players: last name, then first name; teams: the long name) in the same
//   direction as the column, then in the order the list was read;
// - a table written in name order (its data-export names no --sort) has that order as its
//   name order; one written in another order ranks its rows by the name column's text (a
//   player's "First Last" is split at the first space); a table that is no export list
//   (no data-export) keeps ties in its written order.
// textContent only: a name is never parsed as markup.
const char* const SCRIPT_BODY = R"JS(
(function (UPPER) {
  "use strict";
  var BYTE = {};
  Array.from(UPPER).forEach(function (ch, i) { BYTE[ch] = 128 + i; });
  var HAND = {"shoots": 1, "glove hand": 1};
  function gameBytes(s) {
    var out = [];
    for (var ch of s) {
      if (out.length >= 20) break;
      var c = ch.codePointAt(0);
      out.push(c < 128 ? c : (BYTE[ch] !== undefined ? BYTE[ch] : 255));
    }
    return out;
  }
  function compareBytes(a, b) {
    var n = Math.min(a.length, b.length);
    for (var i = 0; i < n; ++i) if (a[i] !== b[i]) return a[i] < b[i] ? -1 : 1;
    return a.length - b.length;
  }
  function compareLists(a, b) {
    for (var i = 0; i < a.length; ++i) {
      var c = compareBytes(a[i], b[i]);
      if (c) return c;
    }
    return 0;
  }
  function cellText(row, c) { var cell = row.cells[c]; return cell ? cell.textContent : ""; }

  function setUp(table) {
    if (table.hasAttribute("data-nosort") || !table.tHead || table.tHead.rows.length !== 1) return;
    var heads = Array.from(table.tHead.rows[0].cells);
    if (heads.some(function (th) { return th.colSpan > 1; })) return;
    var body = table.tBodies[0];
    if (!body) return;
    var rows = Array.from(body.rows);
    rows.forEach(function (r, i) { r.writtenAt = i; });
    var args = table.getAttribute("data-export");
    var rank = rows.map(function () { return 0; });
    var nameAt = heads.findIndex(function (th) { return th.getAttribute("data-column") === "name"; });
    if (args !== null && nameAt >= 0) {
      var players = !/--list teams\b/.test(args);
      var nameKey = function (r) {
        var t = cellText(r, nameAt);
        if (!players) return [gameBytes(t)];
        var space = t.indexOf(" ");
        return space < 0 ? [gameBytes(""), gameBytes(t)] : [gameBytes(t.slice(space + 1)), gameBytes(t.slice(0, space))];
      };
      var keys = rows.map(nameKey);
      var order = rows.map(function (r, i) { return i; });
      if (/--sort\b/.test(args))
        order.sort(function (a, b) { return compareLists(keys[a], keys[b]) || a - b; });
      order.forEach(function (r, i) {
        var prev = order[i - 1];
        rank[r] = i > 0 && compareLists(keys[prev], keys[r]) === 0 ? rank[prev] : i;
      });
    }
    rows.forEach(function (r, i) { r.nameRank = rank[i]; });

    var sortedBy = -1, direction = 1, cache = {};
    function keysOf(c) {
      if (cache[c]) return cache[c];
      // A player's name sorts by last name, then first name: the name order itself.
      if (c === nameAt && args !== null) {
        var ranks = new Map();
        rows.forEach(function (r) { ranks.set(r, r.nameRank); });
        return (cache[c] = {map: ranks, bytes: false});
      }
      var hand = HAND[heads[c].getAttribute("data-column")] === 1;
      var number = rows.some(function (r) { return r.cells[c] && r.cells[c].classList.contains("num"); });
      var m = new Map();
      rows.forEach(function (r) {
        var t = cellText(r, c);
        var v = parseFloat(t);
        m.set(r, hand ? (t === "R" ? 0 : 1) : number ? (isNaN(v) ? -Infinity : v) : gameBytes(t));
      });
      return (cache[c] = {map: m, bytes: !hand && !number});
    }
    function sortBy(c) {
      direction = c === sortedBy ? -direction : 1;
      sortedBy = c;
      var k = keysOf(c), d = direction;
      var order = Array.from(body.rows);
      order.sort(function (a, b) {
        var x = k.map.get(a), y = k.map.get(b);
        var v = k.bytes ? compareBytes(x, y) : (x < y ? -1 : x > y ? 1 : 0);
        return d * v || d * (a.nameRank - b.nameRank) || a.writtenAt - b.writtenAt;
      });
      var frame = document.createDocumentFragment();
      order.forEach(function (r) {
        Array.from(r.cells).forEach(function (cell, i) { cell.classList.toggle("sorted", i === c); });
        frame.appendChild(r);
      });
      body.appendChild(frame);
      heads.forEach(function (th, i) {
        if (i === c) th.setAttribute("aria-sort", d > 0 ? "ascending" : "descending");
        else th.removeAttribute("aria-sort");
      });
    }
    heads.forEach(function (th, c) {
      var button = document.createElement("button");
      button.type = "button";
      while (th.firstChild) button.appendChild(th.firstChild);
      th.appendChild(button);
      button.addEventListener("click", function () { sortBy(c); });
    });
  }
  Array.from(document.querySelectorAll("table")).forEach(setUp);
})
)JS";

}  // namespace

const std::string& SORTSCRIPT() {
  static const std::string script = "<script>" + std::string(SCRIPT_BODY) + "(\"" + upperGlyphs() + "\");\n</script>\n";
  return script;
}

}  // namespace rinksite
