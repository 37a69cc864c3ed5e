// The frame's course: "Курс..." in the Service menu shows the course window, whose lessons the
// frame keys with their text kept out of every document window, and whose copies go into
// ordinary radiograms, and the trainee's progress window.
#include "Unit_FormMain.h"

#include "AnsiText.h"
#include "Application.h"
#include "IniFile.h"
#include "ModalUI.h"
#include "MorsePlayer.h"
#include "Unit_DialogMorse.h"
#include "Unit_FormChild.h"
#include "Unit_FormCourse.h"
#include "Unit_FormProgress.h"

#include <QLabel>
#include <QMenu>
#include <QTimer>

void TFormMain::CreateCourseCommand() {
  ServiceCourse = new TAction(this, QStringLiteral("ServiceCourse"));
  ServiceCourse->setText(QString::fromUtf8("&Курс..."));
  ServiceCourse->SetHint(QString::fromUtf8("Курс"));
  ServiceCourse->OnExecute = [this] { ServiceCourseExecute(); };
  ServiceCourse->OnUpdate = [](TAction* Action) { Action->setEnabled(FormCourse() != nullptr); };
  ActionList->Add(ServiceCourse);
  // Beside the other tool windows, before the settings.
  const QList<QAction*> actions = NService->actions();
  const qsizetype settings = actions.indexOf(ServiceSettings);
  NService->insertAction(settings > 0 ? actions[settings - 1] : nullptr, ServiceCourse);
}

void TFormMain::InitCourseLanguage(const std::string& FileName) {
  const TIniFile language(FileName);
  const QString text =
      AnsiToQString(language.ReadString("Service", "Course", QStringToAnsi(ServiceCourse->text())));
  ServiceCourse->setText(text);
  ServiceCourse->SetHint(QString(text).remove(QChar('&')).remove(QStringLiteral("...")));
}

void TFormMain::AttachFormCourse(TFormCourse* Window) {
  Window->FrameKey = [this](std::shared_ptr<const TRadiogramLines> Lines,
                            const TMorseOptions& Options, std::function<void()> OnFinished) {
    return KeyHiddenLines(std::move(Lines), Options, std::move(OnFinished));
  };
  Window->FrameStopKeying = [this] { MorsePlayer->Stop(); };
  Window->FrameOpenCopy = [this](const std::string& Caption, const std::string& Header) {
    return OpenCopyWindow(Caption, Header);
  };
  Window->FrameShowProgress = [Window](TCourseStore& Store, TRecordId Trainee,
                                       const std::string& Order, int PassMark) -> QWidget* {
    TProgressOptions options;
    options.OrderSigns = Order;
    options.PassMark = PassMark;
    options.LanguageFile = FormMain()->LanguageFileName;
    auto* progress = new TFormProgress(Store, Trainee, options, Window);
    progress->setAttribute(Qt::WA_DeleteOnClose);
    progress->show();
    return progress;
  };
  Window->FrameMorseOptions = [] {
    return DialogMorse() ? DialogMorse()->Options() : TMorseOptions();
  };
  // The transmission settings show their speeds in the unit the course chose.
  Window->FrameSpeedUnitChanged = [](TSpeedUnit Unit) {
    if (DialogMorse())
      DialogMorse()->SetSpeedUnit(Unit);
  };
  Window->FrameSpeedUnitChanged(Window->Settings().SpeedUnit);
}

void TFormMain::ServiceCourseExecute() {
  if (!FormCourse())
    return;
  FormCourse()->show();
  FormCourse()->raise();
  FormCourse()->activateWindow();
}

// The lines are keyed from the one after the header, held nowhere the trainee can see them.
bool TFormMain::KeyHiddenLines(std::shared_ptr<const TRadiogramLines> Lines,
                               const TMorseOptions& Options, std::function<void()> OnFinished) {
  MorsePlayer->Stop();
  const QAudioDevice device = TMorsePlayer::OutputDevice();
  TKeyRange range;
  range.FirstLine = 1;
  FBadSpeedNote.clear();
  FStatusNotice = StatusPanels[2]->text();
  if (device.isNull() || !MorsePlayer->Start(std::move(Lines), range, Options, device)) {
    ModalUI().ErrorBox(this, Application().Title, TransmissionText("NoAudio"));
    return false;
  }
  FKeyingDone = std::move(OnFinished);
  ShowKeyingProgress();
  return true;
}

// The next keying may start from it: the output that ended goes first.
void TFormMain::HiddenKeyingFinished() {
  if (!FKeyingDone)
    return;
  QTimer::singleShot(0, this, std::move(FKeyingDone));
  FKeyingDone = nullptr;
}
