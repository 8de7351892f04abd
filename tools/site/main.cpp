// rinktool-site: the league's lists as a static web site for its members.
#include "db/standard_streams.h"
#include "site/site.h"

int main(int argc, char** argv) {
  KEEPSTANDARDSTREAMS();
  return rinksite::runSite(std::vector<std::string>(argv + 1, argv + argc));
}
