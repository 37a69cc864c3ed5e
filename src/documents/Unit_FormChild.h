#pragma once
// The document window: one radiogram in a colour memo inside the frame, with its file, its
// modified mark, loading, saving and the prompt before a changed radiogram is closed.
#include "ColorMem.h"
#include "Colors.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <map>
#include <string>
#include <utility>

class TFormChild : public QMdiSubWindow, public TObject {
  Q_OBJECT
public:
  // Creates the window with its memo inside the frame's document area and runs FormCreate, which
  // shows it maximised; the window deletes itself on close.
  explicit TFormChild(QMdiArea* Frame);

  void FormCreate();
  void UpdateOptions();
  void NewRadiogram();
  bool OpenRadiogram();
  bool SaveRadiogram();
  bool SaveRadiogramAs();
  bool QuerySaveRadiogram(bool ActivateFirst);
  void FormActivate();
  // The window is asked to close: true when it may (the close prompt agreed).
  bool FormClose();
  void MemoChange(TObject* Sender);
  void MemoGetSymbolColor(TObject* Sender, unsigned char Ch, int Row, int Col, bool Selected,
                          TColor& TextColor, TColor& BkColor);
  void MemoEndPaint(TObject* Sender);

  // Loading and saving rules: bytes unchanged; CR LF, CR or LF read, a NUL ends the text;
  // CR LF written after every line. Errors: "Cannot open file %s", "Cannot create file %s".
  void LoadFromFile(const std::string& Path);
  void SaveToFile(const std::string& Path) const;

  // The character being keyed (line from 0, character from 1) shows its colours exchanged, as a
  // selected one does; a line of -1 marks none.
  void SetKeyedSymbol(int Line, int Pos);
  // While hidden, every line after the header is drawn in the workspace's colour, selected or
  // keyed characters too, so that a trainee keyed the text cannot read it.
  void SetTextHidden(bool Hidden);
  bool TextHidden() const { return FTextHidden; }

  std::string Caption() const;
  void SetCaption(const std::string& Value);

  TColorMemo* Memo = nullptr;
  std::string FileName;
  bool Modified = false;
  TColor ColorOfWorkSpace = clWhite;
  TColor ColorOfSimpleText = clBlack;
  TColor ColorOfLatinText = clBlack;
  TColor ColorOfCaptionText = clRed;
  TColor ColorOfCommandLine = clBlue;
  TColor ColorOfCommandWord = clBlue;
  TColor ColorOfDevideLine = clGreen;
  int DevideLineLeft = 0;

  // Characters shown on a background of their own (a copy check's marks), by text line (from 0)
  // and position (from 1); a selected one keeps it too. They go with the next change of the text.
  // A reader is told what each mark means by its attributes ("name:value;" pairs).
  void SetSymbolMarks(std::map<std::pair<int, int>, TColor> Marks,
                      std::map<std::pair<int, int>, QString> Attributes = {});
  void ClearSymbolMarks();
  const std::map<std::pair<int, int>, TColor>& SymbolMarks() const { return FSymbolMarks; }

  // The filter of both file dialogs.
  static std::string FileFilter();

protected:
  void closeEvent(QCloseEvent* Event) override;

private:
  std::map<std::pair<int, int>, TColor> FSymbolMarks;
  std::map<std::pair<int, int>, QString> FSymbolAttributes;
  void SetSymbolAttributes(std::map<std::pair<int, int>, QString> Attributes);
  // Steps 2 to 6 of saving under a name asked for; Title is the dialog's title.
  bool SaveRadiogramUnderNewName(const std::string& Title);
  TRadiogramColors RadiogramColors() const;
  int FKeyedLine = -1;
  int FKeyedPos = 0;
  bool FTextHidden = false;
};

// The folder part of a path, ending with its separator.
std::string ExtractFilePath(const std::string& Path);
// The file-name part of a path.
std::string ExtractFileName(const std::string& Path);
// True when the name part has a dot (a dot at its end counts).
bool HasExtension(const std::string& Path);
