#pragma once
// The keyed text as a WAV file (16-bit mono PCM), written as it is rendered to a temporary file
// renamed over the target, as radiograms are saved: a failed, interrupted or cancelled write
// leaves no file behind and the former file whole.
#include "Keyer.h"

#include <QString>

#include <functional>

enum class TWavResult { Written, Cancelled, TooLong };

// Progress is told the samples made so far and the total now and then; when it returns false
// the writing stops and no file is left. Raises EFCreateError when the file cannot be created
// and EFWriteError when it cannot take all of the audio.
TWavResult WriteMorseWav(const QString& Path, TKeyer& Keyer, int64_t TotalSamples,
                         const std::function<bool(int64_t Done, int64_t Total)>& Progress);

// The 44-byte header of a WAV file of SampleCount 16-bit mono samples.
std::string WavHeader(int SampleRate, int64_t SampleCount);

// The samples written at a time: half a megabyte, which the file takes in fewer and cheaper
// calls than the pieces they are rendered in.
constexpr size_t WavChunkSamples = 262144;

// The largest number of samples a WAV file can hold (its sizes are 32-bit).
constexpr int64_t MaxWavSamples = (0xFFFFFFFFLL - 36) / 2;
