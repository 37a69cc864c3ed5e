// morse_decode FILE.wav | morse_decode FILE.raw RATE: prints the groups heard in a recording
// (raw files are 16-bit little-endian mono samples).
#include "MorseDecoder.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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
    rate = std::stoi(argv[2]);
  } else if (!ReadWav(argv[1], samples, rate)) {
    std::fprintf(stderr, "not a 16-bit mono WAV file: %s\n", argv[1]);
    return 2;
  }
  std::printf("%s\n", DecodeMorse(samples, rate).c_str());
  return 0;
}
