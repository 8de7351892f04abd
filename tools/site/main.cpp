// rinktool-site: the league's lists as a static web site for its members.
#include "db/program_arguments.h"
#include "db/standard_streams.h"
#include "site/site.h"

int main(int argc, char** argv) {
  KEEPSTANDARDSTREAMS();
  return rinksite::runSite(PROGRAMARGUMENTS(argc, argv));
}
