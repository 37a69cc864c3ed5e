/*
 * Carries the transmission options between the settings file, FOptions and the controls. FOptions
 * is the copy that counts: loading and SetOptions check values into it and show them, and the
 * controls go back into it only on OK. Saving writes FOptions, so edits that were not confirmed
 * never reach the file. The controls have to be built first, since texts, units and options are
 * all set on them.
 */
#include "Unit_DialogMorse.h"

#include "AccessibleNames.h"
#include "AnsiText.h"
#include "Application.h"
#include "FormMainShared.h"
#include "IniFile.h"
#include "ModalUI.h"
#include "Placement.h"
#include "SpeedSpinBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

#include <climits>
#include <initializer_list>

namespace {

// Set by the constructor's last line and cleared by the destructor; it does not own the window.
TDialogMorse* GDialogMorse = nullptr;

// The parent deletes the field. setValue is clamped to this range, so the range must take in every
// value the options may hold, or showing and confirming them would change them.
QSpinBox* NewSpinEdit(QWidget* Parent, const char* Name, int Min, int Max) {
  auto* edit = new QSpinBox(Parent);
  edit->setObjectName(Name);
  edit->setRange(Min, Max);
  return edit;
}

// Min and Max are in characters per minute whatever unit the field shows.
TSpeedSpinBox* NewSpeedEdit(QWidget* Parent, const char* Name, int Min, int Max) {
  auto* edit = new TSpeedSpinBox(Parent);
  edit->setObjectName(Name);
  edit->setRange(Min, Max);
  return edit;
}

// Alt with the letter after & in the label's text moves the focus to Buddy, so the field has to
// exist before its label.
QLabel* NewLabel(QWidget* Parent, const char* Name, QWidget* Buddy) {
  auto* label = new QLabel(Parent);
  label->setObjectName(Name);
  label->setBuddy(Buddy);
  return label;
}

// An empty grid already counts one row, so the first pair lands in row 1 and row 0 stays empty. A
// null Second leaves the second column free, as for a check box.
void AddRow(QGridLayout* Grid, QWidget* First, QWidget* Second) {
  const int row = Grid->rowCount();
  Grid->addWidget(First, row, 0);
  if (Second)
    Grid->addWidget(Second, row, 1);
}

} // namespace

// Null until the constructor is done, and again once the window is destroyed.
TDialogMorse* DialogMorse() {
  return GDialogMorse;
}

// FormMain() must exist by now: the names of the settings and language files come from it.
TDialogMorse::TDialogMorse(QWidget* Parent) : QDialog(Parent) {
  setObjectName("DialogMorse");
  CreateComponents();
  // The centring below uses rect(), so the window takes its size first.
  adjustSize();
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  PlacementRead(FormMain()->IniFileName, this, Section);
  InitLanguage(FormMain()->LanguageFileName);
  OptionsLoad();
  GDialogMorse = this;
}

// The pointer is cleared only if it still names this window, so that one created later stays
// reachable.
TDialogMorse::~TDialogMorse() {
  if (GDialogMorse == this)
    GDialogMorse = nullptr;
  // An exception that left a destructor would end the program, so a failed write must not get past
  // this call.
  Application().Run(
      [this] {
        PlacementWrite(FormMain()->IniFileName, this, Section);
        OptionsSave();
      },
      nullptr);
}

