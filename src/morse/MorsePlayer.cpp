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
      FTail(static_cast<size_t>(FKeyer->SampleRate() * (BufferMilliseconds + 100) / 1000)),
      FShift(static_cast<int64_t>(FLeadIn)) {
  FKeyer->OnCharacter = [this](int64_t Sample, const TMorseElement& Element) {
    if (FHoldAtSign) {
      FHeld = true;
      FPendingSample = Sample;
      FPendingElement = Element;
      return;
    }
    if (OnCharacter)
      OnCharacter(Sample + FShift, Element);
  };
}

qint64 TKeyerDevice::bytesAvailable() const {
  // The keyer renders on demand: as much as the output wants, until the text ends.
  return (AtEnd() ? 0 : 1 << 20) + QIODevice::bytesAvailable();
}

bool TKeyerDevice::AtEnd() const {
  return FKeyer->AtEnd() && FTail == 0;
}

void TKeyerDevice::HoldAtSign(bool Hold) {
  FHoldAtSign = Hold;
}

qint64 TKeyerDevice::readData(char* Data, qint64 MaxSize) {
  auto* out = reinterpret_cast<int16_t*>(Data);
  const size_t wanted = static_cast<size_t>(MaxSize / 2);
  size_t done = std::min(wanted, FLeadIn);
  std::fill(out, out + done, int16_t{0});
  FLeadIn -= done;
  while (done < wanted && !FKeyer->AtEnd()) {
    if (FHeld && FHoldAtSign) {
      std::fill(out + done, out + wanted, int16_t{0});
      done = wanted;
    } else if (FHeld) {
      // The held sign goes on with its first sample, from here.
      FHeld = false;
      FShift = FOutput + static_cast<int64_t>(done) - FPendingSample;
      if (OnCharacter)
        OnCharacter(FPendingSample + FShift, FPendingElement);
      out[done++] = FPendingValue;
    } else if (FHoldAtSign) {
      // Sample by sample, so that the sign to hold at is known before it sounds: its first sample
      // is kept back.
      int16_t value = 0;
      const size_t rendered = FKeyer->Render(&value, 1);
      if (FHeld)
        FPendingValue = value;
      else if (rendered == 1)
        out[done++] = value;
    } else {
      done += FKeyer->Render(out + done, wanted - done);
    }
  }
  if (FKeyer->AtEnd()) {
    const size_t tail = std::min(FTail, wanted - done);
    std::fill(out + done, out + done + tail, int16_t{0});
    FTail -= tail;
    done += tail;
  }
  FOutput += static_cast<int64_t>(done);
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

std::optional<QAudioFormat> MonoSampleFormat(const QAudioDevice& Device, int Rate) {
  QAudioFormat format;
  format.setChannelCount(1);
  format.setSampleFormat(QAudioFormat::Int16);
  format.setSampleRate(Rate);
  if (!Device.isFormatSupported(format))
    format.setSampleRate(Device.preferredFormat().sampleRate());
  if (!Device.isFormatSupported(format))
    return std::nullopt;
  return format;
}

bool TMorsePlayer::Start(std::shared_ptr<const TRadiogramLines> Lines, const TKeyRange& Range,
                         const TMorseOptions& Options, const QAudioDevice& Device) {
  Stop();
  if (Device.isNull())
    return false;
  TMorseOptions options = ValidMorseOptions(Options);
  const std::optional<QAudioFormat> format = MonoSampleFormat(Device, options.SampleRate);
  if (!format)
    return false;
  options.SampleRate = format->sampleRate();
  FSampleRate = options.SampleRate;
  FProgress = TKeyingProgress{};
  FProgress.Groups = CountGroups(Lines, Range);
  FProgress.CharSpeed = options.CharSpeed;
  FAhead.clear();

  auto keyer = std::make_unique<TKeyer>(std::move(Lines), Range, options);
  keyer->OnBadSpeed = [this](int Line) { emit BadSpeedLine(Line); };
  FDevice = new TKeyerDevice(std::move(keyer), options.LeadIn, this);
  FDevice->OnCharacter = [this](int64_t Sample, const TMorseElement& Element) {
    FAhead.push_back({Sample, Element.Line, Element.Pos, Element.Group, Element.CharSpeed});
  };
  FDevice->open(QIODevice::ReadOnly);

  FSink = new QAudioSink(Device, *format, this);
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

// The output goes on playing silence, so that an output that sleeps when idle stays awake.
void TMorsePlayer::Pause() {
  if (!FSink || FPaused)
    return;
  FDevice->HoldAtSign(true);
  FPaused = true;
  emit PausedChanged();
}

void TMorsePlayer::Resume() {
  if (!FSink || !FPaused)
    return;
  FDevice->HoldAtSign(false);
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
