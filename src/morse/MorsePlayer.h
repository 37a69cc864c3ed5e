#pragma once
// Playing the keyer on the default audio output: the samples are rendered as the output asks for
// them, never the whole text at once, and the interface thread never waits for the output.
#include "Keyer.h"

#include <QAudio>
#include <QAudioDevice>
#include <QAudioFormat>
#include <QIODevice>
#include <QObject>
#include <QPointer>

#include <deque>
#include <memory>
#include <optional>

class QAudioSink;
class QTimer;

// The keyer as a device the audio output reads from.
// 16-bit mono samples at Rate, or at the device's own rate where it does not take Rate; none
// where it takes neither.
std::optional<QAudioFormat> MonoSampleFormat(const QAudioDevice& Device, int Rate);

class TKeyerDevice : public QIODevice {
  Q_OBJECT
public:
  // LeadInMilliseconds of silence come before the keying.
  TKeyerDevice(std::unique_ptr<TKeyer> Keyer, int LeadInMilliseconds, QObject* Parent = nullptr);
  bool isSequential() const override { return true; }
  // Always unbuffered: a read renders just what the output asks for, with no read-ahead.
  bool open(OpenMode Mode) override { return QIODevice::open(Mode | Unbuffered); }
  qint64 bytesAvailable() const override;
  // The keying and the silence after it are over.
  bool AtEnd() const;
  TKeyer& Keyer() { return *FKeyer; }
  // Held, the device gives silence from the start of the next sign until released; the sign then
  // goes on whole.
  void HoldAtSign(bool Hold);
  // Called with the sample of the device's output a character's first mark starts at.
  std::function<void(int64_t Sample, const TMorseElement& Element)> OnCharacter;

protected:
  qint64 readData(char* Data, qint64 MaxSize) override;
  qint64 writeData(const char*, qint64) override { return -1; }

private:
  std::unique_ptr<TKeyer> FKeyer;
  size_t FLeadIn; // samples of silence still to come before the keying
  // Silence after it, so that stopping at the end drops nothing but silence from the buffer.
  size_t FTail;
  int64_t FShift;      // the output's sample of the keyer's sample 0
  int64_t FOutput = 0; // samples given
  bool FHoldAtSign = false;
  bool FHeld = false; // at the sign below, its first sample kept back
  int64_t FPendingSample = 0;
  TMorseElement FPendingElement;
  int16_t FPendingValue = 0;
};

// What is being keyed now.
struct TKeyingProgress {
  int Line = -1; // of the character, from 0; -1 before the first
  int Pos = 0;   // from 1
  int Group = 0; // from 1
  int Groups = 0;
  int CharSpeed = 0;
};

class TMorsePlayer : public QObject {
  Q_OBJECT
public:
  explicit TMorsePlayer(QObject* Parent = nullptr);
  ~TMorsePlayer() override;

  // The output sound goes to; a null device when there is none.
  static QAudioDevice OutputDevice();
  // Starts keying the range on the output; false (and nothing started) when it cannot play.
  bool Start(std::shared_ptr<const TRadiogramLines> Lines, const TKeyRange& Range,
             const TMorseOptions& Options, const QAudioDevice& Device);
  void Stop();
  bool Playing() const { return FSink != nullptr; }
  // Holds the keying before the next sign the output gets; Resume goes on with that sign.
  void Pause();
  void Resume();
  bool Paused() const { return FPaused; }
  const TKeyingProgress& Progress() const { return FProgress; }

signals:
  // The character heard now, or the progress, changed.
  void ProgressChanged();
  // A //SPEED line whose value was ignored (line from 0).
  void BadSpeedLine(int Line);
  // Keying ended, at the end of the text or stopped.
  void Finished();
  // The output failed while keying (the sound server went away, say); Finished came first.
  void Failed(QAudio::Error Error);
  void PausedChanged();

private:
  struct TCharacterStart {
    int64_t Sample;
    int Line, Pos, Group, CharSpeed;
  };
  void FollowOutput();
  void OutputStateChanged(QAudio::State State);

  QAudioSink* FSink = nullptr;
  TKeyerDevice* FDevice = nullptr;
  QTimer* FTimer = nullptr;
  int FSampleRate = 0;
  bool FPaused = false;
  // Characters rendered but not yet heard; the output holds only a fraction of a second.
  std::deque<TCharacterStart> FAhead;
  TKeyingProgress FProgress;
};
