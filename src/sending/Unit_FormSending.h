#pragma once
// The sending window: the trainee keys a radiogram on a straight key, paddles, the mouse or a
// tone into the sound card; the keying is decoded as it comes, into a radiogram window of its
// own, with the sidetone on the audio output. At "Стоп", or once the trainee has paused for
// several word gaps, the decoded text is checked against the target radiogram and the keying
// itself measured: the report, a chart of the marks and a strip of the keying under the text.
#include "IambicKeyer.h"
#include "KeyCapture.h"
#include "MorseOptions.h"
#include "SendingDecoder.h"
#include "SendingMeasure.h"
#include "StoreRecords.h"
#include "ToneDetector.h"
#include "Unit_FormChild.h"

#include <QAudioDevice>
#include <QDialog>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QChartView;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QTabWidget;
class QTimer;
class TKeyPad;
class TKeyingStrip;
class TSidetone;
class TSoundInput;

class TFormSending : public QDialog {
  Q_OBJECT
public:
  // Creates the controls, reads the placement, the window's settings and the language texts;
  // the window starts hidden.
  explicit TFormSending(QWidget* Parent = nullptr, TSendingClock Clock = SteadyClock());
  ~TFormSending() override;

  // The frame's part: its document windows (the first is the active one), a new radiogram for
  // the decoded text (caption ANSI, header line OEM), the transmission settings (tone, volume),
  // and the output the sidetone plays on.
  std::function<std::vector<TFormChild*>()> FrameChildren;
  std::function<TFormChild*(const std::string& Caption, const std::string& Header)> FrameOpenCopy;
  std::function<TMorseOptions()> FrameMorseOptions;
  std::function<QAudioDevice()> FrameOutputDevice;
  // Keeps a finished attempt in the trainee's history, where there is one; gives the message
  // (ANSI) when it could not be kept.
  std::function<std::string(TSendingAttempt& Attempt)> FrameKeepAttempt;

  // Shows the window with the target choice filled anew.
  void ShowWindow();
  void ButtonStartClick();
  void ButtonStopClick();
  void ButtonKeysClick();
  void ButtonSaveClick();
  // Writes the placement and the window's settings; run once at exit.
  void FormDestroy();
  void InitLanguage(const std::string& FileName);
  // One pass of the keying: the keyer's edges due, the decoder's pauses, the text decoded, the
  // automatic stop. Runs every few milliseconds while keying.
  void Tick();

  bool Running() const { return FRunning; }
  // The text decoded in this attempt (OEM, words apart by spaces).
  const std::string& Decoded() const { return FDecoded; }
  const std::vector<std::string>& TargetLines() const { return FTargetLines; }
  const TSendingMeasure& Measure() const { return FMeasure; }
  const std::vector<std::string>& ReportLines() const { return FReportLines; }
  TFormChild* Copy() const { return FCopy; }
  TKeyCapture* Keys() const { return FKeys; }
  TSidetone* Sidetone() const { return FSidetone; }
  // The message told last (ANSI): the sound input lost, no sound output.
  const std::string& Notice() const { return FNotice; }

  QLabel* LabelInput = nullptr;
  QComboBox* ComboBoxInput = nullptr;
  QPushButton* ButtonKeys = nullptr;
  QLabel* LabelKeys = nullptr;
  QLabel* LabelMode = nullptr;
  QComboBox* ComboBoxMode = nullptr;
  QLabel* LabelSpeed = nullptr;
  QSpinBox* SpinSpeed = nullptr;
  QLabel* LabelWpm = nullptr;
  QLabel* LabelAlphabet = nullptr;
  QComboBox* ComboBoxAlphabet = nullptr;
  QLabel* LabelTarget = nullptr;
  QComboBox* ComboBoxTarget = nullptr;
  QPushButton* ButtonStart = nullptr;
  QPushButton* ButtonStop = nullptr;
  QLabel* LabelTargetText = nullptr;
  QPlainTextEdit* MemoTarget = nullptr;
  QLabel* LabelDecoded = nullptr;
  QPlainTextEdit* MemoDecoded = nullptr;
  TKeyPad* KeyPad = nullptr;
  QLabel* LabelState = nullptr; // the keying's speed now, the sidetone's latency, the messages
  QTabWidget* TabsResult = nullptr;
  QPlainTextEdit* MemoReport = nullptr;
  QChartView* ChartMarks = nullptr;
  QScrollArea* ScrollStrip = nullptr;
  TKeyingStrip* Strip = nullptr;
  QPushButton* ButtonSave = nullptr;
  QPushButton* ButtonClose = nullptr;

protected:
  void hideEvent(QHideEvent* Event) override;

private:
  void CreateComponents();
  void SettingsRead();
  void SettingsWrite();
  void FillTargets();
  std::vector<std::string> ChosenTarget(std::string& Name);
  void InputChanged();
  void ShowKeys();
  std::string KeyName(const TKeyChoice& Key) const;
  void StraightEdge(bool Down, std::int64_t TimeUs);
  void PaddlesChanged(bool Dot, bool Dash, std::int64_t TimeUs);
  void Sound(const std::int16_t* Samples, std::size_t Count, int Rate, std::int64_t StartUs);
  void SoundLost();
  std::int64_t KeyingNow() const;
  void FeedEdges(const TKeyEdges& Edges, bool Sidetone);
  void TakeDecoded();
  void ShowCopy();
  void Finish(const std::string& Notice);
  void ShowResults();
  void KeepAttempt();
  void ShowChart();
  void ShowState();
  void Tell(const std::string& Notice);
  std::string Text(const std::string& Key) const;

  TSendingClock FClock;
  TKeyCapture* FKeys = nullptr;
  TSidetone* FSidetone = nullptr;
  TSoundInput* FSoundInput = nullptr;
  QTimer* FTick = nullptr;
  TIambicKeyer FKeyer;
  TSendingDecoder FDecoder;
  TToneDetector FTone;
  bool FRunning = false;
  std::int64_t FStartedAt = 0; // seconds since 1970
  std::int64_t FStartedUs = 0; // on the clock
  std::string FDecoded;
  std::vector<std::string> FTargetLines;
  std::string FTargetName;
  QPointer<TFormChild> FCopy;
  std::vector<QPointer<TFormChild>> FTargets; // of the choice, before the generated lesson
  TSendingMeasure FMeasure;
  std::vector<std::string> FReportLines;
  std::string FNotice;
  std::map<std::string, std::string> FTexts; // ANSI
  TSendingReportTexts FReportTexts;
  std::map<std::string, std::string> FCopyTexts;
  char FDecimalPoint = ',';
};

// The window, while it exists.
TFormSending* FormSending();
