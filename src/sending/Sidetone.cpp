#include "Sidetone.h"

#include "MorsePlayer.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// Short enough to follow a key at 200 characters a minute; long enough not to run dry while the
// interface thread draws.
constexpr int BufferMilliseconds = 20;
constexpr int FeedMilliseconds = 4;
constexpr int EdgeMilliseconds = 4;
constexpr int PreferredRate = 48000;

} // namespace

TSidetoneSignal::TSidetoneSignal(int SampleRate, int Tone, int Volume)
    : FStep(2 * M_PI * Tone / SampleRate), FAmplitude(32767.0 * std::clamp(Volume, 0, 100) / 100) {
  const int edge = std::max(1, SampleRate * EdgeMilliseconds / 1000);
  for (int i = 0; i < edge; ++i)
    FEdge.push_back(0.5 - 0.5 * std::cos(M_PI * (i + 1) / edge));
}

void TSidetoneSignal::Render(std::int16_t* Out, std::size_t Count) {
  const int top = static_cast<int>(FEdge.size());
  for (std::size_t i = 0; i < Count; ++i) {
    // A key that comes up in the middle of a rise falls from where the rise got to.
    FAt = std::clamp(FAt + (FDown ? 1 : -1), 0, top);
    const double level = FAt == 0 ? 0 : FEdge[static_cast<std::size_t>(FAt - 1)];
    Out[i] = static_cast<std::int16_t>(std::lround(FAmplitude * level * std::sin(FPhase)));
    FPhase += FStep;
    if (FPhase >= 2 * M_PI)
      FPhase -= 2 * M_PI;
  }
}

TSidetone::TSidetone(QObject* Parent) : QObject(Parent) {}

TSidetone::~TSidetone() {
  Stop();
}

bool TSidetone::Start(const QAudioDevice& Device, int Tone, int Volume) {
  Stop();
  if (Device.isNull())
    return false;
  const std::optional<QAudioFormat> format = MonoSampleFormat(Device, PreferredRate);
  if (!format)
    return false;
  FRate = format->sampleRate();
  ClearLatency();
  FSignal = std::make_unique<TSidetoneSignal>(FRate, Tone, Volume);
  FSink = new QAudioSink(Device, *format, this);
  FSink->setBufferSize(FRate * 2 * BufferMilliseconds / 1000);
  FOutput = FSink->start();
  if (!FOutput || FSink->error() != QAudio::NoError || FSink->state() == QAudio::StoppedState) {
    Stop();
    return false;
  }
  connect(FSink, &QAudioSink::stateChanged, this,
          [this](QAudio::State State) { StateChanged(State); });
  FFeed = new QTimer(this);
  FFeed->setTimerType(Qt::PreciseTimer);
  FFeed->setInterval(FeedMilliseconds);
  connect(FFeed, &QTimer::timeout, this, [this] { Feed(); });
  FFeed->start();
  Feed();
  return true;
}

void TSidetone::Feed() {
  if (!FSink)
    return;
  const qsizetype free = FSink->bytesFree() / 2;
  if (free <= 0)
    return;
  FBlock.resize(static_cast<std::size_t>(free));
  FSignal->Render(FBlock.data(), FBlock.size());
  FOutput->write(reinterpret_cast<const char*>(FBlock.data()), free * 2);
}

void TSidetone::StateChanged(QAudio::State State) {
  if (State != QAudio::StoppedState || !FSink)
    return;
  Stop();
  emit Failed();
}

void TSidetone::Stop() {
  if (FFeed) {
    FFeed->stop();
    FFeed->deleteLater();
    FFeed = nullptr;
  }
  if (!FSink)
    return;
  FSink->disconnect(this);
  FSink->reset();
  FSink->stop();
  // Stop may run inside a signal of the output; it goes once that has returned.
  FSink->deleteLater();
  FSink = nullptr;
  FOutput = nullptr;
  FSignal.reset();
}

// What the output holds at the edge sounds before the key's new state; the rest is written at
// once.
void TSidetone::Key(bool Down) {
  if (!FSink)
    return;
  FSignal->SetKey(Down);
  const qsizetype queued = std::max<qsizetype>(0, FSink->bufferSize() - FSink->bytesFree());
  const double ms = 1000.0 * static_cast<double>(queued) / 2 / FRate;
  ++FEdges;
  FSumMs += ms;
  FMostMs = std::max(FMostMs, ms);
  Feed();
}

void TSidetone::ClearLatency() {
  FEdges = 0;
  FSumMs = FMostMs = 0;
}

double TSidetone::MeanLatencyMs() const {
  return FEdges ? FSumMs / FEdges : -1;
}
