/*
 * Turns text into key edges with the program's own Morse timing, then distorts each length by the
 * hand's settings. KeyText takes marks and gaps one by one and adds their lengths to a running
 * time, so an error in one element shifts all that follow. The random numbers come from the hand's
 * seed, so the same arguments give the same edges.
 */
#include "Keying.h"

#include "CodePages.h"

#include <QString>

#include <cmath>

std::string Oem(const char* Utf8) {
  std::string text;
  for (QChar ch : QString::fromUtf8(Utf8))
    text += static_cast<char>(UnicodeToOemChar(ch.unicode()));
  return text;
}

TKeyEdges KeyText(const std::vector<std::string>& Lines, int Cpm, const THand& Trainee,
                  std::int64_t StartUs, std::int64_t* EndUs) {
  // The source keys only what follows the first line, so an empty one goes in front of the
  // caller's.
  std::vector<std::string> radiogram = {""};
  radiogram.insert(radiogram.end(), Lines.begin(), Lines.end());
  auto lines = std::make_shared<const TRadiogramLines>(radiogram);
  TMorseTiming timing;
  timing.CharSpeed = Cpm;
  TMorseElements elements(std::make_unique<TMorseWalkerSource>(lines, TKeyRange{}), timing);
  TMorseRandom random(Trainee.Seed);
  TKeyEdges edges;
  double now = static_cast<double>(StartUs);
  TMorseElement element;
  while (elements.Next(element)) {
    // Taken from the element's own speed, so the limits below stay right after a "//SPEED" line.
    const TMorseLengths lengths = MorseLengths({element.CharSpeed, 0});
    double scale = 1;
    if (element.Mark && element.Seconds > 2 * lengths.Unit)
      scale = Trainee.DashScale;
    else if (!element.Mark && element.Line < 0)
      scale = element.Seconds > (lengths.CharGap + lengths.WordGap) / 2 ? Trainee.WordGapScale
                                                                        : Trainee.LetterGapScale;
    // With Jitter 0.2, a draw of 0.75 gives 1 + 0.2 * 0.5 = 1.1, an element 10 % too long.
    const double jitter = 1 + Trainee.Jitter * (2 * random.Uniform() - 1);
    const double length = element.Seconds * 1e6 * scale * jitter;
    if (element.Mark) {
      edges.push_back({true, std::llround(now)});
      edges.push_back({false, std::llround(now + length)});
      if (EndUs != nullptr)
        *EndUs = std::llround(now + length);
    }
    now += length;
  }
  return edges;
}
