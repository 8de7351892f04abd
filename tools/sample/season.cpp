// The sample league's schedule, and its games played game by game, so that every team and
// player statistic adds up: goals are scored by players, allowed by goalies, and counted
// for both teams.
#include <algorithm>
#include <utility>

#include "db/bytes.h"
#include "db/player_layout.h"
#include "db/team_layout.h"
#include "sample/model.h"

namespace sample {

namespace {

// Plays a league's season by chance into byte tables. playSeason lays rounds from makeRounds over
// the calendar, sends the games of the first half of the dates through Games, and writes a
// schedule entry for every game, played or not. Games keeps one game's totals in two Side values
// and adds them to the player and team blocks of the Model, whose random source it shares. These
// counters are only added to, so they must hold their starting values beforehand. playPlayoffs
// must follow the regular games, since it seeds by their points, and storeDerivedValues comes last
// because it computes from finished counters.
struct Date {
  int month, day;
};
using Game = std::pair<int, int>;  // team named first, team named second

// Every day of the season, 1 October to 30 June (neither season year is a leap year).
std::vector<Date> seasonDays() {
  // The two arrays run in parallel and give 273 days: position 0 is 1 October and position 272 is
  // 30 June. playSeason picks its dates by these positions.
  const int months[] = {10, 11, 12, 1, 2, 3, 4, 5, 6};
  const int lengths[] = {31, 30, 31, 31, 28, 31, 30, 31, 30};
  std::vector<Date> days;
  for (int i = 0; i < 9; ++i)
    for (int d = 1; d <= lengths[i]; ++d) days.push_back({months[i], d});
  return days;
}

// Rounds in which every team plays once: the circle method, the teams relabelled at random
// for every cycle and the first-named team alternating.
std::vector<std::vector<Game>> makeRounds(Random& random, int teams, int count) {
  std::vector<std::vector<Game>> rounds;
  // A cycle has teams - 1 rounds, after which every pair has met once. For 32 teams that is 31
  // rounds, so 84 rounds take two full cycles and 22 rounds of a third. The pairing needs an even
  // number of teams, at least 2.
  for (int cycle = 0; static_cast<int>(rounds.size()) < count; ++cycle) {
    std::vector<int> label(static_cast<size_t>(teams));
    for (int t = 0; t < teams; ++t) label[static_cast<size_t>(t)] = t;
    random.shuffle(label);
    const int rotating = teams - 1;
    for (int r = 0; r < rotating && static_cast<int>(rounds.size()) < count; ++r) {
      std::vector<Game> round;
      for (int k = 0; k < teams / 2; ++k) {
        // The last label stays fixed while the others turn. With 4 teams, round 0 pairs 3 with 0
        // and 1 with 2; round 1 pairs 3 with 1 and 2 with 0. Adding rotating keeps the left side
        // of the remainder from going negative.
        int a = k == 0 ? teams - 1 : (r + k) % rotating;
        int b = k == 0 ? r : (r - k + rotating) % rotating;
        if ((r + k + cycle) % 2) std::swap(a, b);
        round.emplace_back(label[static_cast<size_t>(a)], label[static_cast<size_t>(b)]);
      }
      random.shuffle(round);
      rounds.push_back(std::move(round));
    }
  }
  return rounds;
}

// One team's part in a single game. lineUp chooses the players, penalties and score fill in the
// totals, and record reads them. The players are indices into the model's players.
struct Side {
  int team;
  std::vector<int> skaters;  // players in this game
  int goalie;
  int goals = 0, advantages = 0, powerPlayGoals = 0, shots = 0, penaltyMinutes = 0;
};

class Games {
 public:
  explicit Games(Model& m) : m_(m) {}

