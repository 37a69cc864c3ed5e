#pragma once
// Timing of the keyed text: the standard word PARIS is 50 units; a speed of N characters per
// minute (five to the word) makes one unit 6 / N seconds. With Farnsworth spacing the characters
// keep their own speed and only the gaps between them stretch, so that the text as a whole comes
// out at the overall speed.
#include "MorseText.h"

#include <functional>

struct TMorseTiming {
  int CharSpeed = 60;   // characters per minute
  int OverallSpeed = 0; // 0, or not below CharSpeed: no Farnsworth spacing
};

// The lengths of one speed, in seconds.
struct TMorseLengths {
  double Unit;
  double CharGap; // between the characters of a group
  double WordGap; // between groups
};
TMorseLengths MorseLengths(const TMorseTiming& Timing);

struct TMorseElement {
  bool Mark = false;
  double Seconds = 0;
  // The character a mark or a gap inside a character belongs to; -1 for the gaps between
  // characters and groups.
  int Line = -1;
  int Pos = 0;
  int Group = 0;      // counted from 1
  bool First = false; // the first mark of its character
  int CharSpeed = 0;  // in effect for the element
};

// What a source of characters gives: the radiogram walker, or the random groups of a second
// station.
class TMorseEventSource {
public:
  virtual ~TMorseEventSource() = default;
  virtual TMorseEvent Next() = 0;
};

class TMorseWalkerSource : public TMorseEventSource {
public:
  TMorseWalkerSource(std::shared_ptr<const TRadiogramLines> Lines, const TKeyRange& Range)
      : FWalker(std::move(Lines), Range) {}
  TMorseEvent Next() override { return FWalker.Next(); }
  int SpeedAtStart() const { return FWalker.SpeedAtStart(); }

private:
  TMorseTextWalker FWalker;
};

// Turns the events of a source into marks and gaps. Runs of gaps merge into one: a word gap
// when any break lies between two characters. The text ends with a word gap after its last
// character, so that texts keyed one after another keep their spacing.
class TMorseElements {
public:
  TMorseElements(std::unique_ptr<TMorseEventSource> Source, const TMorseTiming& Timing);
  // False at the end of the text.
  bool Next(TMorseElement& Element);

  // A //SPEED line whose value is not a valid speed (line counted from 0).
  std::function<void(int Line)> OnBadSpeed;

private:
  void QueueSymbol(const TMorseEvent& Symbol, bool WordBreakBefore);
  void Queue(bool Mark, double Seconds, const TMorseEvent& Symbol);
  void SetCharSpeed(int Speed);

  std::unique_ptr<TMorseEventSource> FSource;
  TMorseTiming FTiming;
  TMorseLengths FLengths;
  bool FHaveSymbol = false;
  bool FEnded = false;
  int FGroup = 0;
  TMorseElement FQueue[16];
  int FQueueHead = 0;
  int FQueueSize = 0;
};
