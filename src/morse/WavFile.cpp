/*
 * Writes a keyer's sound as a 16-bit mono WAV file. The header goes first with the length already
 * in it, so the total must be known beforehand and the keyer must give exactly that many samples.
 * They pass through a chunk buffer to the writer, and a false from the callback gives the file up.
 */
#include "WavFile.h"

#include "CodePages.h"
#include "Errors.h"
#include "FileWrite.h"

#include <QtGlobal>

#include <algorithm>
#include <vector>

namespace {

constexpr size_t PieceSamples = 16384;

// The samples go out as the machine holds them; a WAV file wants them little-endian.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "WAV samples are written in the machine's order");

// Lowest byte first: 36 in four bytes goes out as 24 00 00 00 in hex.
void PutLittleEndian(std::string& Out, uint32_t Value, int Bytes) {
  for (int i = 0; i < Bytes; ++i)
    Out.push_back(static_cast<char>((Value >> (8 * i)) & 0xFF));
}

} // namespace

// SampleCount * 2 + 36 must fit in 32 bits. For 8000 samples the data takes 16000 bytes and the
// RIFF size, which leaves out its own first 8 bytes, is 16036.
std::string WavHeader(int SampleRate, int64_t SampleCount) {
  const uint32_t dataBytes = static_cast<uint32_t>(SampleCount * 2);
  std::string header = "RIFF";
  PutLittleEndian(header, 36 + dataBytes, 4);
  header += "WAVEfmt ";
  PutLittleEndian(header, 16, 4);
  PutLittleEndian(header, 1, 2); // PCM
  PutLittleEndian(header, 1, 2); // mono
  PutLittleEndian(header, static_cast<uint32_t>(SampleRate), 4);
  PutLittleEndian(header, static_cast<uint32_t>(SampleRate) * 2, 4);
  PutLittleEndian(header, 2, 2);
  PutLittleEndian(header, 16, 2);
  header += "data";
  PutLittleEndian(header, dataBytes, 4);
  return header;
}

TWavResult WriteMorseWav(const QString& Path, TKeyer& Keyer, int64_t TotalSamples,
                         const std::function<bool(int64_t Done, int64_t Total)>& Progress) {
  if (TotalSamples > MaxWavSamples)
    return TWavResult::TooLong;
  // Tells a stop asked for by Progress from the callback's other false returns.
  bool cancelled = false;
  const TReplaceResult result = ReplaceFileContent(Path, [&](TContentWriter& File) {
    const std::string header = WavHeader(Keyer.SampleRate(), TotalSamples);
    if (!File.Write(header.data(), static_cast<qint64>(header.size())))
      return false;
    // Rendered a piece at a time, for the progress, and written a chunk at a time.
    std::vector<int16_t> chunk(WavChunkSamples);
    size_t filled = 0;
    int64_t done = 0;
    while (!Keyer.AtEnd()) {
      const size_t count =
          Keyer.Render(chunk.data() + filled, std::min(PieceSamples, chunk.size() - filled));
      filled += count;
      // The second condition writes out the last, partly filled chunk, since the loop ends right
      // after it.
      if (filled == chunk.size() || Keyer.AtEnd()) {
        if (!File.Write(reinterpret_cast<const char*>(chunk.data()),
                        static_cast<qint64>(filled * sizeof(int16_t))))
          return false;
        filled = 0;
      }
      done += static_cast<int64_t>(count);
      if (Progress && !Progress(done, TotalSamples)) {
        cancelled = true;
        return false;
      }
    }
    // A count that differs from the header's would leave a file that lies about its length.
    return done == TotalSamples;
  });
  if (result == TReplaceResult::Written)
    return TWavResult::Written;
  if (result == TReplaceResult::Cancelled && cancelled)
    return TWavResult::Cancelled;
  if (result == TReplaceResult::NotCreated)
    throw EFCreateError(QStringToAnsi(Path));
  throw EFWriteError(QStringToAnsi(Path));
}
