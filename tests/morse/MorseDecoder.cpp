#include "MorseDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>

namespace {

struct TRun {
  bool Mark;
  double Length; // samples
};

// The tone's envelope: the rectified signal averaged over about two milliseconds.
std::vector<double> Envelope(const std::vector<int16_t>& Samples, int SampleRate) {
  const size_t window = std::max<size_t>(4, static_cast<size_t>(SampleRate / 500));
  std::vector<double> envelope(Samples.size());
  double sum = 0;
  for (size_t i = 0; i < Samples.size(); ++i) {
    sum += std::abs(static_cast<double>(Samples[i]));
    if (i >= window)
      sum -= std::abs(static_cast<double>(Samples[i - window]));
    envelope[i] = sum / static_cast<double>(window);
  }
  return envelope;
}

std::vector<TRun> Runs(const std::vector<double>& Envelope) {
  std::vector<double> sorted(Envelope);
  std::sort(sorted.begin(), sorted.end());
  const double loud = sorted.empty() ? 0 : sorted[sorted.size() * 99 / 100];
  // Two thresholds, so that the ripple of the envelope on an edge makes no extra runs.
  std::vector<TRun> runs;
  bool mark = false;
  for (double value : Envelope) {
    mark = mark ? value > 0.4 * loud : value > 0.6 * loud;
    if (runs.empty() || runs.back().Mark != mark)
      runs.push_back(TRun{mark, 0});
    runs.back().Length += 1;
  }
  if (!runs.empty() && !runs.front().Mark)
    runs.erase(runs.begin());
  return runs;
}

// Whether each mark is a dash: marks split at the geometric middle of the shortest and the
// longest around it. Where the marks around are of one kind only, the gaps inside the
// characters tell: a dot is as long as such a gap, a dash three times as long.
std::vector<bool> Dashes(const std::vector<double>& Marks, const std::vector<double>& Gaps) {
  const size_t reach = 8;
  std::vector<bool> dashes(Marks.size());
  for (size_t i = 0; i < Marks.size(); ++i) {
    const size_t from = i >= reach ? i - reach : 0;
    const size_t to = std::min(Marks.size(), i + reach + 1);
    const auto [lo, hi] = std::minmax_element(Marks.begin() + static_cast<long>(from),
                                              Marks.begin() + static_cast<long>(to));
    if (*hi >= 2 * *lo) {
      dashes[i] = Marks[i] > std::sqrt(*lo * *hi);
      continue;
    }
    const auto first = Gaps.begin() + static_cast<long>(std::min(from, Gaps.size()));
    const auto last = Gaps.begin() + static_cast<long>(std::min(to, Gaps.size()));
    dashes[i] = first != last && *lo > 2 * *std::min_element(first, last);
  }
  return dashes;
}

const std::map<std::string, std::string>& SignsToText() {
  static const std::map<std::string, std::string> table = {
      {".-", "А"},    {"-...", "Б"},  {".--", "В"},   {"--.", "Г"},   {"-..", "Д"},
      {".", "Е"},     {"...-", "Ж"},  {"--..", "З"},  {"..", "И"},    {".---", "Й"},
      {"-.-", "К"},   {".-..", "Л"},  {"--", "М"},    {"-.", "Н"},    {"---", "О"},
      {".--.", "П"},  {".-.", "Р"},   {"...", "С"},   {"-", "Т"},     {"..-", "У"},
      {"..-.", "Ф"},  {"....", "Х"},  {"-.-.", "Ц"},  {"---.", "Ч"},  {"----", "Ш"},
      {"--.-", "Щ"},  {"--.--", "Ъ"}, {"-.--", "Ы"},  {"-..-", "Ь"},  {"..-..", "Э"},
      {"..--", "Ю"},  {".-.-", "Я"},  {".----", "1"}, {"..---", "2"}, {"...--", "3"},
      {"....-", "4"}, {".....", "5"}, {"-....", "6"}, {"--...", "7"}, {"---..", "8"},
      {"----.", "9"}, {"-----", "0"}, {"-...-", "="}};
  return table;
}

} // namespace

std::string DecodeMorse(const std::vector<int16_t>& Samples, int SampleRate) {
  const std::vector<TRun> runs = Runs(Envelope(Samples, SampleRate));
  std::vector<double> marks, gaps;
  for (const TRun& run : runs)
    (run.Mark ? marks : gaps).push_back(run.Length);
  if (marks.empty())
    return std::string();
  const std::vector<bool> dashes = Dashes(marks, gaps);
  std::vector<double> units(marks.size());
  for (size_t i = 0; i < marks.size(); ++i)
    units[i] = dashes[i] ? marks[i] / 3 : marks[i];

  // A gap is keyed at the speed of the character after it: measured in the unit of the mark
  // that follows, it is inside a character under two units; the others split into the gaps
  // between characters and the longer ones between groups (7 : 3), against the shortest nearby.
  std::vector<double> gapsInUnits; // the gap after each mark; 0 inside a character
  size_t next = 0;                 // the mark after the gap
  for (const TRun& run : runs) {
    if (run.Mark) {
      ++next;
      continue;
    }
    const double unit = next < marks.size() ? units[next] : units[next - 1];
    const double inUnits = run.Length / unit;
    gapsInUnits.push_back(inUnits < 2 ? 0 : inUnits);
  }
  gapsInUnits.resize(marks.size(), 1e9); // the end of the text ends a group

  std::string text, sign;
  for (size_t i = 0; i < marks.size(); ++i) {
    sign += dashes[i] ? '-' : '.';
    const double gap = gapsInUnits[i];
    if (gap == 0)
      continue;
    double shortest = gap;
    for (size_t j = i >= 40 ? i - 40 : 0; j < std::min(gapsInUnits.size(), i + 41); ++j)
      if (gapsInUnits[j] > 0)
        shortest = std::min(shortest, gapsInUnits[j]);
    const auto found = SignsToText().find(sign);
    text += found == SignsToText().end() ? "?" : found->second;
    sign.clear();
    if (gap > 1.6 * shortest)
      text += ' ';
  }
  while (!text.empty() && text.back() == ' ')
    text.pop_back();
  return text;
}

bool ReadWav(const std::string& Path, std::vector<int16_t>& Samples, int& SampleRate) {
  std::ifstream in(Path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 8, "WAVEfmt ") != 0)
    return false;
  auto u16 = [&bytes](size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at]) |
                                 static_cast<unsigned char>(bytes[at + 1]) << 8);
  };
  auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
  if (u16(20) != 1 || u16(22) != 1 || u16(34) != 16 || bytes.compare(36, 4, "data") != 0)
    return false;
  SampleRate = static_cast<int>(u32(24));
  const size_t count = u32(40) / 2;
  if (bytes.size() != 44 + count * 2)
    return false;
  Samples.resize(count);
  std::memcpy(Samples.data(), bytes.data() + 44, count * 2);
  return true;
}
