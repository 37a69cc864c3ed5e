// The built-in context menu, built anew for every right click.
#include "ColorMem.h"

#include "Clipboard.h"

#include <QContextMenuEvent>
#include <QMenu>

// Builds a menu whose items call the memo's own editing operations through the small click
// handlers below. Which items are enabled is decided once, while building, from the selection, the
// read-only flag, the undo state and the clipboard, so a menu kept longer would show stale states.
// The caller owns the returned menu.
std::unique_ptr<QMenu> TColorMemo::BuildContextMenu() {
  auto menu = std::make_unique<QMenu>(this);
  auto item = [&](const QString& Caption, bool Enabled, void (TColorMemo::*Handler)()) {
    QAction* action = menu->addAction(Caption);
    action->setEnabled(Enabled);
    // The memo is the connection's context object, so the handler is disconnected when the memo is
    // destroyed.
    connect(action, &QAction::triggered, this, [this, Handler] { (this->*Handler)(); });
  };
  const bool selection = HasSelection();
  item(QStringLiteral("&Отменить"), CanUndo(), &TColorMemo::UndoClick);
  menu->addSeparator();
  item(QStringLiteral("&Вырезать"), selection && !FReadOnly, &TColorMemo::CutClick);
  item(QStringLiteral("&Копировать"), selection, &TColorMemo::CopyClick);
  // A read-only memo does not query the clipboard at all.
  item(QStringLiteral("Вст&авить"), !FReadOnly && Clipboard().HasText(), &TColorMemo::PasteClick);
  item(QStringLiteral("&Удалить"), selection && !FReadOnly, &TColorMemo::DeleteClick);
  menu->addSeparator();
  item(QStringLiteral("Выделить в&се"), !IsAllSelected(), &TColorMemo::SelectAllClick);
  return menu;
}

// The right button's release shows the menu; Qt's own context-menu event is not used.
void TColorMemo::contextMenuEvent(QContextMenuEvent* Event) {
  Event->accept();
}

void TColorMemo::UndoClick() {
  Undo();
}
void TColorMemo::CutClick() {
  CutToClipboard();
}
void TColorMemo::CopyClick() {
  CopyToClipboard();
}
void TColorMemo::PasteClick() {
  PasteFromClipboard();
}
void TColorMemo::DeleteClick() {
  ClearSelection();
}
void TColorMemo::SelectAllClick() {
  SelectAll();
}
