#include "IambicKeyer.h"

TIambicKeyer::TIambicKeyer() = default;
void TIambicKeyer::SetSpeed(int Cpm) {
  FSpeed = Cpm;
}
void TIambicKeyer::Paddles(bool, bool, std::int64_t) {}
TKeyEdges TIambicKeyer::Advance(std::int64_t) {
  return {};
}
std::int64_t TIambicKeyer::NextEventUs() const {
  return 0;
}
void TIambicKeyer::Reset() {}
