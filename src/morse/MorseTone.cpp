#include "MorseTone.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double FullTurn = 2 * M_PI;
// Enough for every start a station's phase takes; should it fill, the phase goes on step by step.
constexpr size_t MostTurns = 128;

} // namespace

const TToneSine& TToneSine::Table() {
  static const TToneSine table;
  return table;
}

TToneSine::TToneSine() {
  for (int i = 0; i <= Points; ++i) {
    FAt[i] = i * (TwoPi / Points);
    FSin[i] = std::sin(FAt[i]);
    FCos[i] = std::cos(FAt[i]);
  }
}

void TTonePhase::StepAlone() {
  FPhase += FStep;
  if (FPhase >= FullTurn) {
    FPhase -= FullTurn;
    Wrapped();
  }
}

// Moves are exact: the starts are multiples of 2^-50 below 8, and so are their differences.
inline bool TTonePhase::HoldsMove(const TTurn& Turn, double Move) const {
  const double grains = Move * Turn.PerGrain;
  return Move >= Turn.Lowest && Move < Turn.Highest &&
         grains == static_cast<double>(static_cast<int64_t>(grains));
}

// At the start of a turn (where the sum has just wrapped, or at 0: nowhere else is the phase
// below a step), finds the measured turn it moves: most often the one that came after the last.
inline void TTonePhase::EnterTurn() {
  if (FTurn >= 0 || FPhase >= FStep)
    return;
  const int last = FLastTurn;
  const int next = last >= 0 ? FTurns[static_cast<size_t>(last)].Next : -1;
  const bool asBefore = next >= 0 && Holds(FTurns[static_cast<size_t>(next)], FPhase);
  FTurn = asBefore ? next : TurnFrom(FPhase);
  if (FTurn < 0) {
    FRecorded = 0;
    FPeriodAgain = false;
    return;
  }
  const TTurn& turn = FTurns[static_cast<size_t>(FTurn)];
  FInTurn = 0;
  FMove = FPhase - turn.Start;
  RecordTurn();
  if (last >= 0 && !asBefore) {
    TTurn& before = FTurns[static_cast<size_t>(last)];
    before.Next = FTurn;
    TToneSine::Table().CosSin(before.Start + before.Offset - turn.Start, before.NextCos,
                              before.NextSin);
  }
  // The move changes from turn to turn by the same angle: turning its cosine and sine on by it
  // costs less than setting them anew, which is done every few turns so that errors stay small.
  if (FMoveTurned && last >= 0 && FTurnedOn < 16) {
    const TTurn& before = FTurns[static_cast<size_t>(last)];
    const double cos = FMoveCos * before.NextCos - FMoveSin * before.NextSin;
    FMoveSin = FMoveSin * before.NextCos + FMoveCos * before.NextSin;
    FMoveCos = cos;
    ++FTurnedOn;
  } else {
    FMoveTurned = false;
  }
}

inline void TTonePhase::RecordTurn() {
  const size_t slot = FTurnInPeriod;
  FPeriodAgain = slot == 0 && FRecorded >= FPeriodTurns && FPeriodTurnIds[0] == FTurn;
  if (FPeriodAgain) {
    FDrift = FMove - FPeriodMoves[0];
    for (size_t j = 1; j < FPeriodTurns; ++j)
      FPeriodMoves[j] += FDrift;
  }
  FPeriodTurnIds[slot] = FTurn;
  FPeriodMoves[slot] = FMove;
  FRecorded = std::min(FRecorded + 1, FPeriodTurns);
}

size_t TTonePhase::PeriodSteps() const {
  size_t steps = 0;
  for (int turn : FPeriodTurnIds)
    steps += FTurns[static_cast<size_t>(turn)].Phases.size();
  return steps;
}

