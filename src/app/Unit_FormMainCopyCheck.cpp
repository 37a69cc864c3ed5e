// The frame's copy check: "Проверить приём..." in the Transmission menu compares the active
// radiogram, as received, with a sent one in the copy check window.
#include "Unit_FormMain.h"

#include "AnsiText.h"
#include "IniFile.h"
#include "LiveRegion.h"
#include "MorseText.h"
#include "Unit_DialogAutomation.h"
#include "Unit_FormChild.h"
#include "Unit_FormCopyCheck.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenu>

// Adds the copy check command to the Transmission menu and supplies the copy check window with
// what it needs from the frame. NTransmission and ActionList must exist before the command is
// created, and the command before its language text is read. The window receives functions that
// fetch the open children and the framing when called. GeneratorFraming also serves the keying of
// a radiogram, so both work from the same generator settings.
void TFormMain::CreateCopyCheckCommand() {
  TransmissionCheck = new TAction(this, QStringLiteral("TransmissionCheck"));
  TransmissionCheck->setText(QString::fromUtf8("П&роверить приём..."));
  TransmissionCheck->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F9));
  TransmissionCheck->OnExecute = [this] { TransmissionCheckExecute(); };
  TransmissionCheck->OnUpdate = [this](TAction* Action) { TransmissionCheckUpdate(Action); };
  ActionList->Add(TransmissionCheck);
  NTransmission->addSeparator();
  NTransmission->addAction(TransmissionCheck);
}

void TFormMain::InitCopyCheckLanguage(const std::string& FileName) {
  const TIniFile language(FileName);
  // The present caption is the fallback, so a language file without this key leaves it unchanged.
  const QString text = AnsiToQString(
      language.ReadString("Transmission", "Check", QStringToAnsi(TransmissionCheck->text())));
  TransmissionCheck->setText(text);
  TransmissionCheck->SetHint(text);
}

void TFormMain::AttachFormCopyCheck(TFormCopyCheck* Window) {
  Window->FrameChildren = [this] { return Children(); };
  Window->FrameServiceGenerator = ServiceGenerator;
  Window->FrameFraming = [this] { return GeneratorFraming(); };
  Window->FrameStatusNotice = [this](const std::string& Text) {
    StatusLive->SetText(AnsiToQString(Text));
  };
}

std::vector<std::string> TFormMain::GeneratorFraming() const {
  const TDialogAutomation* generator = DialogAutomation();
  // With no generator dialog, or its formatting box unchecked, the framing is empty.
  if (!generator || !generator->CheckBoxFormating->isChecked())
    return {};
  std::vector<std::string> formats;
  for (const TOemEdit* edit : generator->FormatEdits())
    formats.push_back(edit->OemText());
  return FramingOf(formats);
}

void TFormMain::TransmissionCheckExecute() {
  if (FormCopyCheck() && ActiveChild())
    FormCopyCheck()->StartCheck(ActiveChild());
}

void TFormMain::TransmissionCheckUpdate(TAction* Action) {
  // Both the window and an active radiogram are needed; TransmissionCheckExecute tests the same
  // pair again before it starts.
  Action->setEnabled(FormCopyCheck() != nullptr && ActiveChild() != nullptr);
}
