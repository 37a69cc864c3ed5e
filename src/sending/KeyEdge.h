#pragma once
// The one language of every key the trainee sends with: the key going down or up at a moment of a
// monotonic clock, in microseconds. Keyboard, mouse, paddles through the keyer and the sound
// input all end up as these.
#include <cstdint>
#include <vector>

struct TKeyEdge {
  bool Down = false;
  std::int64_t TimeUs = 0;
};

using TKeyEdges = std::vector<TKeyEdge>;
