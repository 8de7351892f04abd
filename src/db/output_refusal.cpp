/*
 * Words why an output target is refused, chosen by its reach.
 */
#include "db/output_guard.h"

std::string OUTPUTREFUSALTEXT(OUTPUTREACH reach, const std::string& target) {
  switch (reach) {
    case OUTPUTREACH::GAMEFILE: return "'" + target + "' is a game file";
    case OUTPUTREACH::OWNFILE: return "'" + target + "' is one of the editor's own files";
    case OUTPUTREACH::NOTHING: break;
  }
  // NOTHING lands here: empty text means no refusal.
  return {};
}
