/*
 * Turns characters and breaks into timed marks and gaps. Next pulls events from the source while
 * its queue is empty, and a character puts the gap before it and all its marks there at once, to
 * be handed out one by one. Speed changes therefore act between characters, from the next gap on.
 */
#include "MorseTiming.h"

#include <algorithm>
#include <cstring>

TMorseLengths MorseLengths(const TMorseTiming& Timing) {
  const double c = Timing.CharSpeed / 5.0; // words per minute
  TMorseLengths lengths;
  // At 100 characters per minute c is 20: a unit is 0.06 s, the gaps 0.18 s and 0.42 s.
  lengths.Unit = 1.2 / c;
  if (Timing.OverallSpeed <= 0 || Timing.OverallSpeed >= Timing.CharSpeed) {
    lengths.CharGap = 3 * lengths.Unit;
    lengths.WordGap = 7 * lengths.Unit;
    return lengths;
  }
  // The 31 units of a word's characters take 37.2 / c seconds; the gaps of the word (four
  // between characters, one after the word) share the rest of the 60 / s seconds as 3 : 7.
  const double s = Timing.OverallSpeed / 5.0;
  // At 100 overall 50, c is 20 and s is 10: (1200 - 372) / 200 = 4.14 s of gaps, which with 1.86 s
  // of characters fill the 6 s of a word.
  const double gaps = (60 * c - 37.2 * s) / (s * c);
  lengths.CharGap = 3 * gaps / 19;
  lengths.WordGap = 7 * gaps / 19;
  return lengths;
}

TMorseElements::TMorseElements(std::unique_ptr<TMorseEventSource> Source,
                               const TMorseTiming& Timing)
    : FSource(std::move(Source)), FTiming(Timing), FLengths(MorseLengths(Timing)) {}

// The overall speed stays, so a new speed at or below it brings back the standard gaps.
void TMorseElements::SetCharSpeed(int Speed) {
  FTiming.CharSpeed = Speed;
  FLengths = MorseLengths(FTiming);
}

// The ring has no check for being full: a gap and a sign of eight marks with its inner gaps (1 +
// 15) just fill it.
void TMorseElements::Queue(bool Mark, double Seconds, const TMorseEvent& Symbol) {
  TMorseElement& element = FQueue[(FQueueHead + FQueueSize++) % 16];
  element = TMorseElement{};
  element.Mark = Mark;
  element.Seconds = Seconds;
  element.Line = Symbol.Line;
  element.Pos = Symbol.Pos;
  element.Group = FGroup;
  element.CharSpeed = FTiming.CharSpeed;
}

void TMorseElements::QueueSymbol(const TMorseEvent& Symbol, bool WordBreakBefore) {
  if (FHaveSymbol) {
    Queue(false, WordBreakBefore ? FLengths.WordGap : FLengths.CharGap, TMorseEvent{});
    FQueue[(FQueueHead + FQueueSize - 1) % 16].Group = FGroup;
  }
  // Counted after the gap is queued, so the gap carries the number of the group before it. Framing
  // keeps that number too.
  if ((!FHaveSymbol || WordBreakBefore) && !Symbol.Framing)
    ++FGroup;
  FHaveSymbol = true;
  const size_t count = std::strlen(Symbol.Sign);
  for (size_t i = 0; i < count; ++i) {
    if (i > 0)
      Queue(false, FLengths.Unit, Symbol);
    Queue(true, (Symbol.Sign[i] == '-' ? 3 : 1) * FLengths.Unit, Symbol);
    if (i == 0)
      FQueue[(FQueueHead + FQueueSize - 1) % 16].First = true;
  }
}

bool TMorseElements::Next(TMorseElement& Element) {
  // Can be local: a character ends the loop, so breaks gather within one call.
  bool wordBreak = false;
  while (FQueueSize == 0 && !FEnded) {
    const TMorseEvent event = FSource->Next();
    switch (event.Kind) {
    case TMorseEvent::Symbol:
      QueueSymbol(event, wordBreak);
      break;
    case TMorseEvent::SpeedChange:
      SetCharSpeed(event.Speed);
      wordBreak = true;
      break;
    case TMorseEvent::BadSpeed:
      if (OnBadSpeed)
        OnBadSpeed(event.Line);
      wordBreak = true;
      break;
    case TMorseEvent::WordBreak:
      wordBreak = true;
      break;
    case TMorseEvent::End:
      FEnded = true;
      if (FHaveSymbol)
        Queue(false, FLengths.WordGap, TMorseEvent{});
      break;
    }
  }
  if (FQueueSize == 0)
    return false;
  Element = FQueue[FQueueHead];
  FQueueHead = (FQueueHead + 1) % 16;
  --FQueueSize;
  return true;
}
