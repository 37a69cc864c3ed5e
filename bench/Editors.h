#pragma once
// The three editors under measurement, each in a top-level window of its own, behind one
// interface so that every case runs the same steps on each.
#include <QAbstractScrollArea>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

enum class TEditorKind { ColorMemo, PlainTextEdit, Scintilla };

const char* EditorName(TEditorKind Kind);

// One text in the form each editor takes it, converted once and never while a step is timed:
// OEM bytes with CR LF between lines for the memo, the display characters of every line with LF
// between lines for its peers.
struct TBenchText {
  std::string Oem;
  QString Display;
  int Lines = 0;
  // Where each line starts in Display.
  std::vector<qsizetype> Starts;
  QString Line(int Index) const;
};
TBenchText BenchText(const std::string& Oem);

class TBenchEditor {
public:
  virtual ~TBenchEditor();
  static std::unique_ptr<TBenchEditor> Create(TEditorKind Kind);

  QWidget* Window() const { return FWindow.get(); }
  virtual QAbstractScrollArea* Area() const = 0;
  // Paint events the editor's viewport received so far, to prove that a case painted.
  int Paints() const { return FPaints; }

  virtual void SetText(const TBenchText& Text) = 0;
  // The clipboard holding Text as the editor pastes it.
  virtual void SetClipboard(const TBenchText& Text) = 0;
  // The caret before character Col (1-based) of text line Line (0-based), that place in view.
  virtual void PlaceCaret(int Line, int Col) = 0;
  // The Edit menu's Select All, then Copy.
  virtual void SelectAllAndCopy() = 0;
  // The keys a user presses: Ctrl+V and Ctrl+Z.
  virtual void Paste() = 0;
  virtual void Undo() = 0;

  // What the editor holds, in display characters, line by line; the caret's line and column.
  virtual int LineCount() const = 0;
  virtual QString Line(int Index) const = 0;
  virtual void CaretPlace(int& Line, int& Col) const = 0;

  // Processes what the last step left pending, its paints included.
  static void Settle();

protected:
  TBenchEditor();
  // Puts the editor into the window, sizes the window and waits until it is shown.
  void Show(QAbstractScrollArea* Editor);

private:
  std::unique_ptr<QWidget> FWindow;
  int FPaints = 0;
};

// Every editor alike: no caret blinking, which would paint on its own between the steps.
void PrepareApplication();