// Runs once, before anything else touches the controls. Qt's parents own all that is made here, so
// the pointers are never deleted by hand.
void TDialogMorse::CreateComponents() {
  auto* layout = new QVBoxLayout(this);

  GroupBoxSpeed = new QGroupBox(this);
  GroupBoxSpeed->setObjectName("GroupBoxSpeed");
  auto* speed = new QGridLayout(GroupBoxSpeed);
  // In words of five characters this range reads as 2 to 120 words per minute.
  SpinEditCharSpeed = NewSpeedEdit(GroupBoxSpeed, "SpinEditCharSpeed", 10, 600);
  LabelCharSpeed = NewLabel(GroupBoxSpeed, "LabelCharSpeed", SpinEditCharSpeed);
  AddRow(speed, LabelCharSpeed, SpinEditCharSpeed);
  CheckBoxFarnsworth = new QCheckBox(GroupBoxSpeed);
  CheckBoxFarnsworth->setObjectName("CheckBoxFarnsworth");
  AddRow(speed, CheckBoxFarnsworth, nullptr);
  SpinEditOverallSpeed = NewSpeedEdit(GroupBoxSpeed, "SpinEditOverallSpeed", 10, 600);
  LabelOverallSpeed = NewLabel(GroupBoxSpeed, "LabelOverallSpeed", SpinEditOverallSpeed);
  AddRow(speed, LabelOverallSpeed, SpinEditOverallSpeed);
  layout->addWidget(GroupBoxSpeed);

  GroupBoxSound = new QGroupBox(this);
  GroupBoxSound->setObjectName("GroupBoxSound");
  auto* sound = new QGridLayout(GroupBoxSound);
  SpinEditTone = NewSpinEdit(GroupBoxSound, "SpinEditTone", 200, 3000);
  SpinEditTone->setSingleStep(10);
  LabelTone = NewLabel(GroupBoxSound, "LabelTone", SpinEditTone);
  AddRow(sound, LabelTone, SpinEditTone);
  SpinEditVolume = NewSpinEdit(GroupBoxSound, "SpinEditVolume", 0, 100);
  LabelVolume = NewLabel(GroupBoxSound, "LabelVolume", SpinEditVolume);
  AddRow(sound, LabelVolume, SpinEditVolume);
  ComboBoxSampleRate = new QComboBox(GroupBoxSound);
  ComboBoxSampleRate->setObjectName("ComboBoxSampleRate");
  // The rate is kept as the item's data too, so that ShowOptions can find it and ControlOptions
  // read it without parsing the text.
  for (int rate : MorseSampleRates)
    ComboBoxSampleRate->addItem(QString::number(rate), rate);
  LabelSampleRate = NewLabel(GroupBoxSound, "LabelSampleRate", ComboBoxSampleRate);
  AddRow(sound, LabelSampleRate, ComboBoxSampleRate);
  SpinEditLeadIn = NewSpinEdit(GroupBoxSound, "SpinEditLeadIn", MinMorseLeadIn, MaxMorseLeadIn);
  SpinEditLeadIn->setSingleStep(50);
  LabelLeadIn = NewLabel(GroupBoxSound, "LabelLeadIn", SpinEditLeadIn);
  AddRow(sound, LabelLeadIn, SpinEditLeadIn);
  layout->addWidget(GroupBoxSound);

  GroupBoxBand = new QGroupBox(this);
  GroupBoxBand->setObjectName("GroupBoxBand");
  auto* band = new QGridLayout(GroupBoxBand);
  CheckBoxNoise = new QCheckBox(GroupBoxBand);
  CheckBoxNoise->setObjectName("CheckBoxNoise");
  AddRow(band, CheckBoxNoise, nullptr);
  // Below zero the noise is stronger than the signal: at -20 dB it has a hundred times the power.
  SpinEditNoiseSnr = NewSpinEdit(GroupBoxBand, "SpinEditNoiseSnr", -20, 60);
  LabelNoiseSnr = NewLabel(GroupBoxBand, "LabelNoiseSnr", SpinEditNoiseSnr);
  AddRow(band, LabelNoiseSnr, SpinEditNoiseSnr);
  CheckBoxQsb = new QCheckBox(GroupBoxBand);
  CheckBoxQsb->setObjectName("CheckBoxQsb");
  AddRow(band, CheckBoxQsb, nullptr);
  SpinEditQsbDepth = NewSpinEdit(GroupBoxBand, "SpinEditQsbDepth", 0, 100);
  LabelQsbDepth = NewLabel(GroupBoxBand, "LabelQsbDepth", SpinEditQsbDepth);
  AddRow(band, LabelQsbDepth, SpinEditQsbDepth);
  SpinEditQsbPeriod = NewSpinEdit(GroupBoxBand, "SpinEditQsbPeriod", 1, 600);
  LabelQsbPeriod = NewLabel(GroupBoxBand, "LabelQsbPeriod", SpinEditQsbPeriod);
  AddRow(band, LabelQsbPeriod, SpinEditQsbPeriod);
  CheckBoxQrm = new QCheckBox(GroupBoxBand);
  CheckBoxQrm->setObjectName("CheckBoxQrm");
  AddRow(band, CheckBoxQrm, nullptr);
  SpinEditQrmSpeed = NewSpeedEdit(GroupBoxBand, "SpinEditQrmSpeed", 10, 600);
  LabelQrmSpeed = NewLabel(GroupBoxBand, "LabelQrmSpeed", SpinEditQrmSpeed);
  AddRow(band, LabelQrmSpeed, SpinEditQrmSpeed);
  SpinEditQrmOffset = NewSpinEdit(GroupBoxBand, "SpinEditQrmOffset", -1500, 1500);
  SpinEditQrmOffset->setSingleStep(10);
  LabelQrmOffset = NewLabel(GroupBoxBand, "LabelQrmOffset", SpinEditQrmOffset);
  AddRow(band, LabelQrmOffset, SpinEditQrmOffset);
  SpinEditQrmLevel = NewSpinEdit(GroupBoxBand, "SpinEditQrmLevel", -60, 20);
  LabelQrmLevel = NewLabel(GroupBoxBand, "LabelQrmLevel", SpinEditQrmLevel);
  AddRow(band, LabelQrmLevel, SpinEditQrmLevel);
  // The whole range of int, so that no seed is clamped when shown.
  SpinEditSeed = NewSpinEdit(GroupBoxBand, "SpinEditSeed", INT_MIN, INT_MAX);
  LabelSeed = NewLabel(GroupBoxBand, "LabelSeed", SpinEditSeed);
  AddRow(band, LabelSeed, SpinEditSeed);
  layout->addWidget(GroupBoxBand);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  ButtonOk = new QPushButton(this);
  ButtonOk->setObjectName("ButtonOk");
  ButtonOk->setDefault(true);
  ButtonCancel = new QPushButton(this);
  ButtonCancel->setObjectName("ButtonCancel");
  buttons->addWidget(ButtonOk);
  buttons->addWidget(ButtonCancel);
  layout->addLayout(buttons);

  // toggled comes from setChecked as well as from a click, so this also runs in the middle of
  // ShowOptions; it only reads the boxes, so that does no harm.
  for (QCheckBox* box : {CheckBoxFarnsworth, CheckBoxNoise, CheckBoxQsb, CheckBoxQrm})
    connect(box, &QCheckBox::toggled, this, [this] { EnableControls(); });
  connect(ButtonOk, &QPushButton::clicked, this, [this] { ButtonOkClick(); });
  connect(ButtonCancel, &QPushButton::clicked, this, [this] { ButtonCancelClick(); });
}