  // Plays one game into the regular-season or the play-off blocks; returns the score.
  std::pair<int, int> play(int first, int second, bool playoffs) {
    Side a = lineUp(first), b = lineUp(second);
    // The order matters: penalties sets the advantages that score reads for both sides, and score
    // sets the shots and power-play goals that record reads from the opponent. Each step therefore
    // runs for both sides before the next begins.
    penalties(a, b, playoffs);
    penalties(b, a, playoffs);
    const double edge = m_.teams[static_cast<size_t>(first)].strength -
                        m_.teams[static_cast<size_t>(second)].strength;
    // Twelve chances a side, with a small bonus for the team named first. An edge of 0.2 gives
    // 3.65 / 12, about 0.30, against 2.5 / 12, about 0.21. The clamp keeps lopsided pairings
    // within 0.05 to 0.6.
    a.goals = m_.random.binomial(12, std::clamp((3.0 + 0.15 + 2.5 * edge) / 12, 0.05, 0.6));
    b.goals = m_.random.binomial(12, std::clamp((3.0 - 2.5 * edge) / 12, 0.05, 0.6));
    int extraMinutes = 0;
    // A regular-season tie stands after 5 extra minutes. In the play-offs one side gets a further
    // goal here, before score runs, so that it too is credited to players, and the series count
    // can rely on having a winner.
    if (a.goals == b.goals) {
      extraMinutes = 5;
      if (playoffs) {  // sudden death until someone scores
        extraMinutes = m_.random.between(1, 30);
        (m_.random.chance(0.5) ? a : b).goals++;
      }
    }
    score(a, b, playoffs);
    score(b, a, playoffs);
    record(a, b, playoffs, extraMinutes);
    record(b, a, playoffs, extraMinutes);
    return {a.goals, b.goals};
  }

 private:
  Model& m_;

  // A player's season field is the offset of the regular-season block in files.season; the
  // play-off block lies a fixed distance behind it, a different one for skaters and goalies.
  size_t skaterBlock(int p, bool playoffs) const {
    return m_.players[static_cast<size_t>(p)].season + (playoffs ? SKATERPLAYOFFS : 0);
  }
  size_t goalieBlock(int p, bool playoffs) const {
    return m_.players[static_cast<size_t>(p)].season + (playoffs ? GOALIEPLAYOFFS : 0);
  }
  // A relative weight for scoring, not a probability. At quality 0.5 a forward weighs 0.8 and a
  // defenceman 0.28; the added 0.3 leaves even a player of quality 0 a chance.
  double offence(int p) const {
    const Player& pl = m_.players[static_cast<size_t>(p)];
    return (pl.position == 'D' ? 0.35 : 1.0) * (0.3 + pl.quality);
  }

  // Drawn afresh for every game, so line-ups vary. The roster must hold at least one goalie,
  // because one is always picked from the list.
  Side lineUp(int team) {
    Side side{team, {}, -1};
    std::vector<int> goalies;
    for (int p : m_.teams[static_cast<size_t>(team)].roster) {
      const Player& pl = m_.players[static_cast<size_t>(p)];
      if (pl.position == 'G') {
        goalies.push_back(p);
      } else if (m_.random.chance(pl.dressed ? 0.96 : 0.12)) {
        side.skaters.push_back(p);
      }
    }
    if (side.skaters.size() < 10) {  // never short of players, however the draws fall
      side.skaters.clear();
      for (int p : m_.teams[static_cast<size_t>(team)].roster)
        if (m_.players[static_cast<size_t>(p)].position != 'G') side.skaters.push_back(p);
    }
    // The starter first: dressed before scratched, then the better one.
    std::stable_sort(goalies.begin(), goalies.end(), [&](int x, int y) {
      const Player &px = m_.players[static_cast<size_t>(x)], &py = m_.players[static_cast<size_t>(y)];
      return px.dressed != py.dressed ? px.dressed : px.quality > py.quality;
    });
    // Cut or padded to the number of goalies: a single one keeps only 0.68, and a fourth gets
    // weight 0 and so does not play.
    std::vector<double> weights = {0.68, 0.3, 0.02};
    weights.resize(goalies.size());
    side.goalie = goalies[static_cast<size_t>(m_.random.weighted(weights))];
    return side;
  }

