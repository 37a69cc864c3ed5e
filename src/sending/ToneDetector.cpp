#include "ToneDetector.h"

TToneDetector::TToneDetector() = default;
TKeyEdges TToneDetector::Feed(const std::int16_t*, std::size_t, int, std::int64_t) {
  return {};
}
void TToneDetector::Reset() {}
