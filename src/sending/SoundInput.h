#pragma once
// The sound input: a receiver's or practice oscillator's tone from the sound card, as blocks of
// samples on the sending clock; a device that goes away, or stops giving sound, is told once.
#include "KeyCapture.h"

#include <QAudio>
#include <QAudioDevice>
#include <QIODevice>
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <vector>

class QAudioSource;
class QTimer;

class TSoundInput : public QObject {
  Q_OBJECT
public:
  TSoundInput(TSendingClock Clock, QObject* Parent = nullptr);
  ~TSoundInput() override;
  // The default input when none is chosen.
  static QAudioDevice InputDevice();
  // Starts recording; false when the device cannot record.
  bool Start(const QAudioDevice& Device);
  void Stop();
  bool Running() const { return FSource != nullptr; }
  int SampleRate() const { return FRate; }

  // A block of mono samples, and the clock's time of its first sample.
  std::function<void(const std::int16_t* Samples, std::size_t Count, int Rate,
                     std::int64_t StartUs)>
      OnSamples;
  // The device failed or has given nothing for a while; the input has stopped.
  std::function<void()> OnLost;

private:
  void ReadReady();
  void Watch();
  void Lost();

  TSendingClock FClock;
  QAudioSource* FSource = nullptr;
  // The source's own device, which the source deletes itself when it fails.
  QPointer<QIODevice> FInput;
  QTimer* FWatch = nullptr;
  int FRate = 0;
  std::int64_t FStartUs = 0;
  std::int64_t FSamples = 0; // read since the start
  std::int64_t FLastReadUs = 0;
  std::vector<std::int16_t> FBlock;
};
