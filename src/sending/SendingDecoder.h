#pragma once
// Reads the trainee's keying as text while it comes in. It learns the trainee's own timing: the
// lengths of the recent marks fall into two clusters, dots and dashes, split where the two are
// furthest apart; the gaps are measured in the trainee's dot, letter gaps against the mean of the
// recent ones, word gaps by their running ratio to letter gaps. A speed change is followed within
// a few signs. The first signs are held back (no text) until a dozen marks have shown dots and
// dashes, or the trainee pauses, and are then read with the timing learnt from them, so that a
// lone first dash at a speed far from the one assumed is no dot.
//
// Bounded for any input: a contact shorter than a quarter of the dot (at least 2 ms, at most
// 15 ms) is a bounce and is ignored; a mark far longer than a dash, or a sign of more elements
// than any sign has, is read as '*'; the signs kept for the measurement are the last MaxSigns.
#include "KeyEdge.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

enum class TSendingAlphabet { Russian, Latin };

struct TSentElement {
  bool Dash = false;       // as read
  std::int64_t MarkUs = 0; // length of the mark
  // The gap after it: to the next mark of the sign, or for the last mark to the next sign's first
  // mark (0 while none has come).
  std::int64_t GapUs = 0;
};

struct TSentSign {
  std::string Oem;        // the character read (code page 866), or "*"
  bool WordStart = false; // a word gap came before it
  std::vector<TSentElement> Elements;
  std::int64_t StartUs = 0; // the first mark's start
  std::int64_t EndUs = 0;   // the last mark's end
};

class TSendingDecoder {
public:
  // StartCpm: the speed assumed until the keying shows its own.
  explicit TSendingDecoder(TSendingAlphabet Alphabet = TSendingAlphabet::Russian,
                           int StartCpm = 60);

  void SetAlphabet(TSendingAlphabet Alphabet) { FAlphabet = Alphabet; }
  TSendingAlphabet Alphabet() const { return FAlphabet; }

  // Edges come in order of time; a repeated state is ignored and an earlier time counts as the
  // latest one seen.
  void Feed(const TKeyEdge& Edge);
  void Feed(const TKeyEdges& Edges);
  // Time has passed without an edge: closes the sign (and the word) once the gap is long enough.
  void Idle(std::int64_t NowUs);
  // Everything up to now closed, as after a long pause.
  void Flush(std::int64_t NowUs);

  // The characters read since the last call (code page 866): a space before each word but the
  // first, '*' for a sign that is none of the alphabet's.
  std::string TakeText();
  // The signs read, oldest first; at most MaxSigns of the latest.
  const std::deque<TSentSign>& Signs() const { return FSigns; }
  // Signs dropped from the front of Signs() to keep it bounded.
  std::size_t DroppedSigns() const { return FDropped; }

  // The present estimates of the trainee's timing.
  std::int64_t DotUs() const;
  std::int64_t DashUs() const;
  std::int64_t WordGapUs() const;
  // Characters per minute of the estimated dot (PARIS timing).
  int SpeedCpm() const;
  // The key has been up for at least WordGaps word gaps (the trainee has stopped).
  bool Paused(std::int64_t NowUs, double WordGaps = 3) const;

  void Reset();

  static constexpr std::size_t MaxSigns = 8192;
  static constexpr std::size_t MaxElements = 8;
  static constexpr std::size_t MaxPendingText = 65536;

private:
  void Confirm(std::int64_t NowUs);
  void KeyChanged(bool Down, std::int64_t TimeUs);
  void ReadChange(bool Down, std::int64_t TimeUs);
  bool FirstWordEnded(std::int64_t GapEndUs) const;
  void ReadFirstSignsAgain();
  void MarkEnded(std::int64_t LengthUs);
  void GapEnded(std::int64_t LengthUs);
  void CloseSign();
  void LearnMarks();
  void LearnGaps(double Units, bool Word);
  void Emit(const std::string& Text);
  std::int64_t DebounceUs() const;
  double LetterSplitUs() const;
  double WordSplitUs() const;

  TSendingAlphabet FAlphabet;
  double FStartDotUs;
  // What the key really does (debounced) and what it did last (raw).
  bool FKeyDown = false;
  std::int64_t FKeyChangedUs = 0;
  bool FHaveKey = false; // any edge confirmed yet
  bool FRawDown = false;
  std::int64_t FRawUs = 0;
  std::int64_t FLatestUs = 0;
  bool FPendingChange = false;
  // The timing learnt.
  double FDotUs, FDashUs;
  // In dots; word gaps in letter gaps. A trainee's letter gaps are often long, and are taken so
  // until the keying shows them.
  double FElementGap = 1, FLetterGap = 3.6, FWordRatio = 7.0 / 3;
  std::deque<double> FRecentMarks; // lengths, the latest last
  std::deque<double> FRecentGaps;  // letter gaps, in dots
  // The first changes of the key, kept until the timing is known.
  bool FFirstSigns = true;
  bool FTwoKindsSeen = false;
  TKeyEdges FFirstChanges;
  int FFirstMarks = 0;
  // The sign being keyed.
  std::vector<TSentElement> FElements;
  bool FSignTooLong = false;
  bool FSignOpen = false;
  bool FWordStart = false;
  bool FAnySign = false;
  std::int64_t FSignStartUs = 0;
  std::int64_t FSignEndUs = 0;
  std::deque<TSentSign> FSigns;
  std::size_t FDropped = 0;
  std::string FText;
};
