// The frame's sending practice: "Передача на ключе..." in the Service menu shows the sending
// window, whose decoded text goes into an ordinary radiogram of the frame's making.
#include "Unit_FormMain.h"

#include "AnsiText.h"
#include "IniFile.h"
#include "MorsePlayer.h"
#include "StoreProblem.h"
#include "Unit_DialogMorse.h"
#include "Unit_FormChild.h"
#include "Unit_FormCourse.h"
#include "Unit_FormSending.h"

#include <QMenu>

#include <algorithm>

void TFormMain::CreateSendingCommand() {
  ServiceSending = new TAction(this, QStringLiteral("ServiceSending"));
  ServiceSending->setText(QString::fromUtf8("&Передача на ключе..."));
  ServiceSending->SetHint(QString::fromUtf8("Передача на ключе"));
  ServiceSending->OnExecute = [this] { ServiceSendingExecute(); };
  ServiceSending->OnUpdate = [](TAction* Action) { Action->setEnabled(FormSending() != nullptr); };
  ActionList->Add(ServiceSending);
  // After the course, before the settings.
  const QList<QAction*> actions = NService->actions();
  const qsizetype settings = actions.indexOf(ServiceSettings);
  NService->insertAction(settings > 0 ? actions[settings - 1] : nullptr, ServiceSending);
}

void TFormMain::InitSendingLanguage(const std::string& FileName) {
  const TIniFile language(FileName);
  const QString text = AnsiToQString(
      language.ReadString("Service", "Sending", QStringToAnsi(ServiceSending->text())));
  ServiceSending->setText(text);
  ServiceSending->SetHint(QString(text).remove(QChar('&')).remove(QStringLiteral("...")));
  if (FormSending())
    FormSending()->InitLanguage(FileName);
}

void TFormMain::AttachFormSending(TFormSending* Window) {
  Window->FrameChildren = [this] {
    // The active radiogram first: it is the one the trainee means to send.
    std::vector<TFormChild*> children = Children();
    const auto active = std::find(children.begin(), children.end(), ActiveChild());
    if (active != children.end())
      std::rotate(children.begin(), active, active + 1);
    return children;
  };
  Window->FrameOpenCopy = [this](const std::string& Caption, const std::string& Header) {
    return OpenCopyWindow(Caption, Header);
  };
  Window->FrameMorseOptions = [] {
    return DialogMorse() ? DialogMorse()->Options() : TMorseOptions();
  };
  Window->FrameOutputDevice = [] { return TMorsePlayer::OutputDevice(); };
  // The attempt goes into the history of the trainee the course window has signed in.
  Window->FrameKeepAttempt = [this](TSendingAttempt& Attempt) -> std::string {
    TFormCourse* course = FormCourse();
    if (!course || !course->Store() || course->Trainee().Id == 0)
      return {};
    Attempt.TraineeId = course->Trainee().Id;
    try {
      course->Store()->AddSendingAttempt(Attempt);
    } catch (const EStoreError& Error) {
      TStoreTexts texts;
      texts.Read(LanguageFileName);
      return texts.Message(Error.Problem());
    }
    return {};
  };
}

void TFormMain::ServiceSendingExecute() {
  if (FormSending())
    FormSending()->ShowWindow();
}
