#pragma once
// The three editors under measurement, each in a top-level window of its own, behind one
// interface so that every case runs the same steps on each.
#include <QAbstractScrollArea>
#include <QWidget>

#include <memory>
#include <string>

enum class TEditorKind { ColorMemo, PlainTextEdit, Scintilla };

const char* EditorName(TEditorKind Kind);

class TBenchEditor {
public:
  virtual ~TBenchEditor();
  static std::unique_ptr<TBenchEditor> Create(TEditorKind Kind);

  QWidget* Window() const { return FWindow.get(); }
  virtual QAbstractScrollArea* Area() const = 0;
  // Paint events the editor's viewport received so far, to prove that a case painted.
  int Paints() const { return FPaints; }

  // The whole text, OEM bytes; the editor shows it as the radiogram window would.
  virtual void SetText(const std::string& Oem) = 0;
  // The caret before character Col (1-based) of text line Line (0-based), that line in view.
  virtual void PlaceCaret(int Line, int Col) = 0;
  // The Edit menu's Select All, then Copy.
  virtual void SelectAllAndCopy() = 0;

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
