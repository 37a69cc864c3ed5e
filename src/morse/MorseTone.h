#pragma once
// A station's tone: one running phase through its marks and gaps alike, a sum that wraps at a
// full turn, and the sine of it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

// Samples of the tone within one turn: sample i has the phase Phases[i] + Move, exactly, and the
// sine Sines[i] * MoveCos + Cosines[i] * MoveSin, within 1e-14 of std::sin of that phase.
struct TToneSpan {
  size_t Count = 0;
  int Turn = -1;     // the measured turn the samples lie in, -1 for a step taken on its own
  size_t InTurn = 0; // steps into the turn of the first
  const double* Phases = nullptr;
  const double* Sines = nullptr;
  const double* Cosines = nullptr;
  double Move = 0, MoveCos = 1, MoveSin = 0;
};

// The running phase, advanced a sample at a time exactly as adding the step and wrapping at 2π
// does it, and its sine. Every turn (from one wrap to the next) is the same as a turn measured
// before, moved by a little: its phases are those of the measured turn plus the move, exactly,
// and their sines come from the measured turn's sines and cosines by the sum of angles. So the
// phase never drifts from the running sum, and a long silence is skipped a turn at a time, or a
// whole period at a time where the turns of a period come back as those of the one before.
class TTonePhase {
public:
  // The turns of a period: the tone's start comes back (nearly) after so many.
  explicit TTonePhase(double Step, size_t PeriodTurns = 1)
      : FStep(Step), FPeriodTurns(PeriodTurns), FPeriodTurnIds(PeriodTurns, -1),
        FPeriodMoves(PeriodTurns) {}
  double Phase() const { return FPhase; }
  size_t PeriodTurns() const { return FPeriodTurns; }
  // The number of the turn the phase is in within its period.
  size_t TurnInPeriod() const { return FTurnInPeriod; }
  // The phases of the next Count samples and their sines (within 1e-14 of std::sin); the phase
  // moves on past them.
  void Fill(double* Phases, double* Sines, size_t Count);
  void Skip(int64_t Count);
  // The next samples, at most Count (above 0) and as many as lie in the current turn, without
  // their sines; the phase moves on past them.
  TToneSpan NextSteps(size_t Count);
  // The steps of the measured turn a span lies in.
  size_t TurnSteps(const TToneSpan& Span) const {
    return FTurns[static_cast<size_t>(Span.Turn)].Phases.size();
  }
  // The phases of every step of that turn at the span's move, and their sines (within 1e-14 of
  // std::sin), from the turn's start.
  void MovedTurn(const TToneSpan& Span, double* Phases, double* Sines) const;

  // A period whose turns are the measured turns of the period before, each moved alike: its
  // steps, the measured turn of each of its turns and their moves, and the change of the moves
  // from one period to the next.
  struct TPeriod {
    size_t Steps = 0;
    const int* Turns = nullptr;
    const double* Moves = nullptr;
    double Drift = 0;
  };
  // At the start of such a period: the whole periods, within Count samples, the phase may jump
  // with every turn of them as measured; 0 elsewhere.
  int64_t PeriodsAhead(int64_t Count, TPeriod& Period);
  // Moves on by whole periods, at most as many as PeriodsAhead has just allowed.
  void JumpPeriods(int64_t Periods);

private:
  // What a turn does to the phase it starts from, for every start that lies Lowest to Highest
  // (not included) from Start, by a whole number of grains: the same number of steps, each sum
  // moved alike, and the same offset once it has wrapped.
  struct TTurn {
    double Start, Lowest, Highest, PerGrain;
    double Offset;
    std::vector<double> Phases, Sines, Cosines; // of each step of the turn from Start
    // The turn that came next last time, and the cosine and sine of the change of the move.
    int Next = -1;
    double NextCos = 1, NextSin = 0;
  };
  void StepAlone();
  void Wrapped() {
    if (++FTurnInPeriod == FPeriodTurns)
      FTurnInPeriod = 0;
  }
  bool Holds(const TTurn& Turn, double Start) const { return HoldsMove(Turn, Start - Turn.Start); }
  bool HoldsMove(const TTurn& Turn, double Move) const;
  void RecordTurn();
  size_t PeriodSteps() const;
  // The next samples, at most Count (above 0) and as many as lie in the current turn; the phase
  // moves on past them. The span's tables stay until the phase moves on again; its sines are
  // there only when asked for.
  TToneSpan NextSpan(size_t Count, bool Sines);
  void EnterTurn();
  void TurnMove();
  void MoveInTurn(size_t Steps);
  int TurnFrom(double Start);
  bool MeasureTurn(double Start, TTurn& Turn) const;

  double FStep;
  double FPhase = 0;
  size_t FPeriodTurns;
  size_t FTurnInPeriod = 0;
  std::vector<TTurn> FTurns;
  // The turn the phase is in, if known (and the one before it): its steps taken and its move
  // from the measured start, with the cosine and sine of the move once a sine has needed them.
  int FTurn = -1;
  int FLastTurn = -1;
  size_t FInTurn = 0;
  double FMove = 0, FMoveCos = 1, FMoveSin = 0;
  bool FMoveTurned = false;
  int FTurnedOn = 0; // turns since the cosine and sine of the move were last set anew
  double FOnePhase = 0, FOneSine = 0, FNoCosine = 0; // a step taken on its own
  // The measured turns of the turns of the period and their moves: of the period so far, and
  // ahead of it those of the period before moved by the drift. A period is known to repeat the
  // one before when all of its turns came one after another, the first as before.
  std::vector<int> FPeriodTurnIds;
  std::vector<double> FPeriodMoves;
  size_t FRecorded = 0; // turns entered one after another, up to a period
  bool FPeriodAgain = false;
  double FDrift = 0;
};

// The sine of an angle in [0, 2π], within 1e-15 of std::sin: the sine and cosine of the nearest
// of 256 points around the turn, turned on by the rest with short series.
class TToneSine {
public:
  static const TToneSine& Table();
  double operator()(double Angle) const {
    const int i = static_cast<int>(Angle * (Points / TwoPi) + 0.5);
    const double r = Angle - FAt[i]; // exact: the point lies within a factor of two of the angle
    const double r2 = r * r;
    const double sinR = r + r * r2 * (-1.0 / 6 + r2 * (1.0 / 120 - r2 * (1.0 / 5040)));
    const double cosRLess1 = r2 * (-0.5 + r2 * (1.0 / 24 - r2 * (1.0 / 720)));
    return FSin[i] + (FSin[i] * cosRLess1 + FCos[i] * sinR);
  }
  // The cosine and sine of an angle of at most π either way.
  void CosSin(double Angle, double& Cos, double& Sin) const {
    const double size = std::abs(Angle);
    Sin = std::copysign((*this)(size), Angle);
    Cos = (*this)(size + M_PI / 2);
  }

private:
  static constexpr int Points = 256;
  static constexpr double TwoPi = 2 * M_PI;
  TToneSine();
  double FAt[Points + 1];
  double FSin[Points + 1];
  double FCos[Points + 1];
};