// Every move of a turn of the period changes by the drift from one period to the next: the
// turns hold for as long as the first and the last of the moves both lie where they hold.
int64_t TTonePhase::PeriodsAhead(int64_t Count, TPeriod& Period) {
  EnterTurn();
  if (FTurn < 0 || FInTurn != 0 || !FPeriodAgain)
    return 0;
  Period.Steps = PeriodSteps();
  Period.Turns = FPeriodTurnIds.data();
  Period.Moves = FPeriodMoves.data();
  Period.Drift = FDrift;
  int64_t periods = Count / static_cast<int64_t>(Period.Steps);
  for (size_t j = 0; j < FPeriodTurns && periods > 0; ++j) {
    const TTurn& turn = FTurns[static_cast<size_t>(FPeriodTurnIds[j])];
    const double move = FPeriodMoves[j];
    // The drift is whole grains of the turn: it is the change of two moves of it that hold.
    if (!HoldsMove(turn, move))
      return 0;
    if (FDrift == 0)
      continue;
    const double room = (FDrift > 0 ? turn.Highest - move : move - turn.Lowest) / std::abs(FDrift);
    if (room < static_cast<double>(periods))
      periods = static_cast<int64_t>(room) + 1;
    while (periods > 0 && !HoldsMove(turn, move + static_cast<double>(periods - 1) * FDrift))
      --periods;
  }
  return periods;
}

void TTonePhase::JumpPeriods(int64_t Periods) {
  const double ahead = static_cast<double>(Periods - 1) * FDrift;
  for (double& move : FPeriodMoves)
    move += ahead;
  const TTurn& first = FTurns[static_cast<size_t>(FPeriodTurnIds[0])];
  FPhase = first.Start + (FPeriodMoves[0] + FDrift);
  FLastTurn = FPeriodTurnIds[FPeriodTurns - 1];
  FTurn = -1;
  FMoveTurned = false;
}

inline void TTonePhase::TurnMove() {
  if (FMoveTurned)
    return;
  TToneSine::Table().CosSin(FMove, FMoveCos, FMoveSin);
  FMoveTurned = true;
  FTurnedOn = 0;
}

inline void TTonePhase::MoveInTurn(size_t Steps) {
  const TTurn& turn = FTurns[static_cast<size_t>(FTurn)];
  FInTurn += Steps;
  if (FInTurn < turn.Phases.size()) {
    FPhase = turn.Phases[FInTurn] + FMove;
    return;
  }
  FPhase = turn.Start + FMove + turn.Offset;
  Wrapped();
  FLastTurn = FTurn;
  FTurn = -1;
}

inline TToneSpan TTonePhase::NextSpan(size_t Count, bool Sines) {
  EnterTurn();
  TToneSpan span;
  if (FTurn < 0) {
    FOnePhase = FPhase;
    FOneSine = Sines ? TToneSine::Table()(FPhase) : 0;
    span.Count = 1;
    span.Phases = &FOnePhase;
    span.Sines = &FOneSine;
    span.Cosines = &FNoCosine;
    StepAlone();
    FLastTurn = -1;
    FMoveTurned = false;
    return span;
  }
  if (Sines)
    TurnMove();
  const TTurn& turn = FTurns[static_cast<size_t>(FTurn)];
  span.Turn = FTurn;
  span.InTurn = FInTurn;
  span.Count = std::min(Count, turn.Phases.size() - FInTurn);
  span.Phases = turn.Phases.data() + FInTurn;
  span.Sines = turn.Sines.data() + FInTurn;
  span.Cosines = turn.Cosines.data() + FInTurn;
  span.Move = FMove;
  span.MoveCos = FMoveCos;
  span.MoveSin = FMoveSin;
  MoveInTurn(span.Count);
  return span;
}

TToneSpan TTonePhase::NextSteps(size_t Count) {
  return NextSpan(Count, false);
}

void TTonePhase::MovedTurn(const TToneSpan& Span, double* Phases, double* Sines) const {
  const TTurn& turn = FTurns[static_cast<size_t>(Span.Turn)];
  double cos, sin;
  TToneSine::Table().CosSin(Span.Move, cos, sin);
  for (size_t i = 0; i < turn.Phases.size(); ++i) {
    Phases[i] = turn.Phases[i] + Span.Move;
    Sines[i] = turn.Sines[i] * cos + turn.Cosines[i] * sin;
  }
}