// May be called again for another language: it replaces the texts and leaves the options alone.
void TDialogMorse::InitLanguage(const std::string& Path) {
  const TIniFile language(Path);
  // A key the language file lacks gives the default, which is converted first so that both take
  // the same way back to a QString.
  const auto text = [&](const char* Key, const char* Utf8Default) {
    return AnsiToQString(language.ReadString(Section, Key, AnsiText(Utf8Default)));
  };
  setWindowTitle(text("Caption", "Параметры передачи"));
  GroupBoxSpeed->setTitle(text("GroupBoxSpeed", "Скорость"));
  LabelCharSpeed->setText(text("CharSpeed", "&Скорость знаков"));
  CheckBoxFarnsworth->setText(text("Farnsworth", "&Удлинять интервалы до общей скорости"));
  LabelOverallSpeed->setText(text("OverallSpeed", "&Общая скорость"));
  GroupBoxSound->setTitle(text("GroupBoxSound", "Звук"));
  LabelTone->setText(text("Tone", "То&н, Гц"));
  LabelVolume->setText(text("Volume", "Гро&мкость, %"));
  LabelSampleRate->setText(text("SampleRate", "&Частота дискретизации, Гц"));
  LabelLeadIn->setText(text("LeadIn", "&Пауза перед передачей, мс"));
  GroupBoxBand->setTitle(text("GroupBoxBand", "Условия приёма"));
  CheckBoxNoise->setText(text("Noise", "&Шум"));
  LabelNoiseSnr->setText(text("NoiseSnr", "Сигна&л/шум в полосе 500 Гц, дБ"));
  CheckBoxQsb->setText(text("Qsb", "&Замирания (QSB)"));
  LabelQsbDepth->setText(text("QsbDepth", "Глу&бина замираний, %"));
  LabelQsbPeriod->setText(text("QsbPeriod", "П&ериод замираний, с"));
  CheckBoxQrm->setText(text("Qrm", "Помеха от д&ругой станции (QRM)"));
  LabelQrmSpeed->setText(text("QrmSpeed", "Скорость помех&и"));
  LabelQrmOffset->setText(text("QrmOffset", "Сд&виг тона помехи, Гц"));
  LabelQrmLevel->setText(text("QrmLevel", "Уровень помехи, &дБ"));
  LabelSeed->setText(text("Seed", "Зерно случ&айных помех"));
  // The space belongs to the suffix, and the speed field strips both together when it reads the
  // number. Index 0 is characters, 1 is words, as SetSpeedUnit picks them.
  FUnitNames[0] = QChar(' ') + text("UnitCpm", "зн/мин");
  FUnitNames[1] = QChar(' ') + text("UnitWpm", "сл/мин");
  // The unit is the same, but the fields hold the old name until it is set again.
  SetSpeedUnit(FSpeedUnit);
  ButtonOk->setText(AnsiToQString(FormMain()->OtherText("ButtonOk")));
  ButtonCancel->setText(AnsiToQString(FormMain()->OtherText("ButtonCancel")));
  NameFromBuddies(this);
}

