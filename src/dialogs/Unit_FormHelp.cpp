/*
 * Shows HTML pages of a manual in a text browser and works out which contents pages can serve a
 * locale. The constructor builds the widgets without texts, then restores the placement and calls
 * InitLanguage, which can run again later to change the language in place. Signals of the browser
 * enable Back and Forward and renew the caption as pages change. FindInPage moves the browser's
 * text cursor and reports the outcome through the colour of the search box. The placement is
 * written only in FormDestroy, so that call has to come while the window still exists.
 */
#include "Unit_FormHelp.h"

#include "AccessibleNames.h"
#include "AnsiText.h"
#include "CodePages.h"
#include "FormMainShared.h"
#include "IniFile.h"
#include "Placement.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolBar>
#include <QUrl>

namespace {

const char* const Section = "FormHelp";
const char* const BuiltInLocale = "ru";

// ExeDir has to end with a slash, as "manual/" is joined to it directly.
QString ContentsPage(const std::string& ExeDir, const QString& Locale) {
  return AnsiToQString(ExeDir) + "manual/" + Locale + "/index.html";
}

} // namespace

// Builds the paths without testing whether the pages exist; that is left to the caller. "de_AT"
// gives the pages of de_AT, de and ru in this order, while an empty or rejected locale gives ru
// alone.
QStringList ManualCandidates(const std::string& ExeDir, const std::string& Locale) {
  QStringList locales;
  const QString locale = AnsiToQString(Locale).trimmed();
  // Only a plain locale name may become part of a path.
  if (!locale.isEmpty() && !locale.contains('/') && !locale.contains(".."))
    locales << locale << locale.section('_', 0, 0);
  locales << BuiltInLocale;
  // Keeps the first of equal names, so the order of preference stays: "ru_RU" yields ru_RU, ru, ru
  // and ends as ru_RU, ru.
  locales.removeDuplicates();
  QStringList pages;
  for (const QString& l : locales)
    pages << ContentsPage(ExeDir, l);
  return pages;
}

TFormHelp::TFormHelp(QWidget* Parent) : QMainWindow(Parent, Qt::Window) {
  setObjectName("FormHelp");
  setWindowIcon(QIcon(":/images/18-HelpContent.png"));
  move(240, 120);
  resize(760, 620);

  Browser = new QTextBrowser(this);
  Browser->setObjectName("Browser");
  // Addresses outside the manual go to the desktop's browser.
  Browser->setOpenExternalLinks(true);
  setCentralWidget(Browser);

  ToolBar = addToolBar(QString());
  ToolBar->setObjectName("ToolBar");
  ToolBar->setMovable(false);
  // The main window's context menu offers this action to hide the tool bar; disabled, it cannot
  // take the navigation and search away.
  ToolBar->toggleViewAction()->setEnabled(false);
  ToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  auto newAction = [this](const char* Name, const QString& Icon, const QKeySequence& Shortcut) {
    auto* action = new QAction(QIcon(Icon), QString(), this);
    action->setObjectName(Name);
    action->setShortcut(Shortcut);
    return action;
  };
  ActionContents =
      newAction("ActionContents", ":/images/18-HelpContent.png", QKeySequence("Alt+Home"));
  ActionBack = newAction("ActionBack", QString(), QKeySequence(QKeySequence::Back));
  ActionForward = newAction("ActionForward", QString(), QKeySequence(QKeySequence::Forward));
  ActionBack->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
  ActionForward->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
  // The browser signals availability only as its history changes, so both start disabled to match
  // the empty history.
  ActionBack->setEnabled(false);
  ActionForward->setEnabled(false);
  ToolBar->addActions({ActionContents, ActionBack, ActionForward});
  ToolBar->addSeparator();

  LabelFind = new QLabel(this);
  LabelFind->setObjectName("LabelFind");
  LabelFind->setContentsMargins(4, 0, 4, 0);
  EditFind = new QLineEdit(this);
  EditFind->setObjectName("EditFind");
  EditFind->setClearButtonEnabled(true);
  EditFind->setMaximumWidth(220);
  LabelFind->setBuddy(EditFind);
  ToolBar->addWidget(LabelFind);
  ToolBar->addWidget(EditFind);
  ActionFindNext = newAction("ActionFindNext", QString(), QKeySequence(QKeySequence::FindNext));
  ActionFindPrevious =
      newAction("ActionFindPrevious", QString(), QKeySequence(QKeySequence::FindPrevious));
  ToolBar->addActions({ActionFindNext, ActionFindPrevious});
  auto* focusFind = new QAction(this);
  focusFind->setShortcut(QKeySequence(QKeySequence::Find));
  // This action has no button or menu entry, and its shortcut works only because the action is
  // added to the window itself.
  addAction(focusFind);

  connect(ActionContents, &QAction::triggered, Browser, &QTextBrowser::home);
  connect(ActionBack, &QAction::triggered, Browser, &QTextBrowser::backward);
  connect(ActionForward, &QAction::triggered, Browser, &QTextBrowser::forward);
  connect(Browser, &QTextBrowser::backwardAvailable, ActionBack, &QAction::setEnabled);
  connect(Browser, &QTextBrowser::forwardAvailable, ActionForward, &QAction::setEnabled);
  connect(Browser, &QTextBrowser::sourceChanged, this, [this] { UpdateCaption(); });
  connect(ActionFindNext, &QAction::triggered, this, [this] { FindInPage(false); });
  connect(ActionFindPrevious, &QAction::triggered, this, [this] { FindInPage(true); });
  connect(EditFind, &QLineEdit::returnPressed, this, [this] { FindInPage(false); });
  // True here means "no complaint yet": editing the text takes away the colour left by an earlier
  // failed search.
  connect(EditFind, &QLineEdit::textChanged, this, [this] { MarkFound(true); });
  connect(focusFind, &QAction::triggered, this, [this] {
    EditFind->setFocus();
    EditFind->selectAll();
  });

  PlacementRead(FormMain()->IniFileName, this, Section);
  InitLanguage(FormMain()->LanguageFileName);
}