  // Players in not_ get weight 0, which excludes them only while somebody else is left to choose.
  // Callers that pass a list compare its size with the number of skaters first.
  int pickSkater(const Side& side, bool byOffence, const std::vector<int>& not_ = {}) {
    std::vector<double> weights;
    for (int p : side.skaters)
      weights.push_back(std::find(not_.begin(), not_.end(), p) != not_.end() ? 0.0
                        : byOffence ? offence(p)
                                    : 1.0);
    return side.skaters[static_cast<size_t>(m_.random.weighted(weights))];
  }

  // The penalties of side, which give the other side its advantages.
  void penalties(Side& side, Side& other, bool playoffs) {
    const int count = 2 + m_.random.binomial(6, 0.5);
    int minorsAndMajors = 0;
    for (int i = 0; i < count; ++i) {
      const double kind = m_.random.unit();
      // Of the penalties, 88% are 2 minutes, 8% are 5 and 4% are 10. The 10-minute ones add to the
      // minutes but give the opponent no advantage.
      const int minutes = kind < 0.88 ? 2 : kind < 0.96 ? 5 : 10;
      if (minutes < 10) ++minorsAndMajors;
      side.penaltyMinutes += minutes;
      add16(m_.files.season, skaterBlock(pickSkater(side, false), playoffs) + PENALTYMINUTES, minutes);
    }
    // Up to two penalties are taken off again. Four 2-minute penalties and one of 10 make 18
    // minutes but at most 4 advantages, or 3 if one is taken off.
    other.advantages = std::max(0, minorsAndMajors - m_.random.binomial(2, 0.3));
  }

  void score(Side& side, Side& other, bool playoffs) {
    std::vector<uint8_t>& s = m_.files.season;
    for (int g = 0; g < side.goals; ++g) {
      const int scorer = pickSkater(side, true);
      std::vector<int> involved = {scorer};
      // A goal has no assist in 8% of cases, one in 27% and two in 65%. The scorer is already in
      // involved, so nobody assists on his own goal or twice on the same one.
      const double assists = m_.random.unit();
      for (int a = 0; a < (assists < 0.08 ? 0 : assists < 0.35 ? 1 : 2); ++a)
        if (involved.size() < side.skaters.size()) {
          const int helper = pickSkater(side, true, involved);
          involved.push_back(helper);
          add16(s, skaterBlock(helper, playoffs) + ASSISTS, 1);
        }
      const size_t block = skaterBlock(scorer, playoffs);
      add16(s, block + GOALS, 1);
      add16(s, block + SHOTS, 1);
      ++side.shots;
      // The first condition keeps a team from having more power-play goals than advantages.
      const bool powerPlay = side.powerPlayGoals < side.advantages && m_.random.chance(0.22);
      if (powerPlay) {
        ++side.powerPlayGoals;
        add16(s, block + POWERPLAYGOALS, 1);
        continue;  // no plus/minus for a power-play goal
      }
      // Advantages of the other side mean that this side was penalised. Unlike a power-play goal,
      // a short-handed one goes on to the plus/minus below.
      if (other.advantages > 0 && m_.random.chance(0.04)) add16(s, block + SHORTHANDEDGOALS, 1);
      // The scorer and his helpers count among the five on the ice; the rest are drawn evenly. The
      // limit on the number of skaters ends the loop when there are fewer than five.
      while (involved.size() < std::min<size_t>(5, side.skaters.size()))
        involved.push_back(pickSkater(side, false, involved));
      for (int p : involved) add16(s, skaterBlock(p, playoffs) + PLUSMINUS, 1);
      std::vector<int> against;
      while (against.size() < std::min<size_t>(5, other.skaters.size()))
        against.push_back(pickSkater(other, false, against));
      for (int p : against) add16(s, skaterBlock(p, playoffs) + PLUSMINUS, -1);
    }
    // The goals were already counted as shots, so only the remainder is added: a draw of 30 with 3
    // goals leaves 27 misses and a total of 30.
    const int misses = m_.random.between(22, 36) - side.goals;
    for (int i = 0; i < misses; ++i) {
      add16(s, skaterBlock(pickSkater(side, true), playoffs) + SHOTS, 1);
      ++side.shots;
    }
  }

