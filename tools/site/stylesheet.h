#pragma once
// The site's one stylesheet, style.css: no web font, no external resource.
#include <string>

namespace rinksite {

const std::string& STYLESHEET();

}  // namespace rinksite
