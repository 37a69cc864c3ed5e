// The keyboard: Qt's key events as the key-down, system-key and character messages, with the
// owner's key events first.
#include "ColorMem.h"

#include "CodePages.h"

#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>

#include <algorithm>

namespace {

// Virtual-key codes of the keys the memo acts on.
enum : int {
  VK_BACK = 8,
  VK_TAB = 9,
  VK_RETURN = 13,
  VK_SHIFT = 16,
  VK_CONTROL = 17,
  VK_MENU = 18,
  VK_ESCAPE = 27,
  VK_SPACE = 32,
  VK_PRIOR = 33,
  VK_NEXT = 34,
  VK_END = 35,
  VK_HOME = 36,
  VK_LEFT = 37,
  VK_UP = 38,
  VK_RIGHT = 39,
  VK_DOWN = 40,
  VK_INSERT = 45,
  VK_DELETE = 46,
  VK_F1 = 112,
};

// The virtual-key code of a Qt key, 0 for keys that have none here.
int VirtualKey(int QtKey) {
  switch (QtKey) {
  case Qt::Key_Backspace:
    return VK_BACK;
  case Qt::Key_Tab:
  case Qt::Key_Backtab:
    return VK_TAB;
  case Qt::Key_Return:
  case Qt::Key_Enter:
    return VK_RETURN;
  case Qt::Key_Shift:
    return VK_SHIFT;
  case Qt::Key_Control:
    return VK_CONTROL;
  case Qt::Key_Alt:
    return VK_MENU;
  case Qt::Key_Escape:
    return VK_ESCAPE;
  case Qt::Key_Space:
    return VK_SPACE;
  case Qt::Key_PageUp:
    return VK_PRIOR;
  case Qt::Key_PageDown:
    return VK_NEXT;
  case Qt::Key_End:
    return VK_END;
  case Qt::Key_Home:
    return VK_HOME;
  case Qt::Key_Left:
    return VK_LEFT;
  case Qt::Key_Up:
    return VK_UP;
  case Qt::Key_Right:
    return VK_RIGHT;
  case Qt::Key_Down:
    return VK_DOWN;
  case Qt::Key_Insert:
    return VK_INSERT;
  case Qt::Key_Delete:
    return VK_DELETE;
  default:
    break;
  }
  if ((QtKey >= Qt::Key_A && QtKey <= Qt::Key_Z) || (QtKey >= Qt::Key_0 && QtKey <= Qt::Key_9))
    return QtKey;
  if (QtKey >= Qt::Key_F1 && QtKey <= Qt::Key_F24)
    return VK_F1 + (QtKey - Qt::Key_F1);
  return 0;
}

TShiftState ShiftOf(Qt::KeyboardModifiers Modifiers) {
  TShiftState shift = 0;
  if (Modifiers & Qt::ShiftModifier)
    shift |= ssShift;
  if (Modifiers & Qt::ControlModifier)
    shift |= ssCtrl;
  if (Modifiers & Qt::AltModifier)
    shift |= ssAlt;
  return shift;
}

// The characters a key produces, as the platform's character messages carry them: a control
// code for Ctrl+letter, none for Delete (Qt gives it a DEL character the platform does not).
std::u16string TypedCharacters(const QKeyEvent& Event) {
  const Qt::KeyboardModifiers modifiers = Event.modifiers();
  const int key = Event.key();
  if ((modifiers & Qt::ControlModifier) && !(modifiers & Qt::AltModifier) && key >= Qt::Key_A &&
      key <= Qt::Key_Z)
    return std::u16string(1, static_cast<char16_t>(key - Qt::Key_A + 1));
  if (key == Qt::Key_Delete)
    return std::u16string();
  return Event.text().toStdU16String();
}

// Whether the memo's dialog answers the key itself: Enter without modifiers with its default
// button, Escape with its cancel. Such keys never reach the memo, as a form's dialog manager
// keeps them from its controls.
bool DialogTakesKey(const QWidget& Memo, const QKeyEvent& Event) {
  const auto* dialog = qobject_cast<const QDialog*>(Memo.window());
  if (!dialog)
    return false;
  if (Event.key() == Qt::Key_Escape)
    return true;
  const bool enter = Event.key() == Qt::Key_Return || Event.key() == Qt::Key_Enter;
  if (!enter || (Event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
    return false;
  const QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
  return std::any_of(buttons.begin(), buttons.end(), [](const QPushButton* Button) {
    return Button->isDefault() && Button->isVisible();
  });
}

} // namespace

void TColorMemo::keyPressEvent(QKeyEvent* Event) {
  if (DialogTakesKey(*this, *Event)) {
    Event->ignore();
    return;
  }
  const TShiftState shift = ShiftOf(Event->modifiers());
  // Alt without Ctrl makes a system key; Ctrl+Alt is an ordinary key down with Alt recorded.
  const bool systemKey = InSet(shift, ssAlt) && !InSet(shift, ssCtrl);
  int key = VirtualKey(Event->key());
  if (OnKeyDown)
    OnKeyDown(this, key, shift);
  if (systemKey) {
    if (!FReadOnly) {
      FShiftState = shift;
      WMSysKeyDown(key);
    }
    return;
  }
  FShiftState = shift;
  WMKeyDown(key);
  for (const char16_t c : TypedCharacters(*Event)) {
    char ch = static_cast<char>(c < 32 ? c : UnicodeToAnsiChar(c));
    if (OnKeyPress)
      OnKeyPress(this, ch);
    WMChar(ch);
  }
  // Escape and keys the memo has no use for stay with the window, for its buttons and shortcuts.
  if (key == VK_ESCAPE || (key == 0 && Event->text().isEmpty()))
    Event->ignore();
}

void TColorMemo::keyReleaseEvent(QKeyEvent* Event) {
  int key = VirtualKey(Event->key());
  if (OnKeyUp)
    OnKeyUp(this, key, ShiftOf(Event->modifiers()));
}

void TColorMemo::WMKeyDown(int Key) {
  const bool ctrl = InSet(FShiftState, ssCtrl);
  const bool shift = InSet(FShiftState, ssShift);
  switch (Key) {
  case VK_BACK:
    if (HasSelection())
      ClearSelection();
    else
      DeleteChar(-1);
    break;
  case VK_RETURN:
    if (ctrl || FWantReturns)
      NewLine();
    else
      focusNextChild();
    break;
  case VK_PRIOR:
    PageUp();
    break;
  case VK_NEXT:
    PageDown();
    break;
  case VK_END:
    if (ctrl)
      TextEnd();
    else
      LineEnd();
    break;
  case VK_HOME:
    if (ctrl)
      TextHome();
    else
      LineHome();
    break;
  case VK_LEFT:
    CaretLeft();
    break;
  case VK_UP:
    CaretUp();
    break;
  case VK_RIGHT:
    CaretRight();
    break;
  case VK_DOWN:
    CaretDown();
    break;
  case VK_INSERT:
    if (ctrl)
      DoCopy();
    else if (shift)
      DoPaste();
    break;
  case VK_DELETE:
    if (HasSelection())
      ClearSelection();
    else
      DeleteChar(+1);
    break;
  default:
    break;
  }
}

void TColorMemo::WMSysKeyDown(int Key) {
  if (Key == VK_BACK && InSet(FShiftState, ssAlt))
    Undo();
}

// With Ctrl held at the last key down a character is a command, never text.
void TColorMemo::WMChar(char Ch) {
  if (!InSet(FShiftState, ssCtrl)) {
    InsertChar(Ch);
    return;
  }
  switch (static_cast<unsigned char>(Ch)) {
  case 3:
    DoCopy();
    break;
  case 22:
    DoPaste();
    break;
  case 24:
    DoCut();
    break;
  case 26:
    Undo();
    break;
  default:
    break;
  }
}
