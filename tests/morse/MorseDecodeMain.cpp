// morse_decode FILE.wav | morse_decode FILE.raw RATE [--extent]: prints the groups heard in a
// recording (raw files are 16-bit little-endian mono samples); with --extent, the seconds from
// the start to the first and to the last sound and the length of the recording instead.
#include "MorseDecoder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

void PrintExtent(const std::vector<int16_t>& Samples, int Rate) {
  // Louder than the faintest keying could be; a null sink records exact silence otherwise.
  const auto loud = [](int16_t S) { return std::abs(int(S)) > 300; };
  const auto first = std::find_if(Samples.begin(), Samples.end(), loud);
  const auto last = std::find_if(Samples.rbegin(), Samples.rend(), loud);
  const double length = static_cast<double>(Samples.size()) / Rate;
  if (first == Samples.end()) {
    std::printf("silent %.2f\n", length);
    return;
  }
  std::printf("%.2f %.2f %.2f\n", static_cast<double>(first - Samples.begin()) / Rate,
              static_cast<double>(Samples.rend() - last) / Rate, length);
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 2)
    return 2;
  std::vector<int16_t> samples;
  int rate = 0;
  if (argc >= 3) {
    std::ifstream in(argv[1], std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    samples.resize(bytes.size() / 2);
    std::copy_n(bytes.data(), samples.size() * 2, reinterpret_cast<char*>(samples.data()));
    rate = std::atoi(argv[2]);
  } else if (!ReadWav(argv[1], samples, rate)) {
    std::fprintf(stderr, "not a 16-bit mono WAV file: %s\n", argv[1]);
    return 2;
  }
  if (rate <= 0)
    return 2;
  if (argc >= 4 && std::strcmp(argv[3], "--extent") == 0)
    PrintExtent(samples, rate);
  else
    std::printf("%s\n", DecodeMorse(samples, rate).c_str());
  return 0;
}
