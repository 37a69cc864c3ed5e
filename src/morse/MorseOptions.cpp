/*
 * Loads and saves the transmission settings and brings them into range. A single table pairs each
 * settings file key with a member of TMorseOptions; reading and writing both walk it, and
 * MorseOptionFields hands it to other code. Reading ends with ValidMorseOptions, while writing
 * stores the values as given.
 */
#include "MorseOptions.h"

#include "IniFile.h"
#include "MorseText.h"

#include <algorithm>

namespace {

// Each row sets exactly one of the two member pointers, the number or the flag. The loops below
// take the flag whenever the number is null, so a row with neither would go through a null member
// pointer. A new setting needs a row here to be saved, and a line in ValidMorseOptions if it has a
// range.
constexpr TMorseOptionField Fields[] = {
    {"CharSpeed", &TMorseOptions::CharSpeed, nullptr},
    {"Farnsworth", nullptr, &TMorseOptions::Farnsworth},
    {"OverallSpeed", &TMorseOptions::OverallSpeed, nullptr},
    {"Tone", &TMorseOptions::Tone, nullptr},
    {"Volume", &TMorseOptions::Volume, nullptr},
    {"SampleRate", &TMorseOptions::SampleRate, nullptr},
    {"Noise", nullptr, &TMorseOptions::Noise},
    {"NoiseSnr", &TMorseOptions::NoiseSnr, nullptr},
    {"Qsb", nullptr, &TMorseOptions::Qsb},
    {"QsbDepth", &TMorseOptions::QsbDepth, nullptr},
    {"QsbPeriod", &TMorseOptions::QsbPeriod, nullptr},
    {"Qrm", nullptr, &TMorseOptions::Qrm},
    {"QrmSpeed", &TMorseOptions::QrmSpeed, nullptr},
    {"QrmOffset", &TMorseOptions::QrmOffset, nullptr},
    {"QrmLevel", &TMorseOptions::QrmLevel, nullptr},
    {"Seed", &TMorseOptions::Seed, nullptr},
    {"LeadIn", &TMorseOptions::LeadIn, nullptr},
    {"HideText", nullptr, &TMorseOptions::HideText},
};

} // namespace

const TMorseOptionField* MorseOptionFields(int& Count) {
  // The array is static, so the returned pointer stays good for the whole run.
  Count = static_cast<int>(std::size(Fields));
  return Fields;
}

TMorseOptions ValidMorseOptions(const TMorseOptions& Options) {
  // Works on a copy, so a caller can compare the result with what it passed in. The flags and the
  // seed have no range and pass unchanged.
  TMorseOptions o = Options;
  o.CharSpeed = std::clamp(o.CharSpeed, MinMorseSpeed, MaxMorseSpeed);
  o.OverallSpeed = std::clamp(o.OverallSpeed, MinMorseSpeed, MaxMorseSpeed);
  o.Tone = std::clamp(o.Tone, 200, 3000);
  o.Volume = std::clamp(o.Volume, 0, 100);
  // A rate must be one of the list, so it is not clamped: 12000 becomes the default 22050, not a
  // neighbouring rate.
  if (std::find(std::begin(MorseSampleRates), std::end(MorseSampleRates), o.SampleRate) ==
      std::end(MorseSampleRates))
    o.SampleRate = TMorseOptions().SampleRate;
  o.NoiseSnr = std::clamp(o.NoiseSnr, -20, 60);
  o.QsbDepth = std::clamp(o.QsbDepth, 0, 100);
  o.QsbPeriod = std::clamp(o.QsbPeriod, 1, 600);
  o.QrmSpeed = std::clamp(o.QrmSpeed, MinMorseSpeed, MaxMorseSpeed);
  o.QrmOffset = std::clamp(o.QrmOffset, -1500, 1500);
  o.QrmLevel = std::clamp(o.QrmLevel, -60, 20);
  o.LeadIn = std::clamp(o.LeadIn, MinMorseLeadIn, MaxMorseLeadIn);
  return o;
}

// The values already in Options serve as the defaults for keys the section lacks, so the caller
// must fill them in first.
void MorseOptionsRead(const TIniFile& Ini, const std::string& Section, TMorseOptions& Options) {
  for (const TMorseOptionField& field : Fields) {
    if (field.Value)
      Options.*field.Value = Ini.ReadInteger(Section, field.Key, Options.*field.Value);
    else
      Options.*field.Flag = Ini.ReadBool(Section, field.Key, Options.*field.Flag);
  }
  // Done once all the keys are in: a Volume of 250 in the file arrives as 100.
  Options = ValidMorseOptions(Options);
}

void MorseOptionsWrite(TIniFile& Ini, const std::string& Section, const TMorseOptions& Options) {
  for (const TMorseOptionField& field : Fields) {
    if (field.Value)
      Ini.WriteInteger(Section, field.Key, Options.*field.Value);
    else
      Ini.WriteBool(Section, field.Key, Options.*field.Flag);
  }
}