// Only the display changes: a field at 100 characters shows 20 words and its value() is still 100.
// The unit is remembered for the next InitLanguage.
void TDialogMorse::SetSpeedUnit(TSpeedUnit Unit) {
  FSpeedUnit = Unit;
  for (TSpeedSpinBox* speed : {SpinEditCharSpeed, SpinEditOverallSpeed, SpinEditQrmSpeed})
    speed->SetUnit(Unit, FUnitNames[Unit == TSpeedUnit::Wpm ? 1 : 0]);
}

// Reading starts from a fresh TMorseOptions, so nothing of the current FOptions carries over.
void TDialogMorse::OptionsLoad() {
  TMorseOptions options;
  MorseOptionsRead(TIniFile(FormMain()->IniFileName), Section, options);
  SetOptions(options);
}

// A window destroyed while being edited saves the options last accepted, not what its controls
// show.
void TDialogMorse::OptionsSave() {
  TIniFile ini(FormMain()->IniFileName);
  MorseOptionsWrite(ini, Section, FOptions);
}

// Also overwrites whatever is being edited in the controls at the time.
void TDialogMorse::SetOptions(const TMorseOptions& Options) {
  FOptions = ValidMorseOptions(Options);
  ShowOptions();
}

void TDialogMorse::ShowOptions() {
  SpinEditCharSpeed->setValue(FOptions.CharSpeed);
  CheckBoxFarnsworth->setChecked(FOptions.Farnsworth);
  SpinEditOverallSpeed->setValue(FOptions.OverallSpeed);
  SpinEditTone->setValue(FOptions.Tone);
  SpinEditVolume->setValue(FOptions.Volume);
  // findData gives -1 for a rate not in the list, which would leave nothing chosen, so FOptions
  // must hold one of MorseSampleRates.
  ComboBoxSampleRate->setCurrentIndex(ComboBoxSampleRate->findData(FOptions.SampleRate));
  SpinEditLeadIn->setValue(FOptions.LeadIn);
  CheckBoxNoise->setChecked(FOptions.Noise);
  SpinEditNoiseSnr->setValue(FOptions.NoiseSnr);
  CheckBoxQsb->setChecked(FOptions.Qsb);
  SpinEditQsbDepth->setValue(FOptions.QsbDepth);
  SpinEditQsbPeriod->setValue(FOptions.QsbPeriod);
  CheckBoxQrm->setChecked(FOptions.Qrm);
  SpinEditQrmSpeed->setValue(FOptions.QrmSpeed);
  SpinEditQrmOffset->setValue(FOptions.QrmOffset);
  SpinEditQrmLevel->setValue(FOptions.QrmLevel);
  SpinEditSeed->setValue(FOptions.Seed);
  // Needed although the boxes are connected: setChecked sends no signal when the state stays the
  // same.
  EnableControls();
}

