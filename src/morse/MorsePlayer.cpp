#include "MorsePlayer.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>
#include <QTimer>

#include <algorithm>

namespace {

// Enough to ride out a busy interface thread; Stop drops what is buffered, so it stays prompt.
constexpr int BufferMilliseconds = 400;
constexpr int FollowMilliseconds = 20;

} // namespace

TKeyerDevice::TKeyerDevice(std::unique_ptr<TKeyer> Keyer, int LeadInMilliseconds, QObject* Parent)
    : QIODevice(Parent), FKeyer(std::move(Keyer)),
      FLeadIn(static_cast<size_t>(int64_t{FKeyer->SampleRate()} * LeadInMilliseconds / 1000)),
      FTail(static_cast<size_t>(FKeyer->SampleRate() * (BufferMilliseconds + 100) / 1000)) {}

qint64 TKeyerDevice::bytesAvailable() const {
  // The keyer renders on demand: as much as the output wants, until the text ends.
  return (AtEnd() ? 0 : 1 << 20) + QIODevice::bytesAvailable();
}

bool TKeyerDevice::AtEnd() const {
  return FKeyer->AtEnd() && FTail == 0;
}

qint64 TKeyerDevice::readData(char* Data, qint64 MaxSize) {
  auto* out = reinterpret_cast<int16_t*>(Data);
  size_t samples = static_cast<size_t>(MaxSize / 2);
  const size_t silence = std::min(samples, FLeadIn);
  std::fill(out, out + silence, int16_t{0});
  FLeadIn -= silence;
  samples -= silence;
  size_t done = silence + FKeyer->Render(out + silence, samples);
  if (FKeyer->AtEnd()) {
    const size_t tail = std::min(FTail, static_cast<size_t>(MaxSize / 2) - done);
    std::fill(out + done, out + done + tail, int16_t{0});
    FTail -= tail;
    done += tail;
  }
  return static_cast<qint64>(done * 2);
}

TMorsePlayer::TMorsePlayer(QObject* Parent) : QObject(Parent) {}

TMorsePlayer::~TMorsePlayer() {
  // Quietly: nobody listens for the end any more.
  blockSignals(true);
  Stop();
}

QAudioDevice TMorsePlayer::OutputDevice() {
  return QMediaDevices::defaultAudioOutput();
}

bool TMorsePlayer::Start(std::shared_ptr<const TRadiogramLines> Lines, const TKeyRange& Range,
                         const TMorseOptions& Options, const QAudioDevice& Device) {
  Stop();
  if (Device.isNull())
    return false;
  TMorseOptions options = ValidMorseOptions(Options);
  QAudioFormat format;
  format.setSampleRate(options.SampleRate);
  format.setChannelCount(1);
  format.setSampleFormat(QAudioFormat::Int16);
  if (!Device.isFormatSupported(format)) {
    options.SampleRate = Device.preferredFormat().sampleRate();
    format.setSampleRate(options.SampleRate);
    if (!Device.isFormatSupported(format))
      return false;
  }
  FSampleRate = options.SampleRate;
  FLeadInSamples = int64_t{FSampleRate} * options.LeadIn / 1000;
  FProgress = TKeyingProgress{};
  FProgress.Groups = CountGroups(Lines, Range);
  FProgress.CharSpeed = options.CharSpeed;
  FAhead.clear();

  auto keyer = std::make_unique<TKeyer>(std::move(Lines), Range, options);
  keyer->OnCharacter = [this](int64_t Sample, const TMorseElement& Element) {
    FAhead.push_back(
        {Sample + FLeadInSamples, Element.Line, Element.Pos, Element.Group, Element.CharSpeed});
  };
  keyer->OnBadSpeed = [this](int Line) { emit BadSpeedLine(Line); };
  FDevice = new TKeyerDevice(std::move(keyer), options.LeadIn, this);
  FDevice->open(QIODevice::ReadOnly);

  FSink = new QAudioSink(Device, format, this);
  FSink->setBufferSize(FSampleRate * 2 * BufferMilliseconds / 1000);
  FSink->start(FDevice);
  if (FSink->error() != QAudio::NoError || FSink->state() == QAudio::StoppedState) {
    blockSignals(true);
    Stop();
    blockSignals(false);
    return false;
  }
  // Only once it has started: a start that fails is told by the result alone.
  connect(FSink, &QAudioSink::stateChanged, this,
          [this](QAudio::State State) { OutputStateChanged(State); });
  FTimer = new QTimer(this);
  FTimer->setInterval(FollowMilliseconds);
  connect(FTimer, &QTimer::timeout, this, [this] { FollowOutput(); });
  FTimer->start();
  return true;
}

void TMorsePlayer::OutputStateChanged(QAudio::State State) {
  if (State == QAudio::IdleState && FDevice && FDevice->AtEnd()) {
    Stop();
    return;
  }
  // A stopped output plays no more: the keying ends, and the next start opens a new one.
  if (State == QAudio::StoppedState && FSink) {
    const QAudio::Error error = FSink->error();
    Stop();
    if (error != QAudio::NoError)
      emit Failed(error);
  }
}

void TMorsePlayer::Pause() {
  if (!FSink || FPaused)
    return;
  FSink->suspend();
  FTimer->stop();
  FPaused = true;
  emit PausedChanged();
}

void TMorsePlayer::Resume() {
  if (!FSink || !FPaused)
    return;
  FSink->resume();
  FTimer->start();
  FPaused = false;
  emit PausedChanged();
}

// Moves the progress to the character the output has reached.
void TMorsePlayer::FollowOutput() {
  if (!FSink)
    return;
  // What the output took less what still waits in its buffer.
  const int64_t queued = std::max<qsizetype>(0, FSink->bufferSize() - FSink->bytesFree()) / 2;
  const int64_t heard = FSink->processedUSecs() * FSampleRate / 1000000 - queued;
  bool changed = false;
  while (!FAhead.empty() && FAhead.front().Sample <= heard) {
    const TCharacterStart& start = FAhead.front();
    FProgress.Line = start.Line;
    FProgress.Pos = start.Pos;
    FProgress.Group = start.Group;
    FProgress.CharSpeed = start.CharSpeed;
    FAhead.pop_front();
    changed = true;
  }
  if (changed)
    emit ProgressChanged();
}

void TMorsePlayer::Stop() {
  if (!FSink)
    return;
  if (FTimer) {
    FTimer->stop();
    FTimer->deleteLater();
    FTimer = nullptr;
  }
  FSink->disconnect(this);
  FSink->reset();
  FSink->stop();
  // Stop may run inside a signal of the output; both go once it has returned.
  FSink->deleteLater();
  FSink = nullptr;
  FDevice->deleteLater();
  FDevice = nullptr;
  FAhead.clear();
  const bool paused = FPaused;
  FPaused = false;
  emit Finished();
  if (paused)
    emit PausedChanged();
}
