/*
 * Turns the text of a radiogram into the events keying needs: characters with their signs, word
 * breaks, speed changes and rejected speeds. The walker keeps a line and an index into it; each
 * call of Next gives one event and moves on by a character or a whole line until the range is used
 * up. SpeedAtStart reads the lines up to the start by itself and leaves the walker's place alone.
 * CountGroups runs a walker of its own over the range, so its count follows the same rules as the
 * keying.
 */
#include "MorseText.h"

#include "MorseCode.h"
#include "Radiogram.h"

#include <algorithm>

namespace {

bool IsBlank(char Ch) {
  return Ch == ' ' || Ch == '\t';
}

} // namespace

// Cuts each text into its longest runs of characters that have a sign and keeps each distinct run
// once, in order of first appearance.
TFraming FramingOf(const std::vector<std::string>& RowFormats) {
  TFraming framing;
  for (const std::string& text : RowFormats)
    for (size_t k = 0; k < text.size();) {
      if (!MorseSign(static_cast<unsigned char>(text[k]))) {
        ++k;
        continue;
      }
      const size_t begin = k;
      while (k < text.size() && MorseSign(static_cast<unsigned char>(text[k])))
        ++k;
      const std::string run = text.substr(begin, k - begin);
      if (!IsFramingRun(framing, run))
        framing.push_back(run);
    }
  return framing;
}

bool IsFramingRun(const TFraming& Framing, const std::string& Run) {
  return std::find(Framing.begin(), Framing.end(), Run) != Framing.end();
}

// Speed is written for a Valid command alone; with the other results the caller's value stays.
TSpeedCommand SpeedCommand(const std::string& Line, int& Speed) {
  static const std::string Word = "SPEED";
  if (!IsCommandLine(Line) || !CommandWordAtStart(Line, Word))
    return TSpeedCommand::None;
  size_t begin = CommandWordColumn - 1 + Word.size();
  size_t end = Line.size();
  while (begin < end && IsBlank(Line[begin]))
    ++begin;
  while (end > begin && IsBlank(Line[end - 1]))
    --end;
  // Three digits at most keep the value within 999, so the sum below cannot overflow. Leading
  // zeros count: "060" gives 60, "0100" is Invalid.
  if (begin == end || end - begin > 3)
    return TSpeedCommand::Invalid;
  int value = 0;
  for (size_t i = begin; i < end; ++i) {
    if (Line[i] < '0' || Line[i] > '9')
      return TSpeedCommand::Invalid;
    value = value * 10 + (Line[i] - '0');
  }
  if (value < MinMorseSpeed || value > MaxMorseSpeed)
    return TSpeedCommand::Invalid;
  Speed = value;
  return TSpeedCommand::Valid;
}

bool IsKeyedLine(int Line, const std::string& Text) {
  return !IsHeaderLine(Line) && !IsCommandLine(Text);
}

TMorseTextWalker::TMorseTextWalker(std::shared_ptr<const TRadiogramLines> Lines,
                                   const TKeyRange& Range)
    : FLines(std::move(Lines)), FRange(Range), FLine(std::max(0, Range.FirstLine)) {
  // The default INT_MAX becomes the number of lines, one past the last, so the walk ends with the
  // text.
  FRange.EndLine = std::min<int>(FRange.EndLine, static_cast<int>(FLines->size()));
  // FirstPos belongs to the line it was given for: where a negative FirstLine was raised to 0, the
  // walk begins at the start of the line.
  if (FLine == FRange.FirstLine)
    FPos = static_cast<size_t>(std::max(0, FRange.FirstPos - 1));
}

int TMorseTextWalker::SpeedAtStart() const {
  int speed = 0;
  const int last = std::min<int>(FRange.FirstLine, static_cast<int>(FLines->size()) - 1);
  // Begins past the header. A later valid command replaces an earlier one; an invalid one leaves
  // the speed as it was.
  for (int line = 1; line <= last; ++line) {
    int value = 0;
    if (SpeedCommand((*FLines)[static_cast<size_t>(line)], value) == TSpeedCommand::Valid)
      speed = value;
  }
  return speed;
}

int TMorseTextWalker::LineEnd() const {
  const int length = static_cast<int>((*FLines)[static_cast<size_t>(FLine)].size());
  // EndPos counts from 1 and is itself left out: 6 lets the indices 0 to 4 through.
  return FLine == FRange.EndLine ? std::min(length, FRange.EndPos - 1) : length;
}

void TMorseTextWalker::NextLine() {
  ++FLine;
  FPos = 0;
  FInRun = false;
}

TMorseEvent TMorseTextWalker::Next() {
  // The end line is entered only when EndPos takes in at least one character of it.
  if (FLine < FRange.EndLine ||
      (FLine == FRange.EndLine && FLine < static_cast<int>(FLines->size()) && FRange.EndPos > 1)) {
    return NextInLine();
  }
  return TMorseEvent{};
}

// The next event of the current line; the walker moves to the next line after the last one.
TMorseEvent TMorseTextWalker::NextInLine() {
  const std::string& text = (*FLines)[static_cast<size_t>(FLine)];
  TMorseEvent event;
  event.Line = FLine;
  if (!IsKeyedLine(FLine, text)) {
    // A command line the range starts in has acted already: SpeedAtStart took its speed.
    int speed = 0;
    const TSpeedCommand command =
        FLine == FRange.FirstLine ? TSpeedCommand::None : SpeedCommand(text, speed);
    event.Kind = command == TSpeedCommand::Valid     ? TMorseEvent::SpeedChange
                 : command == TSpeedCommand::Invalid ? TMorseEvent::BadSpeed
                                                     : TMorseEvent::WordBreak;
    event.Speed = speed;
    NextLine();
    return event;
  }
  const int end = LineEnd();
  // The end of a line is a break too, so groups on neighbouring lines do not join.
  if (static_cast<int>(FPos) >= end) {
    NextLine();
    event.Kind = TMorseEvent::WordBreak;
    return event;
  }
  const unsigned char ch = static_cast<unsigned char>(text[FPos]);
  event.Pos = static_cast<int>(FPos) + 1;
  event.Sign = MorseSign(ch);
  event.Kind = event.Sign ? TMorseEvent::Symbol : TMorseEvent::WordBreak;
  if (event.Sign && !FRange.Framing.empty()) {
    // A run is framing or not as a whole, also where the range begins inside it.
    if (!FInRun) {
      // Looks both ways through the whole line, past the limits of the range too. This is done
      // once per run; FInFraming then serves its other characters.
      size_t begin = FPos, end = FPos;
      while (begin > 0 && MorseSign(static_cast<unsigned char>(text[begin - 1])))
        --begin;
      while (end < text.size() && MorseSign(static_cast<unsigned char>(text[end])))
        ++end;
      FInFraming = IsFramingRun(FRange.Framing, text.substr(begin, end - begin));
    }
    event.Framing = FInFraming;
  }
  FInRun = event.Sign != nullptr;
  ++FPos;
  return event;
}

int CountGroups(std::shared_ptr<const TRadiogramLines> Lines, const TKeyRange& Range) {
  TMorseTextWalker walker(std::move(Lines), Range);
  int groups = 0;
  bool inGroup = false;
  for (TMorseEvent event = walker.Next(); event.Kind != TMorseEvent::End; event = walker.Next()) {
    if (event.Kind == TMorseEvent::Symbol && !inGroup && !event.Framing)
      ++groups;
    // Set for framing characters as well, so that the rest of a framing run is not taken for a new
    // group.
    inGroup = event.Kind == TMorseEvent::Symbol;
  }
  return groups;
}