  void record(const Side& side, const Side& other, bool playoffs, int extraMinutes) {
    for (int p : side.skaters) add16(m_.files.season, skaterBlock(p, playoffs) + GAMESPLAYED, 1);
    // Holds the offset of the team counter to raise, and is compared again below to pick the
    // goalie's matching one.
    const int result = side.goals > other.goals ? TEAMWINS : side.goals < other.goals ? TEAMLOSSES : TEAMTIES;

    std::vector<uint8_t>& t = m_.files.teams;
    const size_t team = static_cast<size_t>(side.team) * TEAMRECORDSIZE + (playoffs ? TEAMPLAYOFFS : 0);
    // Games and results are single bytes, unlike the totals below, so each can count to 255 at
    // most.
    ++t[team + TEAMGAMESPLAYED];
    ++t[team + result];
    add16(t, team + GOALSSCORED, side.goals);
    add16(t, team + TEAMGOALSALLOWED, other.goals);
    add16(t, team + TEAMPOWERPLAYGOALS, side.powerPlayGoals);
    add16(t, team + POWERPLAYADVANTAGES, side.advantages);
    // Figures against a team are taken from the opponent's Side, so that what one team scores the
    // other allows.
    add16(t, team + POWERPLAYGOALSALLOWED, other.powerPlayGoals);
    add16(t, team + SHORTHANDEDTIMES, other.advantages);
    add16(t, team + TEAMPENALTYMINUTES, side.penaltyMinutes);

    std::vector<uint8_t>& s = m_.files.season;
    const size_t goalie = goalieBlock(side.goalie, playoffs);
    add16(s, goalie + GAMESPLAYED, 1);
    add16(s, goalie + (result == TEAMWINS ? WINS : result == TEAMLOSSES ? LOSSES : TIES), 1);
    if (other.goals == 0) add16(s, goalie + SHUTOUTS, 1);
    if (result == TEAMLOSSES && m_.random.chance(0.12)) add16(s, goalie + EMPTYNETS, 1);
    add16(s, goalie + MINUTESPLAYED, 60 + extraMinutes);
    add16(s, goalie + GOALSALLOWED, other.goals);
    add16(s, goalie + SHOTSAGAINST, other.shots);
  }
};

// Reads the regular-season block only: two points a win, one a tie.
int points(const Model& m, int t) {
  const size_t at = static_cast<size_t>(t) * TEAMRECORDSIZE;
  return 2 * m.files.teams[at + TEAMWINS] + m.files.teams[at + TEAMTIES];
}

// Best-of-seven series between the 16 leading teams.
void playPlayoffs(Model& m, Games& games) {
  std::vector<int> order(static_cast<size_t>(m.listedTeams()));
  for (int t = 0; t < m.listedTeams(); ++t) order[static_cast<size_t>(t)] = t;
  // The sort is stable, so teams level on points keep the order of their records.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return points(m, a) > points(m, b); });
  std::vector<int> alive(order.begin(), order.begin() + std::min<size_t>(16, order.size()));
  while (alive.size() > 1) {
    std::vector<int> next;
    for (size_t i = 0; i < alive.size() / 2; ++i) {
      // First meets last, and winners keep their pair's place, so the bracket is fixed: the winner
      // of seeds 1 and 16 next meets the winner of 8 and 9.
      const int high = alive[i], low = alive[alive.size() - 1 - i];
      int highWins = 0, lowWins = 0;
      for (int game = 0; highWins < 4 && lowWins < 4; ++game) {
        // The higher seed is named first in games 1, 2, 5 and 7. The result below compares the
        // winner with this flag, as the score comes back in naming order.
        const bool atHigh = game < 2 || game == 4 || game == 6;
        const auto [firstGoals, secondGoals] = atHigh ? games.play(high, low, true) : games.play(low, high, true);
        ((firstGoals > secondGoals) == atHigh ? highWins : lowWins)++;
      }
      next.push_back(highWins == 4 ? high : low);
    }
    alive = next;
  }
}

// Appends six bytes: month, day, the two teams and their scores.
void putGame(std::vector<uint8_t>& schedule, Date date, Game game, int firstScore, int secondScore) {
  schedule.insert(schedule.end(), {static_cast<uint8_t>(date.month), static_cast<uint8_t>(date.day),
                                   static_cast<uint8_t>(game.first), static_cast<uint8_t>(game.second),
                                   static_cast<uint8_t>(firstScore), static_cast<uint8_t>(secondScore)});
}

}  // namespace

void storeDerivedValues(const Model& m, std::vector<uint8_t>& season) {
  for (const Player& p : m.players) {
    if (p.position == 'G') {
      for (int block : {0, GOALIEPLAYOFFS}) {
        uint8_t* b = &season[p.season + static_cast<size_t>(block)];
        // From 328 goals on, 100 * allowed exceeds 16 bits, hence the wider type. The average is
        // in hundredths per game: 27 goals in 10 games give 2705 / 10 = 270. Without games it is
        // 0.
        const int32_t games = GETI16(b, GAMESPLAYED), allowed = GETI16(b, GOALSALLOWED);
        PUTWORDI(b, GOALSAGAINSTAVERAGE,
                 static_cast<int16_t>(games ? (100 * allowed + (games + 1) / 2) / games : 0));
        PUTWORDI(b, SAVEPERCENTAGE, PERCENT3(b, SHOTSAGAINST, GOALSALLOWED, 1));
      }
    } else {
      for (int block : {0, SKATERPLAYOFFS}) {
        uint8_t* b = &season[p.season + static_cast<size_t>(block)];
        PUTWORDI(b, POINTS, static_cast<int16_t>(GETI16(b, GOALS) + GETI16(b, ASSISTS)));
      }
    }
  }
}

void playSeason(Model& m) {
  const std::vector<Date> days = seasonDays();
  const int teams = m.listedTeams();
  // The biggest league plays a full round on every day of the season; the others play
  // 84 games a team, each round spread over two dates a day or more apart.
  std::vector<Date> dates;
  std::vector<std::vector<Game>> games;
  if (m.options.largest) {
    dates = days;
    games = makeRounds(m.random, teams, static_cast<int>(days.size()));
  } else {
    const std::vector<std::vector<Game>> rounds = makeRounds(m.random, teams, 84);
    const int count = 2 * static_cast<int>(rounds.size());
    // Spreads 168 dates from position 4, 5 October, to position 271, 29 June. The step is 267 /
    // 167, more than one day, so no date occurs twice.
    for (int i = 0; i < count; ++i)
      dates.push_back(days[static_cast<size_t>(4 + i * (static_cast<int>(days.size()) - 6) / (count - 1))]);
    for (const auto& round : rounds) {
      // With 32 teams, 8 to 12 of the round's 16 games fall on its first date and the rest on the
      // second. This gives one list of games per date, as the loop below expects.
      const int split = m.random.between(teams / 4, 3 * teams / 8);
      games.emplace_back(round.begin(), round.begin() + split);
      games.emplace_back(round.begin() + split, round.end());
    }
  }

  Games play(m);
  const size_t played = dates.size() / 2, snapshot = played * 2 / 3;
  std::vector<uint8_t>& schedule = m.files.schedule;
  schedule.assign(2, 0);
  for (size_t d = 0; d < dates.size(); ++d) {
    // Copied before this date's games, so the older files hold exactly the dates before it: 56 of
    // the 84 played in the 84-game season.
    if (d == snapshot) {
      m.files.seasonOld = m.files.season;
      storeDerivedValues(m, m.files.seasonOld);
      m.files.teamsOld = m.files.teams;
    }
    for (const Game& game : games[d]) {
      if (d < played) {
        const auto [first, second] = play.play(game.first, game.second, false);
        putGame(schedule, dates[d], game, first, second);
      } else {
        // A score of 255 marks a game that is not played yet; the same value as the month ends the
        // schedule below.
        putGame(schedule, dates[d], game, 255, 255);
      }
    }
  }
  putGame(schedule, {255, 0}, {0, 0}, 255, 255);
  // Play-off games reach the statistics but not the schedule. They come before the last derived
  // values, which cover the play-off blocks too.
  playPlayoffs(m, play);
  storeDerivedValues(m, m.files.season);
}

}  // namespace sample
