#include "SoundInput.h"

#include "MorsePlayer.h"

#include <QAudioFormat>
#include <QAudioSource>
#include <QMediaDevices>
#include <QTimer>

#include <cstring>

namespace {

constexpr int PreferredRate = 8000;
// A recording gives a block every few tens of milliseconds, a sound server's monitor of an idle
// output now and then a second's worth at once; one silent this long has gone.
constexpr std::int64_t MostSilenceUs = 3000000;
constexpr int WatchMilliseconds = 250;

} // namespace

TSoundInput::TSoundInput(TSendingClock Clock, QObject* Parent)
    : QObject(Parent), FClock(std::move(Clock)) {}

TSoundInput::~TSoundInput() {
  Stop();
}

QAudioDevice TSoundInput::InputDevice() {
  return QMediaDevices::defaultAudioInput();
}

bool TSoundInput::Start(const QAudioDevice& Device) {
  Stop();
  if (Device.isNull())
    return false;
  const std::optional<QAudioFormat> format = MonoSampleFormat(Device, PreferredRate);
  if (!format)
    return false;
  FRate = format->sampleRate();
  FSource = new QAudioSource(Device, *format, this);
  FInput = FSource->start();
  if (!FInput || FSource->error() != QAudio::NoError) {
    Stop();
    return false;
  }
  FStartUs = FLastReadUs = FClock();
  FSamples = 0;
  connect(FInput, &QIODevice::readyRead, this, [this] { ReadReady(); });
  connect(FSource, &QAudioSource::stateChanged, this, [this](QAudio::State State) {
    if (State == QAudio::StoppedState && FSource && FSource->error() != QAudio::NoError)
      Lost();
  });
  FWatch = new QTimer(this);
  FWatch->setInterval(WatchMilliseconds);
  connect(FWatch, &QTimer::timeout, this, [this] { Watch(); });
  FWatch->start();
  return true;
}

void TSoundInput::ReadReady() {
  if (!FInput)
    return;
  const QByteArray bytes = FInput->readAll();
  const std::size_t count = static_cast<std::size_t>(bytes.size() / 2);
  if (count == 0)
    return;
  FLastReadUs = FClock();
  FBlock.resize(count);
  std::memcpy(FBlock.data(), bytes.constData(), count * 2);
  // The samples come at the device's own pace: counted from the start, they keep their times.
  const std::int64_t startUs = FStartUs + FSamples * 1000000 / FRate;
  FSamples += static_cast<std::int64_t>(count);
  if (OnSamples)
    OnSamples(FBlock.data(), count, FRate, startUs);
}

void TSoundInput::Watch() {
  if (FSource && FClock() - FLastReadUs > MostSilenceUs)
    Lost();
}

void TSoundInput::Lost() {
  Stop();
  if (OnLost)
    OnLost();
}

void TSoundInput::Stop() {
  if (FWatch) {
    FWatch->stop();
    FWatch->deleteLater();
    FWatch = nullptr;
  }
  if (!FSource)
    return;
  FSource->disconnect(this);
  if (FInput)
    FInput->disconnect(this);
  FSource->stop();
  FSource->deleteLater();
  FSource = nullptr;
  FInput = nullptr;
}