void TTonePhase::Fill(double* Phases, double* Sines, size_t Count) {
  while (Count > 0) {
    const TToneSpan span = NextSpan(Count, true);
    const double move = span.Move, cos = span.MoveCos, sin = span.MoveSin;
    for (size_t i = 0; i < span.Count; ++i) {
      Phases[i] = span.Phases[i] + move;
      Sines[i] = span.Sines[i] * cos + span.Cosines[i] * sin;
    }
    Phases += span.Count;
    Sines += span.Count;
    Count -= span.Count;
  }
}

void TTonePhase::Skip(int64_t Count) {
  // Past a silence the cosine and sine of the move are set anew.
  FMoveTurned = false;
  while (Count > 0) {
    EnterTurn();
    if (FTurn < 0) {
      StepAlone();
      FLastTurn = -1;
      --Count;
      continue;
    }
    TPeriod period;
    if (const int64_t periods = PeriodsAhead(Count, period)) {
      JumpPeriods(periods);
      Count -= periods * static_cast<int64_t>(period.Steps);
      continue;
    }
    const size_t left = FTurns[static_cast<size_t>(FTurn)].Phases.size() - FInTurn;
    const size_t count = static_cast<size_t>(std::min<int64_t>(Count, static_cast<int64_t>(left)));
    Count -= static_cast<int64_t>(count);
    MoveInTurn(count);
  }
}

int TTonePhase::TurnFrom(double Start) {
  for (size_t i = 0; i < FTurns.size(); ++i)
    if (Holds(FTurns[i], Start))
      return static_cast<int>(i);
  TTurn turn;
  if (FTurns.size() == MostTurns || !MeasureTurn(Start, turn))
    return -1;
  FTurns.push_back(std::move(turn));
  return static_cast<int>(FTurns.size() - 1);
}

// Steps one turn from Start and finds how far the start may move with every sum of the turn
// moving by just as much. Rounding a sum to its binade's spacing commutes with a move by a whole
// number of spacings (of two, where the sum is a tie and rounding to even reads the last bit),
// as long as no sum leaves its binade and the wrap comes at the same step. The starts are
// multiples of 2^-50, the spacing in [4, 8); a move of them is a whole number of every finer
// spacing, and of the coarser ones only where it is a whole number of the turn's grain.
bool TTonePhase::MeasureTurn(double Start, TTurn& Turn) const {
  double lowest = -std::numeric_limits<double>::infinity();
  double highest = std::numeric_limits<double>::infinity();
  double grain = 0;
  double phase = Start;
  Turn.Phases.clear();
  for (int steps = 1; steps <= 1 << 20; ++steps) {
    Turn.Phases.push_back(phase);
    const double sum = phase + FStep;
    // The rounding error of the sum, exactly (Knuth's two-sum).
    const double b = sum - phase;
    const double error = (phase - (sum - b)) + (FStep - b);
    int exponent = 0;
    std::frexp(sum, &exponent);
    const double bottom = std::ldexp(1.0, exponent - 1);
    const double spacing = std::ldexp(1.0, exponent - 53);
    // Moved to the binade's lower bound, the exact sum may fall below it, into a finer spacing.
    const bool below = sum > bottom && error < 0 && -error >= spacing / 4;
    grain = std::max(grain, std::abs(error) == spacing / 2 ? 2 * spacing : spacing);
    const bool wraps = sum >= FullTurn;
    // Differences of doubles within a factor of two of each other: all exact, and so is the
    // wrap, a sum being below 4π.
    lowest = std::max(lowest, bottom - sum + (below ? spacing : 0));
    if (wraps)
      lowest = std::max(lowest, FullTurn - sum);
    highest = std::min(highest, (wraps ? 2 * bottom : std::min(2 * bottom, FullTurn)) - sum);
    if (wraps) {
      const double next = sum - FullTurn;
      Turn.Start = Start;
      Turn.Lowest = lowest;
      Turn.Highest = highest;
      Turn.PerGrain = 1 / grain;
      Turn.Offset = next - Start;
      for (double at : Turn.Phases) {
        Turn.Sines.push_back(std::sin(at));
        Turn.Cosines.push_back(std::cos(at));
      }
      return true;
    }
    phase = sum;
  }
  return false;
}
