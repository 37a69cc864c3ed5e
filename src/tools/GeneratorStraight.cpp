/*
 * Empties Pool into s by random draws, then fits s to Total; each draw is bounded by the current
 * length, so the order of draws matters.
 */
#include "GeneratorStraight.h"

std::string ShuffleAndFitStraight(std::string Pool, int64_t Total, TRandomSource& Random) {
  std::string s;
  while (!Pool.empty()) {
    const size_t at = Random.Draw(static_cast<uint32_t>(Pool.size()));
    s += Pool[at];
    Pool.erase(at, 1);
  }
  if (!s.empty())
    while (static_cast<int64_t>(s.size()) < Total)
      s += s[Random.Draw(static_cast<uint32_t>(s.size()))];
  while (static_cast<int64_t>(s.size()) > Total)
    s.erase(Random.Draw(static_cast<uint32_t>(s.size())), 1);
  return s;
}
