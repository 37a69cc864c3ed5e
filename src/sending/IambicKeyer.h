#pragma once
// The electronic keyer for paddles: turns the two paddle contacts into the key's marks and gaps
// at the trainee's speed. Each element starts where the one before it ends (its mark and one unit
// of gap), in the keyer's own time, so a late timer never stretches the keying.
//
// Modes:
// - IambicA: both paddles held make dots and dashes in turn; when both are let go, the element
//   under way is the last one.
// - IambicB: as A, but a paddle held at any moment during an element is remembered, so letting go
//   of a squeeze still adds the opposite element.
// - Plain: no alternation; with both held, the paddle pressed last keys its element.
// In every mode a paddle pressed while an element is under way is remembered (dot and dash
// memory): its element follows, even if the paddle was let go before.
#include "KeyEdge.h"

#include <cstdint>

enum class TPaddleMode { IambicA, IambicB, Plain };

class TIambicKeyer {
public:
  TIambicKeyer();

  // Characters per minute (PARIS: a unit of 6 / Cpm seconds), from MinSpeed to MaxSpeed; takes
  // effect from the next element.
  void SetSpeed(int Cpm);
  int Speed() const { return FSpeed; }
  void SetMode(TPaddleMode Mode) { FMode = Mode; }
  TPaddleMode Mode() const { return FMode; }
  // The dash paddle on the left (the dot contact keys dashes and the dash contact dots).
  void SetReversed(bool Reversed) { FReversed = Reversed; }
  bool Reversed() const { return FReversed; }

  // The contacts as they are from TimeUs on. Times never go back; an earlier time counts as the
  // latest one seen.
  void Paddles(bool Dot, bool Dash, std::int64_t TimeUs);
  // The key's edges produced up to and including NowUs, each once, in order of time.
  TKeyEdges Advance(std::int64_t NowUs);

  // The key is down or an element is due: the caller should keep calling Advance.
  bool Busy() const { return FState != TState::Idle; }
  // When the next edge falls, if Busy.
  std::int64_t NextEventUs() const;
  // Idle, key up, memories and contacts cleared.
  void Reset();

  static constexpr int MinSpeed = 10;
  static constexpr int MaxSpeed = 600;

private:
  enum class TState { Idle, Mark, Space };
  enum class TElement { None, Dot, Dash };

  void RunUntil(std::int64_t TimeUs);
  void StartElement(TElement Element, std::int64_t TimeUs);
  TElement NextElement();
  std::int64_t UnitUs() const;
  bool Held(TElement Element) const;

  TPaddleMode FMode = TPaddleMode::IambicB;
  int FSpeed = 60;
  bool FReversed = false;
  bool FDot = false, FDash = false; // the contacts as keyed, after reversal
  TElement FLastPressed = TElement::None;
  TState FState = TState::Idle;
  TElement FElement = TElement::None; // under way
  bool FDotMemory = false, FDashMemory = false;
  std::int64_t FMarkEndUs = 0;  // of the element under way
  std::int64_t FSpaceEndUs = 0; // when the next element may start
  std::int64_t FNowUs = 0;      // how far the keyer has run
  TKeyEdges FPending;           // produced, not yet handed out
};
