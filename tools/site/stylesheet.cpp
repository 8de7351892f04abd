/*
 * Supplies the site's whole stylesheet as one string, built on the first call and then handed out
 * by reference. Base rules take their colours from custom properties on :root; the dark mode and
 * print blocks mostly redefine those instead of repeating rules. The rules for th button,
 * th[aria-sort] and td.sorted match what the sort script adds when it runs, so selectors and
 * script must change together.
 */
#include "site/stylesheet.h"

namespace rinksite {

// The media blocks have to stay after the base rules: a media query adds no specificity, so in
// print th { position: static; } beats position: sticky only by coming later. For the same reason
// print's :root follows the dark one, and a page printed from dark mode gets #000 on #fff. Print
// also lifts the box's max-height, without which a long table would be cut off at 85vh. Borders
// are separate, not collapsed, so that a sticky header keeps its own. The arrows are written
// \\25B2 and \\25BC so that C++ passes one backslash on and the browser decodes the character;
// being generated content, they never enter the header's text.
const std::string& STYLESHEET() {
  // The system's own fonts and colours held in a few variables, so that dark mode and print
  // only change those. A table scrolls inside its box, both ways: the box is the header
  // row's scrolling area, so the header stays in view over a long list.
  static const std::string css =
      ":root { color-scheme: light dark; --text: #111; --back: #fff; --muted: #555; --line: #ddd;\n"
      "  --head: #e8e8e8; --stripe: #f6f6f6; --mark: #fff3c4; --link: #0645ad; }\n"
      "@media (prefers-color-scheme: dark) {\n"
      "  :root { --text: #e6e6e6; --back: #16181b; --muted: #a0a0a0; --line: #3a3d42;\n"
      "    --head: #2a2d32; --stripe: #1e2024; --mark: #4a3f14; --link: #8ab4f8; }\n"
      "}\n"
      "*, *::before, *::after { box-sizing: border-box; }\n"
      "html { font-family: system-ui, -apple-system, \"Segoe UI\", sans-serif; font-size: 100%; line-height: 1.4;\n"
      "  color: var(--text); background: var(--back); -webkit-text-size-adjust: 100%; text-size-adjust: 100%; }\n"
      "body { margin: 0 auto; max-width: 80rem; padding: 0 1rem 2rem; overflow-wrap: anywhere; }\n"
      "a { color: var(--link); }\n"
      "header { display: flex; flex-wrap: wrap; align-items: baseline; gap: 0 2rem; border-bottom: 1px solid var(--line); }\n"
      ".site { font-weight: bold; font-size: 1.2rem; margin: 0.6rem 0; }\n"
      "nav ul { display: flex; flex-wrap: wrap; gap: 0.2rem 1rem; list-style: none; margin: 0 0 0.6rem; padding: 0; }\n"
      "nav a[aria-current=page] { font-weight: bold; text-decoration: none; color: inherit; }\n"
      "h1 { font-size: 1.6rem; margin: 1rem 0 0.5rem; }\n"
      "h2 { font-size: 1.2rem; margin: 1.5rem 0 0.25rem; }\n"
      ".values { color: var(--muted); margin-top: 0; }\n"
      ".filter { font-weight: 600; margin-top: 0; }\n"
      "svg { max-width: 100%; height: auto; }\n"
      ".table-box { overflow: auto; width: fit-content; max-width: 100%; max-height: 85vh; border: 1px solid var(--line); }\n"
      "table { border-collapse: separate; border-spacing: 0; font-variant-numeric: tabular-nums; }\n"
      "th, td { padding: 0.2rem 0.5rem; border-bottom: 1px solid var(--line); white-space: nowrap; text-align: left; }\n"
      "th { position: sticky; top: 0; z-index: 1; background: var(--head); font-weight: 600; }\n"
      "td.num { text-align: right; }\n"
      "tbody tr:nth-child(even) { background: var(--stripe); }\n"
      // The sort buttons read as the header text; the sorted column is marked by colour and arrow.
      "th button { font: inherit; color: inherit; background: none; border: 0; padding: 0; margin: 0; cursor: pointer;\n"
      "  text-align: inherit; }\n"
      "th button:focus-visible { outline: 2px solid var(--link); outline-offset: 2px; }\n"
      "th[aria-sort] { background: var(--mark); }\n"
      "th[aria-sort=ascending] button::after { content: \" \\25B2\"; }\n"
      "th[aria-sort=descending] button::after { content: \" \\25BC\"; }\n"
      "td.sorted { background: var(--mark); }\n"
      "@media (max-width: 40rem) {\n"
      "  body { padding: 0 0.5rem 1rem; }\n"
      "  th, td { padding: 0.15rem 0.35rem; }\n"
      "}\n"
      "@media print {\n"
      "  :root { --text: #000; --back: #fff; --muted: #000; --line: #999; --head: #fff; --stripe: #fff; --mark: #fff;\n"
      "    --link: #000; color-scheme: light; }\n"
      "  nav { display: none; }\n"
      "  body { max-width: none; padding: 0; }\n"
      "  a { text-decoration: none; }\n"
      "  .table-box { overflow: visible; max-height: none; border: 0; }\n"
      "  th { position: static; }\n"
      "  th[aria-sort] button::after { content: none; }\n"
      "  section { break-before: page; }\n"
      "  h1 + section, h1 + p + section { break-before: auto; }\n"
      "  h2 { break-after: avoid; }\n"
      "  tr { break-inside: avoid; }\n"
      "  thead { display: table-header-group; }\n"
      "}\n";
  // Each call returns the same string, which lives until the program ends, so a caller may keep
  // the reference.
  return css;
}

}  // namespace rinksite
