#pragma once
// The one script of the site, inline in every page: a table's header cells become buttons
// that sort the table by their column, up then down, in the order rinktool-export --sort
// writes. Without scripts the tables stay in the order the page was written in.
#include <string>

namespace rinksite {

// The whole <script> element.
const std::string& SORTSCRIPT();

}  // namespace rinksite
