#pragma once
// A Morse decoder for the tests: the envelope of the audio, a threshold, and the unit estimated
// from the marks around each element, so that it follows speed changes and Farnsworth gaps.
// Gives the groups it hears as UTF-8 text (Cyrillic letters and digits), separated by spaces.
#include <cstdint>
#include <string>
#include <vector>

std::string DecodeMorse(const std::vector<int16_t>& Samples, int SampleRate);

// The samples and rate of a 16-bit mono WAV file; false when it is not one.
bool ReadWav(const std::string& Path, std::vector<int16_t>& Samples, int& SampleRate);
