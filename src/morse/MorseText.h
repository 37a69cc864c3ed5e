#pragma once
// What keying a radiogram meets, in the order of its text: the characters it sends, the word
// gaps between them and the //SPEED command lines. Lines are OEM bytes; the first is the header.
#include <climits>
#include <memory>
#include <string>
#include <vector>

using TRadiogramLines = std::vector<std::string>;

// The runs of keyed characters of the texts the generator writes around its groups (the
// prefixes, separators and suffixes of its rows): keyed, but no groups of the text. A run of a
// radiogram is framing when it is one of these as a whole.
using TFraming = std::vector<std::string>;
TFraming FramingOf(const std::vector<std::string>& RowFormats);
bool IsFramingRun(const TFraming& Framing, const std::string& Run);

// The part of a radiogram to key: from character FirstPos of line FirstLine up to, not
// including, character EndPos of line EndLine (lines from 0, characters from 1). The default is
// the whole text.
struct TKeyRange {
  int FirstLine = 0;
  int FirstPos = 1;
  int EndLine = INT_MAX;
  int EndPos = 1;
  // What of the text is framing, keyed but not counted as groups.
  TFraming Framing = {};
};

constexpr int MinMorseSpeed = 10;
constexpr int MaxMorseSpeed = 600;

enum class TSpeedCommand { None, Valid, Invalid };
// A command line whose command word is SPEED sets the character speed to the whole number after
// the word (blanks around it allowed); Invalid when that is not a number from 10 to 600.
TSpeedCommand SpeedCommand(const std::string& Line, int& Speed);

// Whether a line of the radiogram is keyed: neither the header nor a command line.
bool IsKeyedLine(int Line, const std::string& Text);

struct TMorseEvent {
  enum TKind { Symbol, WordBreak, SpeedChange, BadSpeed, End };
  TKind Kind = End;
  int Line = -1;
  int Pos = 0;                // of a Symbol, from 1
  const char* Sign = nullptr; // of a Symbol
  bool Framing = false;       // of a Symbol: it belongs to a framing run
  int Speed = 0;              // of a SpeedChange
};

// Walks the keyed range of a radiogram without copying it.
class TMorseTextWalker {
public:
  TMorseTextWalker(std::shared_ptr<const TRadiogramLines> Lines, const TKeyRange& Range);
  TMorseEvent Next();
  // The speed set by the command lines above the range (and by a command line it starts in),
  // or 0 when none sets one.
  int SpeedAtStart() const;

private:
  TMorseEvent NextInLine();
  void NextLine();
  int LineEnd() const;

  std::shared_ptr<const TRadiogramLines> FLines;
  TKeyRange FRange;
  int FLine;
  size_t FPos = 0;         // 0-based index of the next character of the current line
  bool FInRun = false;     // the last character was a keyed one
  bool FInFraming = false; // of the run FInRun is in
};

// The number of groups (runs of keyed characters, framing ones left out) the range sends.
int CountGroups(std::shared_ptr<const TRadiogramLines> Lines, const TKeyRange& Range);
