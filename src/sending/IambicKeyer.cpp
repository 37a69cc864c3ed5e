/*
 * Turns paddle presses into timed key-down and key-up edges. It has no clock: Paddles and Advance
 * bring the time, RunUntil steps through the marks and spaces due by then, and the edges wait in
 * FPending until Advance hands them over.
 */
#include "IambicKeyer.h"

#include <algorithm>

TIambicKeyer::TIambicKeyer() = default;

void TIambicKeyer::SetSpeed(int Cpm) {
  FSpeed = std::clamp(Cpm, MinSpeed, MaxSpeed);
}

std::int64_t TIambicKeyer::UnitUs() const {
  // At 100 a unit is 60000 microseconds. Elements under way keep their timing, as their ends are
  // fixed when they start.
  return 6000000 / FSpeed;
}

bool TIambicKeyer::Held(TElement Element) const {
  return Element == TElement::Dot ? FDot : Element == TElement::Dash && FDash;
}

std::int64_t TIambicKeyer::NextEventUs() const {
  return FState == TState::Mark ? FMarkEndUs : FSpaceEndUs;
}

void TIambicKeyer::Paddles(bool Dot, bool Dash, std::int64_t TimeUs) {
  if (FReversed)
    std::swap(Dot, Dash);
  // Elements ending before this moment must be decided by the old paddle positions.
  RunUntil(TimeUs);
  const bool dotPressed = Dot && !FDot, dashPressed = Dash && !FDash;
  FDot = Dot;
  FDash = Dash;
  // Both pressed at once count as the dot first, as the keying starts with it.
  if (dashPressed)
    FLastPressed = TElement::Dash;
  if (dotPressed)
    FLastPressed = TElement::Dot;
  if (FState == TState::Idle) {
    if (dotPressed || dashPressed)
      StartElement(dotPressed ? TElement::Dot : TElement::Dash, FNowUs);
    return;
  }
  // Remembers a tap let go before the element ends.
  FDotMemory = FDotMemory || dotPressed;
  FDashMemory = FDashMemory || dashPressed;
}

void TIambicKeyer::StartElement(TElement Element, std::int64_t TimeUs) {
  FElement = Element;
  FState = TState::Mark;
  FMarkEndUs = TimeUs + (Element == TElement::Dash ? 3 : 1) * UnitUs();
  FSpaceEndUs = FMarkEndUs + UnitUs();
  FPending.push_back({true, TimeUs});
  // A paddle held through an element of the other kind counts in mode B from its start.
  if (FMode == TPaddleMode::IambicB) {
    FDotMemory = FDotMemory || (FDot && Element == TElement::Dash);
    FDashMemory = FDashMemory || (FDash && Element == TElement::Dot);
  }
}

TIambicKeyer::TElement TIambicKeyer::NextElement() {
  const TElement opposite = FElement == TElement::Dot ? TElement::Dash : TElement::Dot;
  bool& oppositeMemory = opposite == TElement::Dot ? FDotMemory : FDashMemory;
  bool& sameMemory = opposite == TElement::Dot ? FDashMemory : FDotMemory;
  // Memories come before held paddles, the opposite one first, and each is spent on one element.
  if (oppositeMemory) {
    oppositeMemory = false;
    return opposite;
  }
  if (sameMemory) {
    sameMemory = false;
    return FElement;
  }
  if (FDot && FDash) {
    if (FMode == TPaddleMode::Plain)
      return FLastPressed;
    return opposite;
  }
  if (FDot)
    return TElement::Dot;
  if (FDash)
    return TElement::Dash;
  return TElement::None;
}

void TIambicKeyer::RunUntil(std::int64_t TimeUs) {
  TimeUs = std::max(TimeUs, FNowUs);
  while (FState != TState::Idle && NextEventUs() <= TimeUs) {
    if (FState == TState::Mark) {
      FPending.push_back({false, FMarkEndUs});
      FState = TState::Space;
      continue;
    }
    const TElement next = NextElement();
    if (next == TElement::None) {
      FState = TState::Idle;
      FElement = TElement::None;
    } else {
      // Starts at the space's end, not at the caller's time, so late calls cause no drift.
      StartElement(next, FSpaceEndUs);
    }
  }
  FNowUs = TimeUs;
}

TKeyEdges TIambicKeyer::Advance(std::int64_t NowUs) {
  RunUntil(NowUs);
  TKeyEdges edges;
  // Swapping empties the queue, so each edge is handed over once.
  edges.swap(FPending);
  return edges;
}

void TIambicKeyer::Reset() {
  // Speed, mode and the current time stay. A paddle still held counts as newly pressed at the next
  // Paddles call.
  FDot = FDash = FDotMemory = FDashMemory = false;
  FLastPressed = FElement = TElement::None;
  FState = TState::Idle;
  FPending.clear();
}
