#pragma once
// The course window: the trainees and their place in the course, and a round of a lesson: the
// newest sign keyed alone with its name shown, the lesson keyed with its text kept out of sight,
// the trainee's copy in a radiogram of its own, then the check, the sent text beside the copy,
// the result kept in the course's database and how far the next lesson is.
#include "CopyCheck.h"
#include "CourseSettings.h"
#include "CourseStore.h"
#include "MorseOptions.h"
#include "MorseText.h"
#include "Unit_FormChild.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

class TFormCourse : public QDialog {
  Q_OBJECT
public:
  // Creates the controls, reads the placement, the course's settings and the language texts;
  // the window starts hidden.
  explicit TFormCourse(QWidget* Parent = nullptr);
  ~TFormCourse() override;

  // The frame's part, given by the frame once it created the window. FrameKey starts keying the
  // lines (false when it cannot, having said why) and calls OnFinished when the keying ends;
  // FrameOpenCopy opens an empty radiogram for the copy (caption ANSI, header line OEM).
  std::function<bool(std::shared_ptr<const TRadiogramLines> Lines, const TMorseOptions& Options,
                     std::function<void()> OnFinished)>
      FrameKey;
  std::function<void()> FrameStopKeying;
  std::function<TFormChild*(const std::string& Caption, const std::string& Header)> FrameOpenCopy;
  std::function<TMorseOptions()> FrameMorseOptions;
  // Opens the trainee's progress window over the store, which the course window keeps open
  // while that window lives; order signs OEM.
  std::function<QWidget*(TCourseStore& Store, TRecordId Trainee, const std::string& Order,
                         int PassMark)>
      FrameShowProgress;

  // Opens the database (ANSI path); when it cannot be opened the window says why and works on
  // with the login name alone, its rounds not kept.
  void OpenStore(const std::string& FileName);
  // The database the window opens when it is first shown: a program that is never asked for
  // its course neither makes the file nor tells of a folder it cannot write.
  std::string StoreFileName;
  TCourseStore* Store() const { return FStore.get(); }
  const TTrainee& Trainee() const { return FTrainee; }

  void ButtonAddClick();
  void ButtonRenameClick();
  void ButtonStartClick();
  void ButtonCheckClick();
  void ButtonNextClick();
  void ButtonProgressClick();
  // Writes the placement and the course's settings; run once at exit.
  void FormDestroy();
  void InitLanguage(const std::string& FileName);

  // The round now: keying the newest sign, keying the lesson, copying, checked.
  enum class TPhase { Idle, Introduction, Lesson, Copying, Checked };
  TPhase Phase() const { return FPhase; }
  TFormChild* Copy() const { return FCopy; }
  const std::vector<std::string>& SentLines() const { return FSentLines; }
  const TCopyCheckResult& Result() const { return FResult; }

  QLabel* LabelTrainee = nullptr;
  QComboBox* ComboBoxTrainee = nullptr;
  QLabel* LabelName = nullptr;
  QLineEdit* EditName = nullptr;
  QPushButton* ButtonAdd = nullptr;
  QPushButton* ButtonRename = nullptr;
  QLabel* LabelOrder = nullptr;
  QComboBox* ComboBoxOrder = nullptr;
  QLabel* LabelOwnOrder = nullptr;
  QLineEdit* EditOwnOrder = nullptr;
  QLabel* LabelLesson = nullptr;
  QSpinBox* SpinLesson = nullptr;
  QLabel* LabelLessonSigns = nullptr;
  QLabel* LabelCharSpeed = nullptr;
  QSpinBox* SpinCharSpeed = nullptr;
  QLabel* LabelOverallSpeed = nullptr;
  QSpinBox* SpinOverallSpeed = nullptr;
  QLabel* LabelPassMark = nullptr;
  QSpinBox* SpinPassMark = nullptr;
  QCheckBox* CheckBoxByErrors = nullptr;
  QPushButton* ButtonStart = nullptr;
  QPushButton* ButtonCheck = nullptr;
  QPushButton* ButtonNext = nullptr;
  // Opens the trainee's progress window.
  QPushButton* ButtonProgress = nullptr;
  QLabel* LabelState = nullptr;  // the newest sign's name, the keying, the result
  QLabel* LabelHowFar = nullptr; // how far the next lesson is
  QLabel* LabelSent = nullptr;
  QPlainTextEdit* MemoSent = nullptr; // the sent text, shown after the check only
  QPlainTextEdit* MemoReport = nullptr;
  QPushButton* ButtonClose = nullptr;

protected:
  void showEvent(QShowEvent* Event) override;

private:
  void CreateComponents();
  void FillTrainees(TRecordId Select);
  void ShowTrainee();
  void KeepTrainee();
  // The order the controls choose, checked; refused with a message.
  bool ChosenOrder(std::string& Order);
  void OrderChanged();
  void StartLesson();
  void AttachCopy(TFormChild* Copy);
  void StoreResult(const TAttempt& Attempt);
  TSignSamples Samples();
  std::vector<TLessonAttempt> LastAttempts();
  void ShowHowFar();
  void EnableButtons();
  TAttempt AttemptOfRound() const;
  std::string Text(const std::string& Key, std::initializer_list<std::string> Values = {}) const;

  std::unique_ptr<TCourseStore> FStore;
  TStoreTexts FStoreTexts;
  TTrainee FTrainee;
  TTrainee FKept; // the trainee's place in the course as the database holds it
  std::vector<TTrainee> FTrainees;
  TCourseSettings FSettings;
  TCourseTexts FTexts;
  std::map<std::string, std::string> FWindowTexts; // ANSI
  bool FFilling = false;
  bool FStoreOpened = false;

  TPhase FPhase = TPhase::Idle;
  std::string FRoundOrder;
  int FRoundLesson = 1;
  TMorseOptions FRoundOptions;
  std::int64_t FStartedAt = 0;
  QElapsedTimer FDuration;
  std::vector<std::string> FSentLines;
  QPointer<TFormChild> FCopy;
  QPointer<QWidget> FProgress;
  TCopyCheckResult FResult;
  // Rounds of a session whose database could not be opened or written.
  std::vector<TAttempt> FUnkept;
};

// The window, while it exists.
TFormCourse* FormCourse();
