#pragma once
// Radiograms written in UTF-8 for the tests, keyed as the program keys their OEM bytes.
#include "CodePages.h"
#include "Keyer.h"
#include "Strings.h"

#include <QString>

#include <memory>
#include <string>
#include <vector>

inline std::string Oem(const char* Utf8) {
  std::string bytes;
  for (QChar ch : QString::fromUtf8(Utf8))
    bytes.push_back(static_cast<char>(UnicodeToOemChar(ch.unicode())));
  return bytes;
}

// The lines of a radiogram given as one UTF-8 text with line breaks.
inline std::shared_ptr<const TRadiogramLines> Radiogram(const char* Utf8) {
  TStringList list;
  list.SetText(Oem(Utf8));
  auto lines = std::make_shared<TRadiogramLines>();
  for (int i = 0; i < list.Count(); ++i)
    lines->push_back(list.Get(i));
  return lines;
}

inline std::vector<TMorseElement> Elements(const char* Utf8, const TMorseTiming& Timing,
                                           std::vector<int>* BadLines = nullptr) {
  TMorseElements elements(std::make_unique<TMorseWalkerSource>(Radiogram(Utf8), TKeyRange{}),
                          Timing);
  if (BadLines)
    elements.OnBadSpeed = [BadLines](int Line) { BadLines->push_back(Line); };
  std::vector<TMorseElement> result;
  TMorseElement element;
  while (elements.Next(element))
    result.push_back(element);
  return result;
}

inline std::vector<int16_t> RenderAll(TKeyer& Keyer) {
  std::vector<int16_t> samples;
  int16_t chunk[4096];
  while (!Keyer.AtEnd())
    samples.insert(samples.end(), chunk, chunk + Keyer.Render(chunk, 4096));
  return samples;
}
