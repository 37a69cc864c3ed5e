#pragma once
// The transmission settings: speeds, tone, volume, output rate, band conditions, and how the
// keying is played.
#include <string>

class TIniFile;

struct TMorseOptions {
  int CharSpeed = 60;      // characters per minute
  bool Farnsworth = false; // gaps stretched to the overall speed
  int OverallSpeed = 30;   // characters per minute
  int Tone = 700;          // Hz
  int Volume = 70;         // per cent of full scale
  int SampleRate = 22050;  // Hz
  bool Noise = false;
  int NoiseSnr = 10; // dB, in a 500 Hz band around the tone
  bool Qsb = false;
  int QsbDepth = 50; // per cent of the signal lost at the bottom of a fade
  int QsbPeriod = 8; // seconds
  bool Qrm = false;
  int QrmSpeed = 90;   // characters per minute
  int QrmOffset = 300; // Hz from the tone
  int QrmLevel = -6;   // dB against the signal
  int Seed = 1;
  // Silence before the first sign on the audio output (ms): an output that wakes from sleep
  // (Bluetooth, HDMI) swallows its first moments. A WAV file starts at its first mark.
  int LeadIn = 150;
  bool HideText = false; // the keyed radiogram is drawn blank and a copy window opens
};

constexpr int MinMorseLeadIn = 0;
constexpr int MaxMorseLeadIn = 3000;

// The output rates offered.
constexpr int MorseSampleRates[] = {8000, 11025, 16000, 22050, 44100, 48000};

// Each value brought into its range (a hand-edited settings file may hold anything).
TMorseOptions ValidMorseOptions(const TMorseOptions& Options);

void MorseOptionsRead(const TIniFile& Ini, const std::string& Section, TMorseOptions& Options);
void MorseOptionsWrite(TIniFile& Ini, const std::string& Section, const TMorseOptions& Options);

// The options as the keyer reads them, value by value (for the command line).
struct TMorseOptionField {
  const char* Key;
  int TMorseOptions::*Value;
  bool TMorseOptions::*Flag;
};
const TMorseOptionField* MorseOptionFields(int& Count);