// The result is not checked here; ButtonOkClick does that. Disabled fields are read too, so a
// fading depth survives while its box is off.
TMorseOptions TDialogMorse::ControlOptions() const {
  // What the window does not show (the menu's hidden text) stays as it is.
  TMorseOptions options = FOptions;
  options.CharSpeed = SpinEditCharSpeed->value();
  options.Farnsworth = CheckBoxFarnsworth->isChecked();
  options.OverallSpeed = SpinEditOverallSpeed->value();
  options.Tone = SpinEditTone->value();
  options.Volume = SpinEditVolume->value();
  options.SampleRate = ComboBoxSampleRate->currentData().toInt();
  options.LeadIn = SpinEditLeadIn->value();
  options.Noise = CheckBoxNoise->isChecked();
  options.NoiseSnr = SpinEditNoiseSnr->value();
  options.Qsb = CheckBoxQsb->isChecked();
  options.QsbDepth = SpinEditQsbDepth->value();
  options.QsbPeriod = SpinEditQsbPeriod->value();
  options.Qrm = CheckBoxQrm->isChecked();
  options.QrmSpeed = SpinEditQrmSpeed->value();
  options.QrmOffset = SpinEditQrmOffset->value();
  options.QrmLevel = SpinEditQrmLevel->value();
  options.Seed = SpinEditSeed->value();
  return options;
}

// A label goes grey with its field. The seed hangs on no box and stays enabled.
void TDialogMorse::EnableControls() {
  const auto enable = [](bool On, std::initializer_list<QWidget*> Widgets) {
    for (QWidget* widget : Widgets)
      widget->setEnabled(On);
  };
  enable(CheckBoxFarnsworth->isChecked(), {LabelOverallSpeed, SpinEditOverallSpeed});
  enable(CheckBoxNoise->isChecked(), {LabelNoiseSnr, SpinEditNoiseSnr});
  enable(CheckBoxQsb->isChecked(),
         {LabelQsbDepth, SpinEditQsbDepth, LabelQsbPeriod, SpinEditQsbPeriod});
  enable(CheckBoxQrm->isChecked(), {LabelQrmSpeed, SpinEditQrmSpeed, LabelQrmOffset,
                                    SpinEditQrmOffset, LabelQrmLevel, SpinEditQrmLevel});
}

// Escape or the close button rejects the dialog without ButtonCancelClick, so edits may be left in
// the controls; showing the options first drops them.
void TDialogMorse::ShowModal() {
  ShowOptions();
  ModalUI().ShowModal(this);
}

// The checked values may differ from what the controls show until the next ShowOptions. The file
// is not written here.
void TDialogMorse::ButtonOkClick() {
  FOptions = ValidMorseOptions(ControlOptions());
  accept();
}

// FOptions was not touched during editing, so only the controls need putting back.
void TDialogMorse::ButtonCancelClick() {
  ShowOptions();
  reject();
}
