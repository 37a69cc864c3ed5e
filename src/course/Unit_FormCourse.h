#pragma once
// The course window: the trainees and their place in the course, and a round of a lesson: the
// newest sign keyed alone with its name shown, the lesson (groups, words or callsigns) keyed with
// its text kept out of sight, the trainee's copy in a radiogram of its own, then the check, the
// sent text beside the copy, the result kept in the course's database and how far the next
// lesson is. A test round ("Зачёт") goes the same way without the newest sign, judged by its rule.
#include "CopyCheck.h"
#include "CopyReport.h"
#include "CourseSettings.h"
#include "CourseStore.h"
#include "MorseOptions.h"
#include "MorseText.h"
#include "SpeedSpinBox.h"
#include "TestMode.h"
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
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

// What the window reads, from its caller (ANSI paths): the settings file, the language file and
// the folder of the word lists.
struct TFormCourseFiles {
  std::string IniFileName;
  std::string LanguageFileName;
  std::string WordListFolder;
};

class TFormCourse : public QDialog {
  Q_OBJECT
public:
  // Creates the controls, reads the placement, the course's settings and the language texts;
  // the window starts hidden.
  explicit TFormCourse(const TFormCourseFiles& Files, QWidget* Parent = nullptr);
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
  // Told when the trainee chooses the unit of the speeds, which the transmission settings share.
  std::function<void(TSpeedUnit Unit)> FrameSpeedUnitChanged;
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
  const TCourseSettings& Settings() const { return FSettings; }

  void ButtonAddClick();
  void ButtonRenameClick();
  void ButtonStartClick();
  void ButtonTestClick();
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
  // Whether the round now is a test, and its judgement once checked.
  bool RoundIsTest() const { return FRoundIsTest; }
  const TTestResult& TestResult() const { return FTestResult; }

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
  QLabel* LabelKind = nullptr;
  QComboBox* ComboBoxKind = nullptr; // groups, words, callsigns
  QLabel* LabelCharSpeed = nullptr;
  TSpeedSpinBox* SpinCharSpeed = nullptr;
  QLabel* LabelOverallSpeed = nullptr;
  TSpeedSpinBox* SpinOverallSpeed = nullptr;
  QLabel* LabelSpeedUnit = nullptr;
  QComboBox* ComboBoxSpeedUnit = nullptr; // characters or words per minute
  QLabel* LabelPassMark = nullptr;
  QSpinBox* SpinPassMark = nullptr;
  QCheckBox* CheckBoxByErrors = nullptr;
  QGroupBox* GroupBoxTest = nullptr;
  QLabel* LabelTestMinutes = nullptr;
  QSpinBox* SpinTestMinutes = nullptr;
  QLabel* LabelTestCharSpeed = nullptr;
  TSpeedSpinBox* SpinTestCharSpeed = nullptr;
  QLabel* LabelTestOverallSpeed = nullptr;
  TSpeedSpinBox* SpinTestOverallSpeed = nullptr;
  QLabel* LabelTestRule = nullptr;
  QComboBox* ComboBoxTestRule = nullptr; // errors per text, solid copy
  QLabel* LabelTestMaxErrors = nullptr;
  QSpinBox* SpinTestMaxErrors = nullptr;
  QPushButton* ButtonTest = nullptr;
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
  // Keys the round's text, with the radiogram its copy goes into.
  void StartLesson();
  // A lesson's round or a test's: the order checked and the trainee's place kept.
  bool BeginRound();
  void PrepareRound(const std::vector<std::string>& Lines, const TMorseTiming& Timing, bool Test);
  void ShowTestSettings();
  void KeepTestSettings();
  void SpeedUnitChanged();
  void ShowLessonResult(const std::string& Lesson);
  void ShowTestResult(const std::string& Lesson);
  void AttachCopy(TFormChild* Copy);
  void StoreResult(const TAttempt& Attempt);
  TSignSamples Samples();
  std::vector<TLessonAttempt> LastAttempts();
  void ShowHowFar();
  void EnableButtons();
  TAttempt AttemptOfRound() const;
  std::string Text(const std::string& Key, std::initializer_list<std::string> Values = {}) const;

  TFormCourseFiles FFiles;
  std::unique_ptr<TCourseStore> FStore;
  TStoreTexts FStoreTexts;
  TTrainee FTrainee;
  TTrainee FKept; // the trainee's place in the course as the database holds it
  std::vector<TTrainee> FTrainees;
  TCourseSettings FSettings;
  TCourseTexts FTexts;
  // The check's report reads as the copy check window's does (OEM).
  TCopyReportTexts FReportTexts;
  char FDecimalPoint = ',';
  std::map<std::string, std::string> FWindowTexts; // ANSI
  bool FFilling = false;
  bool FStoreOpened = false;

  TPhase FPhase = TPhase::Idle;
  bool FRoundIsTest = false;
  TCourseSettings FRoundSettings; // the test's, as they were when it began
  TTestResult FTestResult;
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
