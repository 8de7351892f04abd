/*
 * Supplies the league's names: fixed ones for the teams, looked up by index, and random ones for
 * the players, drawn from short lists. Team names use no random numbers. Player names do, so a
 * changed list length alters what a given seed produces. Nothing here prevents a repeated player
 * name; the caller has to.
 */
#include "sample/names.h"

#include <cctype>
#include <iterator>

namespace sample {

namespace {

// Town (the short name) and nickname; together at most 20 characters.
const char* const TOWNS[LISTEDTEAMNAMES][2] = {
    {"Alderwick", "Otters"},    {"Brasshaven", "Herons"},  {"Corvale", "Comets"},
    {"Dunmere", "Pikes"},       {"Eastmarch", "Ravens"},   {"Fallowby", "Badgers"},
    {"Glenhollow", "Stags"},    {"Hollinsby", "Gales"},    {"Ironford", "Voyagers"},
    {"Juniper Bay", "Lynx"},    {"Kestrelton", "Anchors"}, {"Larchmere", "Sentinels"},
    {"Marrowdale", "Glaciers"}, {"Northwold", "Bison"},    {"Oakenvale", "Cyclones"},
    {"Pellridge", "Hornets"},   {"Quillmoor", "Mariners"}, {"Redstane", "Pioneers"},
    {"Saltmarsh", "Rustlers"},  {"Tarnwick", "Torrent"},   {"Umberlee", "Blizzard"},
    {"Vellmouth", "Falcons"},   {"Westerholm", "Condors"}, {"Yarrowfield", "Tundra"},
    {"Zephyr Falls", "Lancers"}, {"Ashcombe", "Harriers"}, {"Birchmount", "Foxes"},
    {"Cindervale", "Wolves"},   {"Drakesmoor", "Thunder"}, {"Emberlyn", "Marauders"},
};

const char* const FIRSTNAMES[] = {
    "Aaron", "Adam",   "Alex",   "Anders", "Ben",    "Brent",  "Bruno",  "Carl",   "Chris",
    "Dale",  "Daniel", "Dmitri", "Doug",   "Eric",   "Erik",   "Felix",  "Frank",  "Glen",
    "Greg",  "Hank",   "Ivan",   "Jakob",  "Jan",    "Jari",   "Jeff",   "Joel",   "Jonas",
    "Karl",  "Keith",  "Kevin",  "Lars",   "Leon",   "Luc",    "Marc",   "Mats",   "Milan",
    "Neil",  "Niklas", "Oleg",   "Owen",   "Pavel",  "Pekka",  "Petr",   "Phil",   "Ray",
    "Rick",  "Roman",  "Ross",   "Sami",   "Scott",  "Sergei", "Stefan", "Teemu",  "Tom",
    "Troy",  "Ulf",    "Victor", "Viktor", "Wade",   "Yuri",
};

// Family names are put together from invented parts.
const char* const ONSETS[] = {"Br", "D",  "K",  "M",  "P",  "Tr", "V",  "S",  "Gr", "L",
                              "N",  "R",  "H",  "F",  "Z",  "Bl", "St", "W",  "Dr", "Kv"};
// With 20 beginnings, 8 vowels, 12 middles and 14 endings there are 26880 combinations, plenty for
// a caller that draws again when a full name is taken.
const char* const VOWELS[] = {"a", "e", "i", "o", "u", "ay", "ee", "oa"};
const char* const CODAS[] = {"nd", "rk", "l", "sk", "v", "m", "t", "rr", "lb", "zz", "nt", "ck"};
const char* const ENDINGS[] = {"ak",  "ovic", "ers", "ley", "ane", "ino", "ard",
                               "ett", "ow",   "ik",  "ence", "ath", "ur",  "emo"};

// N is deduced from the array itself, so a list can grow without a count to keep in step.
template <size_t N>
const char* pick(Random& random, const char* const (&items)[N]) {
  return items[random.below(static_cast<int>(N))];
}

// Takes the first three letters and skips other characters. The present towns all give different
// codes; a new one should be checked against them.
std::string upperCode(const std::string& town) {
  std::string code;
  for (char c : town)
    if (std::isalpha(static_cast<unsigned char>(c)) && code.size() < 3)
      code += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return code;
}

}  // namespace

// The index is not checked. Index 24 gives ZEP, "Zephyr Falls Lancers" and "Zephyr Falls", which
// use exactly the 20 and 12 characters allowed.
TeamName listedTeamName(int index) {
  const std::string town = TOWNS[index][0];
  return {upperCode(town), town + " " + TOWNS[index][1], town};
}

TeamName trailingTeamName(int index) {
  return index == 0 ? TeamName{"NSL", "North Select", "North Sel."}
                    : TeamName{"SSL", "South Select", "South Sel."};
}

std::string firstName(Random& random) { return pick(random, FIRSTNAMES); }

std::string lastName(Random& random) {
  std::string name = std::string(pick(random, ONSETS)) + pick(random, VOWELS) +
                     pick(random, CODAS) + pick(random, ENDINGS);
  // The longest parts add up to 2 + 2 + 2 + 4 = 10 characters, so the cut matters only if longer
  // parts are added.
  return name.substr(0, 15);
}

}  // namespace sample
