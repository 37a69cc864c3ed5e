#include "SendingDecoder.h"

TSendingDecoder::TSendingDecoder(TSendingAlphabet Alphabet, int StartCpm)
    : FAlphabet(Alphabet), FStartDotUs(6e6 / StartCpm), FDotUs(FStartDotUs),
      FDashUs(3 * FStartDotUs) {}
void TSendingDecoder::Feed(const TKeyEdge&) {}
void TSendingDecoder::Feed(const TKeyEdges&) {}
void TSendingDecoder::Idle(std::int64_t) {}
void TSendingDecoder::Flush(std::int64_t) {}
std::string TSendingDecoder::TakeText() {
  return {};
}
std::int64_t TSendingDecoder::DotUs() const {
  return 0;
}
std::int64_t TSendingDecoder::DashUs() const {
  return 0;
}
std::int64_t TSendingDecoder::WordGapUs() const {
  return 0;
}
int TSendingDecoder::SpeedCpm() const {
  return 0;
}
bool TSendingDecoder::Paused(std::int64_t, double) const {
  return false;
}
void TSendingDecoder::Reset() {}
