#pragma once
// The settings dialog: the radiogram font, the five display colours and the divide column. It is
// also the store of these options while the program runs; the document windows and the tool
// windows read them from here.
#include "Color.h"
#include "Font.h"

#include <QDialog>
#include <QWidget>

#include <array>
#include <string>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// A square filled with a colour, with a thin black border.
class TShape : public QWidget {
  Q_OBJECT
public:
  explicit TShape(QWidget* Parent);
  TColor BrushColor() const { return FBrushColor; }
  void SetBrushColor(TColor Color);

protected:
  void paintEvent(QPaintEvent* Event) override;

private:
  TColor FBrushColor = clWhite;
};

// The font selection dialog and the font it holds.
class TFontDialog {
public:
  TFont Font;
  // Lets the user edit Font; true when confirmed.
  bool Execute(QWidget* Parent);
};

// The colour selection dialog and the colour it holds.
class TColorDialog {
public:
  TColor Color = clBlack;
  bool Execute(QWidget* Parent);
};

class TDialogSettings : public QDialog {
  Q_OBJECT
public:
  // Creation runs FormCreate: placement, texts, then the options from the settings file.
  explicit TDialogSettings(QWidget* Parent = nullptr);
  // Runs FormDestroy: placement and options go to the settings file.
  ~TDialogSettings() override;

  // What the document windows and the tool windows read.
  const TFont& OptionsFont() const { return FontDialog.Font; }
  TColor ColorOfWorkSpace() const { return ShapeColorOfWorkSpace->BrushColor(); }
  TColor ColorOfSimpleText() const { return ShapeColorOfSimpleText->BrushColor(); }
  TColor ColorOfCaptionText() const { return ShapeColorOfCaptionText->BrushColor(); }
  TColor ColorOfCommandLine() const { return ShapeColorOfCommandLine->BrushColor(); }
  TColor ColorOfDevideLine() const { return ShapeColorOfDevideLine->BrushColor(); }
  // The column as typed (ANSI); converting it is the reader's business.
  std::string DevideLineLeftText() const;

  // Shows the dialog modally; returns when it is closed (the ServiceSettings command).
  void ShowModal();

  void InitLanguage(const std::string& Path);
  void OptionsLoad();
  void OptionsSave();
  void OptionsGetCurrent();
  void OptionsKickOff();
  void OptionsApply();
  void ChooseShapeColor(TShape* Shape);

  void BitBtnFontClick();
  void BitBtnColorOfWorkSpaceClick();
  void BitBtnColorOfSimpleTextClick();
  void BitBtnColorOfCaptionTextClick();
  void BitBtnColorOfCommandLineClick();
  void BitBtnColorOfDevideLineClick();
  void ButtonAplyClick();
  void ButtonOkClick();
  void ButtonCancelClick();
  void CloseWindowExecute();

  TFontDialog FontDialog;
  TColorDialog ColorDialog;
  QPushButton* BitBtnFont;
  QLabel* LabelFont;
  TShape* ShapeColorOfWorkSpace;
  TShape* ShapeColorOfSimpleText;
  TShape* ShapeColorOfCaptionText;
  TShape* ShapeColorOfCommandLine;
  TShape* ShapeColorOfDevideLine;
  QPushButton* BitBtnColorOfWorkSpace;
  QPushButton* BitBtnColorOfSimpleText;
  QPushButton* BitBtnColorOfCaptionText;
  QPushButton* BitBtnColorOfCommandLine;
  QPushButton* BitBtnColorOfDevideLine;
  QLabel* LabelColorOfWorkSpace;
  QLabel* LabelColorOfSimpleText;
  QLabel* LabelColorOfCaptionText;
  QLabel* LabelColorOfCommandLine;
  QLabel* LabelColorOfDevideLine;
  QLineEdit* EditDevideLineLeft;
  QLabel* LabelDevideLineLeft;
  QPushButton* ButtonAply;
  QPushButton* ButtonOk;
  QPushButton* ButtonCancel;
  QAction* CloseWindow;

  // The snapshot taken when the dialog is shown.
  TFont SavedFont;
  std::array<TColor, 5> SavedColors{};
  int SavedDevideLineLeft = 0;
  bool ClosedByOk = false;

  // Every way of closing ends here; the dialog's closing steps run once per closing.
  void done(int Result) override;

protected:
  void showEvent(QShowEvent* Event) override;

private:
  void FormCreate();
  void FormDestroy();
  void FormShow();
  void FormClose();
  void CreateComponents();
  void SetTabOrder();
  std::array<TShape*, 5> Shapes() const;
  // Runs a handler as a command: an error ends it and is shown in the error box.
  void RunCommand(void (TDialogSettings::*Handler)());

  bool FClosing = false;
};

// The settings dialog of the running program; none before the frame created it.
TDialogSettings* DialogSettings();
