// Teams, players, ratings and line-ups of the sample league.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "db/player_layout.h"
#include "db/tables.h"
#include "db/team_layout.h"
#include "sample/model.h"
#include "sample/names.h"

namespace sample {

namespace {

// Fills the whole field: the rest becomes zeros, and a text of width characters or more is cut
// with no closing zero. JUN in 5 bytes becomes J, U, N, 0, 0.
void putText(std::vector<uint8_t>& v, size_t at, const std::string& text, size_t width) {
  for (size_t i = 0; i < width; ++i) v[at + i] = i < text.size() ? static_cast<uint8_t>(text[i]) : 0;
}

size_t teamBase(int t) { return static_cast<size_t>(t) * TEAMRECORDSIZE; }

// Clamps before narrowing, so the random spread cannot push a rating out of its range or wrap it
// in the byte.
uint8_t clampByte(double value, int lo, int hi) {
  return static_cast<uint8_t>(std::clamp(static_cast<int>(std::lround(value)), lo, hi));
}

// How many skaters a valid line-up dresses: 18 for a league of 26 teams, 22 otherwise.
int dressedSkaters(const Model& m) { return m.options.teamRecords == 28 ? 18 : 22; }
int dressedForwards(const Model& m) { return dressedSkaters(m) == 18 ? 12 : 14; }
int dressedDefence(const Model& m) { return dressedSkaters(m) - dressedForwards(m); }

// Sizes both team images and marks every roster, line and scratch place as empty. It has to run
// first, because addPlayer and setLines write into the teams image without growing it.
void nameTeams(Model& m) {
  const int records = m.options.teamRecords;
  m.files.teams.assign(static_cast<size_t>(records) * TEAMRECORDSIZE, 0);
  m.files.carteams.assign(static_cast<size_t>(records) * CARTEAMRECORDSIZE, 0);
  for (int t = 0; t < records; ++t) {
    const TeamName name =
        t < m.listedTeams() ? listedTeamName(t) : trailingTeamName(t - m.listedTeams());
    const size_t base = teamBase(t);
    putText(m.files.teams, base + TEAMCODE, name.code, 5);
    putText(m.files.teams, base + LONGNAME, name.longName, LONGNAMESIZE);
    putText(m.files.teams, base + SHORTNAME, name.shortName, SHORTNAMESIZE);
    for (int j = 0; j < ROSTERSLOTS; ++j) {
      put16(m.files.teams, base + ROSTERSLOT(j), EMPTYROSTERWORD);
      m.files.teams[base + ROSTERSLOT(j) + 2] = 0xFF;
      m.files.teams[base + ROSTERSLOT(j) + 3] = 0xFF;
    }
    for (int s = 0; s < LINESLOTS + SCRATCHSLOTS; ++s) m.files.teams[base + LINEBLOCK + s] = NOPLAYER;
    const size_t companion = static_cast<size_t>(t) * CARTEAMRECORDSIZE;
    putText(m.files.carteams, companion + TEAMCODE, name.code, 5);
    putText(m.files.carteams, companion + LONGNAME, name.longName, LONGNAMESIZE);
    putText(m.files.carteams, companion + SHORTNAME, name.shortName, SHORTNAMESIZE);
  }
}

// Quality 0 .. 1 sets a level of 10 .. 32, and most ratings add a bias for the position and a
// spread of -4 .. 4. At quality 0.5 the level is 21, so a defenceman's CHECKING falls in 20 .. 28.
// The ratings draw from the shared generator, so adding or moving one changes what follows for the
// same seed.
void rateSkater(Model& m, uint8_t* att, double quality, char position) {
  Random& r = m.random;
  const double level = 10 + 22 * quality;
  auto rating = [&](double bias) { return clampByte(level + bias + r.between(-4, 4), 4, 40); };
  const bool defence = position == 'D', centre = position == 'C';
  att[SHOOTS] = r.chance(0.6) ? 1 : 0;
  att[SPEED] = rating(defence ? -2 : 1);
  att[AGILITY] = rating(0);
  att[WEIGHT] = clampByte(r.between(12, 30), 4, 40);
  att[SHOTPOWER] = rating(defence ? 1 : 2);
  att[CHECKING] = rating(defence ? 3 : -1);
  att[STICKHANDLING] = rating(defence ? -2 : 1);
  att[ACCURACY] = rating(defence ? -3 : 2);
  att[8] = rating(0);
  att[PASSING] = rating(centre ? 2 : 0);
  att[OFFENSIVEAWARENESS] = rating(defence ? -3 : 2);
  att[DEFENSIVEAWARENESS] = rating(defence ? 4 : -2);
  att[AGGRESSIVENESS] = clampByte(r.between(6, 34), 4, 40);
  att[ENDURANCE] = rating(0);
  att[SHOOTPASSBIAS] = clampByte(r.between(10, 30), 4, 40);
  for (int unshown : {15, 16, 17, 19}) att[unshown] = rating(0);
  att[FACEOFFS] = rating(centre ? 4 : -4);
}

void rateGoalie(Model& m, uint8_t* att, double quality) {
  Random& r = m.random;
  const double level = 11 + 22 * quality;
  att[GLOVEHAND] = r.chance(0.2) ? 1 : 0;
  for (int field = GLOVELEFT; field <= GOALIEDEFENSIVEAWARENESS; ++field)
    att[field] = clampByte(level + r.between(-4, 4), 4, 40);
  att[GOALIEWEIGHT] = clampByte(r.between(12, 30), 4, 40);
  att[GOALIEOFFENSIVEAWARENESS] = clampByte(8 + 10 * quality + r.between(-3, 3), 4, 40);
}

// Appends a player's three records; slot >= 0 also puts him on his team's roster.
int addPlayer(Model& m, std::set<std::string>& names, int team, char position, int jersey,
              int slot, double quality) {
  // The result is an index into m.players, which stays valid as that vector grows, where a pointer
  // would not. Each offset is the image's size before the record is appended and is kept in 16
  // bits, so a record has to start below 65536.
  Files& f = m.files;
  Player p;
  p.key = static_cast<uint16_t>(f.key.size());
  p.position = position;
  p.team = team;
  p.slot = slot;
  p.quality = quality;
  f.key.resize(f.key.size() + KEYRECORDSIZE, 0);
  uint8_t* key = &f.key[p.key];
  key[PLAYERTEAM] = static_cast<uint8_t>(team);
  key[JERSEYNUMBER] = static_cast<uint8_t>(jersey);
  key[POSITION] = static_cast<uint8_t>(position);
  std::string first, last;
  // The set is shared by the whole league, so a full name is drawn again until it is new to every
  // team.
  do {
    first = firstName(m.random);
    last = lastName(m.random);
  } while (!names.insert(first + " " + last).second);
  putText(f.key, p.key + FIRSTNAME, first, NAMEFIELDSIZE);
  putText(f.key, p.key + LASTNAME, last, NAMEFIELDSIZE);

  const bool goalie = position == 'G';
  const size_t att = f.att.size();
  // The key record links to the other two by offset: ratings here, statistics below. Goalies and
  // skaters have their own record sizes, so neither offset is computed from the player's index.
  put16(f.key, p.key + ATTOFFSET, static_cast<int>(att));
  f.att.resize(att + (goalie ? GOALIEATTBYTES : SKATERATTBYTES), 0);
  if (goalie)
    rateGoalie(m, &f.att[att], quality);
  else
    rateSkater(m, &f.att[att], quality, position);
  p.season = static_cast<uint16_t>(f.season.size());
  put16(f.key, p.key + SEASONOFFSET, p.season);
  f.season.resize(f.season.size() + (goalie ? GOALIESEASONBYTES : SKATERSEASONBYTES), 0);

  // Replaces the empty marker nameTeams left. With slot -1 the key record still names the team,
  // but no roster place refers to the player.
  if (slot >= 0) {
    const size_t at = teamBase(team) + ROSTERSLOT(slot);
    put16(f.teams, at, p.key);
    f.teams[at + 2] = 0;
    f.teams[at + 3] = 0;
  }
  m.players.push_back(p);
  return static_cast<int>(m.players.size()) - 1;
}

// The power leans towards weaker players, so good ones are rarer: a draw of 0.5 becomes about
// 0.38.
double drawQuality(Random& r) { return std::pow(r.unit(), 1.4); }

void buildRoster(Model& m, std::set<std::string>& names, int t) {
  Random& r = m.random;
  int size, goalies;
  if (m.options.largest) {
    size = ROSTERSLOTS;
    goalies = 3;
  } else if (dressedSkaters(m) == 18) {
    size = r.between(23, 27);
    goalies = r.chance(0.4) ? 3 : 2;
  } else {
    size = r.between(24, 27);
    // With 24 players a third goalie would leave 21 skaters, one short of the 22 to dress, so the
    // chance is only tried above 24.
    goalies = size > 24 && r.chance(0.4) ? 3 : 2;
  }
  const int skaters = size - goalies;
  // Three eighths are defence, held so that both groups can fill a line-up: 24 skaters give 9
  // defence and 15 forwards. The clamp needs at least as many skaters as are dressed, or its
  // limits would cross.
  const int defence = std::clamp(static_cast<int>(std::lround(skaters * 3.0 / 8)),
                                 dressedDefence(m), skaters - dressedForwards(m));
  const int forwards = skaters - defence;
  // Rounding favours centres, then left wings: 14 forwards split into 5, 5 and 4. From 12 forwards
  // up each position has at least four, enough for four lines.
  const int centres = (forwards + 2) / 3, lefts = (forwards - centres + 1) / 2;
  std::string positions(static_cast<size_t>(goalies), 'G');
  positions += std::string(static_cast<size_t>(centres), 'C');
  positions += std::string(static_cast<size_t>(lefts), 'L');
  positions += std::string(static_cast<size_t>(forwards - centres - lefts), 'R');
  positions += std::string(static_cast<size_t>(defence), 'D');

  std::vector<int> goalieNumbers = {1, 29, 30, 31, 33, 35, 37, 39, 40};
  std::vector<int> skaterNumbers;
  for (int n = 2; n <= 98; ++n)
    if (std::find(goalieNumbers.begin(), goalieNumbers.end(), n) == goalieNumbers.end())
      skaterNumbers.push_back(n);
  r.shuffle(goalieNumbers);
  r.shuffle(skaterNumbers);

  Team& team = m.teams[static_cast<size_t>(t)];
  for (int slot = 0; slot < size; ++slot) {
    const char position = positions[static_cast<size_t>(slot)];
    // The slot indexes a shuffled list, so no number repeats within a team: the two lists share
    // none, and each slot is used once.
    const int jersey = position == 'G' ? goalieNumbers[static_cast<size_t>(slot)]
                                       : skaterNumbers[static_cast<size_t>(slot)];
    team.roster.push_back(addPlayer(m, names, t, position, jersey, slot, drawQuality(r)));
  }
}

// Players on a listed team but on no roster (the biggest league fills key.db with them),
// with a few games of their own from earlier in the season.
void addUnrosteredPlayers(Model& m, std::set<std::string>& names) {
  const size_t room = MAXFILELENGTH / KEYRECORDSIZE;
  static const char positions[] = "CLRDCLRD";
  for (int i = 0; m.players.size() < room; ++i) {
    const int team = i % m.listedTeams();
    // Every eighth player is a goalie, without a draw. Each letter stands twice in the string, so
    // the skaters' positions are equally likely.
    const char position = i % 8 == 7 ? 'G' : positions[m.random.below(8)];
    const int p = addPlayer(m, names, team, position, m.random.between(2, 98), -1,
                            0.5 * drawQuality(m.random));
    std::vector<uint8_t>& s = m.files.season;
    const size_t at = m.players[static_cast<size_t>(p)].season;
    const int games = m.random.between(0, 12);
    put16(s, at + GAMESPLAYED, games);
    if (position == 'G') {
      // Losses are drawn from what the wins leave, so ties cannot go negative: 10 games with 4
      // wins and 3 losses leave 3 ties.
      const int wins = m.random.between(0, games), losses = m.random.between(0, games - wins);
      put16(s, at + WINS, wins);
      put16(s, at + LOSSES, losses);
      put16(s, at + TIES, games - wins - losses);
      put16(s, at + MINUTESPLAYED, 60 * games);
      const int allowed = games * m.random.between(2, 5);
      put16(s, at + GOALSALLOWED, allowed);
      // Eight to eleven shots for each goal allowed means a save rate of 87.5 to about 90.9
      // percent.
      put16(s, at + SHOTSAGAINST, allowed * m.random.between(8, 11));
    } else {
      const int goals = m.random.binomial(games, 0.15), shots = goals + m.random.between(0, 2 * games);
      put16(s, at + GOALS, goals);
      put16(s, at + ASSISTS, m.random.binomial(games, 0.2));
      put16(s, at + PENALTYMINUTES, 2 * m.random.binomial(games, 0.4));
      put16(s, at + SHOTS, shots);
      put16(s, at + PLUSMINUS, m.random.between(-4, 3));
    }
  }
}

std::vector<int> bestOf(const Model& m, const std::vector<int>& roster, const std::string& letters) {
  std::vector<int> chosen;
  for (int p : roster)
    if (letters.find(m.players[static_cast<size_t>(p)].position) != std::string::npos)
      chosen.push_back(p);
  // A stable sort keeps roster order for equal quality, so the outcome does not depend on the
  // standard library.
  std::stable_sort(chosen.begin(), chosen.end(), [&](int a, int b) {
    return m.players[static_cast<size_t>(a)].quality > m.players[static_cast<size_t>(b)].quality;
  });
  return chosen;
}

// Dresses the best players and fills a valid line block from them; the rest are scratched.
void setLines(Model& m, int t) {
  Team& team = m.teams[static_cast<size_t>(t)];
  const std::vector<int> goalies = bestOf(m, team.roster, "G");
  std::vector<int> forwardsLeft = bestOf(m, team.roster, "CLR");
  std::vector<int> lines[3];  // the 4 centres, left and right wings of the forward lines
  const char letters[3] = {'C', 'L', 'R'};
  // forwardsLeft is in order of quality, so each position gets its four best. Those taken are
  // erased, and what stays is the pool for the steps below.
  for (int w = 0; w < 3; ++w)
    for (auto it = forwardsLeft.begin(); it != forwardsLeft.end() && lines[w].size() < 4;)
      if (m.players[static_cast<size_t>(*it)].position == letters[w]) {
        lines[w].push_back(*it);
        it = forwardsLeft.erase(it);
      } else {
        ++it;
      }
  for (auto& wing : lines)  // a short position is filled with the best forwards left
    while (wing.size() < 4) {
      wing.push_back(forwardsLeft.front());
      forwardsLeft.erase(forwardsLeft.begin());
    }
  const std::vector<int> defence = bestOf(m, team.roster, "D");

  std::vector<int> dressed = {goalies[0], goalies[1]};
  for (auto& wing : lines) dressed.insert(dressed.end(), wing.begin(), wing.end());
  // With 22 skaters two more forwards are dressed, and in the next step 8 defence instead of 6.
  // These extra players take no place in the line block, which uses 12 and 6.
  for (int i = 0; i < dressedForwards(m) - 12; ++i) dressed.push_back(forwardsLeft[static_cast<size_t>(i)]);
  for (int i = 0; i < dressedDefence(m); ++i) dressed.push_back(defence[static_cast<size_t>(i)]);
  for (int p : dressed) m.players[static_cast<size_t>(p)].dressed = true;

  auto slot = [&](int p) { return static_cast<uint8_t>(m.players[static_cast<size_t>(p)].slot); };
  const std::vector<int>&C = lines[0], &L = lines[1], &R = lines[2], &D = defence;
  // Order counts: plantFaults reaches into this block by position, 11 being R[3], 17 being D[5],
  // and 23 and 24 being C[1] and L[1] of the second power play. The entries are player indexes
  // here and become roster slots when stored.
  const std::vector<int> block = {
      C[0], L[0], R[0], C[1], L[1], R[1], C[2], L[2], R[2], C[3], L[3], R[3],  // forward lines
      D[0], D[1], D[2], D[3], D[4], D[5],                                      // defence pairs
      C[0], L[0], R[0], D[0], D[1], C[1], L[1], R[1], D[2], D[3],              // power play
      C[2], L[2], D[0], D[1], C[3], R[3], D[2], D[3],                          // penalty kill
      goalies[0], goalies[1],                                                  // goaltenders
      L[1], R[1]};                                                             // extra attackers
  const size_t base = teamBase(t) + LINEBLOCK;
  for (size_t i = 0; i < block.size(); ++i) m.files.teams[base + i] = slot(block[i]);
  int scratches = 0;
  // Packed from the first scratch place without gaps, which scratchCount relies on. In a 26-team
  // league 20 of 23 to 27 players dress, so three to seven land here.
  for (int p : team.roster)
    if (!m.players[static_cast<size_t>(p)].dressed)
      m.files.teams[base + LINESLOTS + scratches++] = slot(p);

  double skaterQuality = 0;
  for (size_t i = 2; i < dressed.size(); ++i) skaterQuality += m.players[static_cast<size_t>(dressed[i])].quality;
  skaterQuality /= static_cast<double>(dressed.size() - 2);
  const double goalieQuality = m.players[static_cast<size_t>(goalies[0])].quality;
  // Skaters at 0.4 with a goalie at 0.8 give 0.3 + 0.2 = 0.5.
  team.strength = 0.75 * skaterQuality + 0.25 * goalieQuality;

  Random& r = m.random;
  auto rating = [&](double q) { return clampByte(35 + 60 * q + r.between(-6, 6), 20, 99); };
  std::vector<uint8_t>& tr = m.files.teams;
  const size_t at = teamBase(t);
  const int fields[] = {PENALTYKILLRATING, POWERPLAYRATING, SHOOTINGRATING, SKATINGRATING,
                        PASSINGRATING,     DEFENSERATING,   CHECKINGRATING};
  int sum = 0;
  for (int field : fields) sum += tr[at + field] = rating(skaterQuality);
  sum += tr[at + GOALTENDINGRATING] = rating(goalieQuality);
  // The average of the eight ratings above, rounded down.
  tr[at + OVERALLRATING] = static_cast<uint8_t>(sum / 8);
}

// A few teams get a line-up that breaks one rule each, for the line check to find.
void plantFaults(Model& m) {
  // The order is shuffled and next runs on across the picks, so no team gets two faults. A team
  // skipped for having no scratches is not tried again.
  std::vector<int> order(static_cast<size_t>(m.listedTeams()));
  for (int t = 0; t < m.listedTeams(); ++t) order[static_cast<size_t>(t)] = t;
  m.random.shuffle(order);
  auto scratchCount = [&](int t) {
    int n = 0;
    while (n < SCRATCHSLOTS && m.files.teams[teamBase(t) + SCRATCHES + n] != NOPLAYER) ++n;
    return n;
  };
  size_t next = 0;
  auto pickTeam = [&](bool needsScratch) {
    for (; next < order.size(); ++next)
      if (!needsScratch || scratchCount(order[next]) > 0) return order[next++];
    return -1;
  };
  if (int t = pickTeam(true); t >= 0)  // a scratched player on forward line 4
    m.files.teams[teamBase(t) + LINEBLOCK + 11] = m.files.teams[teamBase(t) + SCRATCHES];
  if (int t = pickTeam(false); t >= 0)  // an empty place in the third defence pair
    m.files.teams[teamBase(t) + LINEBLOCK + 17] = NOPLAYER;
  if (int t = pickTeam(false); t >= 0)  // the same player twice on the second power play
    m.files.teams[teamBase(t) + LINEBLOCK + 24] = m.files.teams[teamBase(t) + LINEBLOCK + 23];
  if (int t = pickTeam(true); t >= 0) {  // one player too many dressed
    // Takes the last scratch, so the list stays without a gap. The player is looked up by slot
    // before his place is cleared, since the number is lost after that.
    const int last = scratchCount(t) - 1;
    const size_t at = teamBase(t) + SCRATCHES + static_cast<size_t>(last);
    for (int p : m.teams[static_cast<size_t>(t)].roster)
      if (m.players[static_cast<size_t>(p)].slot == m.files.teams[at])
        m.players[static_cast<size_t>(p)].dressed = true;
    m.files.teams[at] = NOPLAYER;
  }
}

}  // namespace

// Later steps read what earlier ones wrote: setLines needs full rosters, and plantFaults comes
// last because setLines would overwrite its changes. One set of names covers players with and
// without a roster place.
void buildTeamsAndPlayers(Model& m) {
  nameTeams(m);
  m.teams.assign(static_cast<size_t>(m.listedTeams()), Team{});
  std::set<std::string> names;
  for (int t = 0; t < m.listedTeams(); ++t) buildRoster(m, names, t);
  if (m.options.largest) addUnrosteredPlayers(m, names);
  for (int t = 0; t < m.listedTeams(); ++t) setLines(m, t);
  plantFaults(m);
}

}  // namespace sample