void TFormHelp::InitLanguage(const std::string& FileName) {
  const TIniFile language(FileName);
  // The default passes through AnsiText because the result is decoded as ANSI, whether it came
  // from the file or from the default.
  const auto text = [&](const char* Key, const char* Utf8Default) {
    return AnsiToQString(language.ReadString(Section, Key, AnsiText(Utf8Default)));
  };
  FCaption = text("Caption", "Справка Tumbel 2.0");
  ActionContents->setText(text("Contents", "Содержание"));
  ActionBack->setText(text("Back", "Назад"));
  ActionForward->setText(text("Forward", "Вперед"));
  LabelFind->setText(text("Find", "&Найти:"));
  ActionFindNext->setText(text("FindNext", "Далее"));
  ActionFindPrevious->setText(text("FindPrevious", "Ранее"));
  // Needed here as well as on a page change, since FCaption has just changed while the page has
  // not.
  UpdateCaption();
  NameFromBuddies(this);
  NameControl(Browser, FCaption);
}

void TFormHelp::FormDestroy() {
  PlacementWrite(FormMain()->IniFileName, this, Section);
}

void TFormHelp::ShowContents(const QString& ContentsFile) {
  Browser->clearHistory();
  Browser->setSource(QUrl());
  Browser->setSource(QUrl::fromLocalFile(QFileInfo(ContentsFile).absoluteFilePath()));
  // Home goes to the first page of the history. Clearing after the load leaves the contents page
  // as that first entry and Back disabled.
  Browser->clearHistory();
  show();
  raise();
  activateWindow();
  Browser->setFocus();
}

// The search starts at the text cursor and a hit becomes the selection, so repeated calls step
// from hit to hit. It ignores case, as no flag asks otherwise. An empty search text returns false
// without colouring the box.
bool TFormHelp::FindInPage(bool Backward) {
  const QString wanted = EditFind->text();
  if (wanted.isEmpty())
    return false;
  const QTextDocument::FindFlags flags =
      Backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
  bool found = Browser->find(wanted, flags);
  if (!found) {
    // Round from the page's other end.
    QTextCursor cursor = Browser->textCursor();
    cursor.movePosition(Backward ? QTextCursor::End : QTextCursor::Start);
    // The second search starts from this cursor. If it fails too, the cursor stays at that end and
    // the former selection is gone.
    Browser->setTextCursor(cursor);
    found = Browser->find(wanted, flags);
  }
  MarkFound(found);
  return found;
}

void TFormHelp::MarkFound(bool Found) {
  EditFind->setStyleSheet(Found ? QString() : QStringLiteral("QLineEdit { background: #ffd6d6; }"));
}

// A page titled "Keys" gives FCaption, a dash and "Keys"; a page without a title gives FCaption
// alone, with no dangling dash.
void TFormHelp::UpdateCaption() {
  const QString page = Browser->documentTitle();
  setWindowTitle(page.isEmpty() ? FCaption : FCaption + QStringLiteral(" — ") + page);
}
