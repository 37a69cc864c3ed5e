#pragma once
// The sidetone: the settings' tone on the audio output while the key is down, with soft edges.
// The program writes the output's short buffer itself, at once when the key moves and a few
// milliseconds apart between, so that only what the buffer holds stands between key and sound.
#include <QAudio>
#include <QAudioDevice>
#include <QObject>

#include <cstdint>
#include <memory>
#include <vector>

class QAudioSink;
class QIODevice;
class QTimer;

// The tone's samples: the key's state is taken as each sample is made, and the level moves
// along a raised cosine a few milliseconds long, so that a mark starts and ends without a click.
class TSidetoneSignal {
public:
  TSidetoneSignal(int SampleRate, int Tone, int Volume);
  void SetKey(bool Down) { FDown = Down; }
  void Render(std::int16_t* Out, std::size_t Count);

private:
  double FStep;
  double FPhase = 0;
  double FAmplitude;
  std::vector<double> FEdge; // the levels of a rise
  int FAt = 0;               // samples along it
  bool FDown = false;
};

class TSidetone : public QObject {
  Q_OBJECT
public:
  explicit TSidetone(QObject* Parent = nullptr);
  ~TSidetone() override;
  // Opens the output (a null device: none); false when it cannot play.
  bool Start(const QAudioDevice& Device, int Tone, int Volume);
  void Stop();
  bool Running() const { return FSink != nullptr; }
  void Key(bool Down);
  // What the output held ahead of the tone at each edge of the key, in milliseconds: the mean
  // and the largest since the start; -1 before the first edge.
  double MeanLatencyMs() const;
  double MostLatencyMs() const { return FEdges ? FMostMs : -1; }
  void ClearLatency();
  int SampleRate() const { return FRate; }

signals:
  // The output stopped by itself (the sound server went away).
  void Failed();

private:
  void StateChanged(QAudio::State State);
  // Tops the output's buffer up with the tone as the key stands now.
  void Feed();

  QAudioSink* FSink = nullptr;
  QIODevice* FOutput = nullptr;
  QTimer* FFeed = nullptr;
  std::unique_ptr<TSidetoneSignal> FSignal;
  std::vector<std::int16_t> FBlock;
  int FRate = 0;
  int FEdges = 0;
  double FSumMs = 0;
  double FMostMs = 0;
};
