#include "site/stylesheet.h"

namespace rinksite {

const std::string& STYLESHEET() {
  // The system's own fonts; a wide table scrolls inside its box rather than the page.
  static const std::string css =
      "html { font-family: system-ui, sans-serif; color: #111; background: #fff; }\n"
      "body { margin: 0 auto; max-width: 80rem; padding: 0 1rem 2rem; }\n"
      "header { display: flex; flex-wrap: wrap; align-items: baseline; gap: 0 2rem; border-bottom: 1px solid #ccc; }\n"
      ".site { font-weight: bold; font-size: 1.2rem; }\n"
      "nav ul { display: flex; flex-wrap: wrap; gap: 0 1rem; list-style: none; margin: 0; padding: 0; }\n"
      "nav a[aria-current=page] { font-weight: bold; text-decoration: none; }\n"
      ".values { color: #555; margin-top: 0; }\n"
      ".table-box { overflow-x: auto; max-width: 100%; }\n"
      "table { border-collapse: collapse; font-variant-numeric: tabular-nums; }\n"
      "th, td { padding: 0.2rem 0.5rem; border-bottom: 1px solid #ddd; white-space: nowrap; text-align: left; }\n"
      "th { position: sticky; top: 0; background: #eee; }\n"
      "td.num { text-align: right; }\n"
      "tbody tr:nth-child(even) { background: #f6f6f6; }\n";
  return css;
}

}  // namespace rinksite
