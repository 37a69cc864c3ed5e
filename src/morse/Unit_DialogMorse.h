#pragma once
// The transmission settings window "Параметры передачи": speeds, tone, volume, output rate, the
// pause before keying and band conditions. It is the store of these options while the program runs;
// its placement and options live in section Morse of the settings file.
#include "MorseOptions.h"
#include "MorseSpeedUnit.h"
#include "SpeedSpinBox.h"

#include <QDialog>

#include <string>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;

class TDialogMorse : public QDialog {
  Q_OBJECT
public:
  // Creation reads the placement, the texts and the options; destruction writes them back.
  explicit TDialogMorse(QWidget* Parent = nullptr);
  ~TDialogMorse() override;

  const TMorseOptions& Options() const { return FOptions; }
  void SetOptions(const TMorseOptions& Options);

  // Shows the window modally; OK keeps what was set, Cancel or closing restores the options.
  void ShowModal();
  void InitLanguage(const std::string& Path);
  // The unit the speeds are shown and typed in; the options keep characters per minute.
  void SetSpeedUnit(TSpeedUnit Unit);
  void OptionsLoad();
  void OptionsSave();
  void ButtonOkClick();
  void ButtonCancelClick();

  QGroupBox* GroupBoxSpeed;
  QLabel* LabelCharSpeed;
  TSpeedSpinBox* SpinEditCharSpeed;
  QCheckBox* CheckBoxFarnsworth;
  QLabel* LabelOverallSpeed;
  TSpeedSpinBox* SpinEditOverallSpeed;
  QGroupBox* GroupBoxSound;
  QLabel* LabelTone;
  QSpinBox* SpinEditTone;
  QLabel* LabelVolume;
  QSpinBox* SpinEditVolume;
  QLabel* LabelSampleRate;
  QComboBox* ComboBoxSampleRate;
  QLabel* LabelLeadIn;
  QSpinBox* SpinEditLeadIn;
  QGroupBox* GroupBoxBand;
  QCheckBox* CheckBoxNoise;
  QLabel* LabelNoiseSnr;
  QSpinBox* SpinEditNoiseSnr;
  QCheckBox* CheckBoxQsb;
  QLabel* LabelQsbDepth;
  QSpinBox* SpinEditQsbDepth;
  QLabel* LabelQsbPeriod;
  QSpinBox* SpinEditQsbPeriod;
  QCheckBox* CheckBoxQrm;
  QLabel* LabelQrmSpeed;
  TSpeedSpinBox* SpinEditQrmSpeed;
  QLabel* LabelQrmOffset;
  QSpinBox* SpinEditQrmOffset;
  QLabel* LabelQrmLevel;
  QSpinBox* SpinEditQrmLevel;
  QLabel* LabelSeed;
  QSpinBox* SpinEditSeed;
  QPushButton* ButtonOk;
  QPushButton* ButtonCancel;

  static constexpr const char* Section = "Morse";

private:
  void CreateComponents();
  // The controls show the options, and the options take what the controls show.
  void ShowOptions();
  TMorseOptions ControlOptions() const;
  void EnableControls();

  TMorseOptions FOptions;
  TSpeedUnit FSpeedUnit = TSpeedUnit::Cpm;
  QString FUnitNames[2]; // characters and words per minute, after a speed
};

// The transmission settings window of the running program; none before it is created.
TDialogMorse* DialogMorse();
