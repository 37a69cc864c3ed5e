#pragma once
// The state the frame window keeps for every other window: paths, the language texts of
// section Other, the window activated last and the key-press hook. The frame fills it; the
// windows below the frame read it through FormMain().
#include "Types.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <string>
#include <vector>

class QMenu;

// The code-page boundary: ANSI (keyboard, clipboard of other programs, interface texts) to the
// OEM code page of radiograms and back; every text keeps its length.
std::string ConvertToOem(const std::string& Text);
std::string ConvertToAnsi(const std::string& Text);
char ConvertCharToOem(char Ch);

struct TOtherTextDefault {
  const char* Key;
  const char* Utf8Default;
  bool Oem;  // converted to the OEM code page when read
};
// The texts of section Other in the order they are read, with their built-in defaults.
const std::vector<TOtherTextDefault>& OtherTextDefaults();

class TFormMainShared {
public:
  TFormMainShared();
  virtual ~TFormMainShared() = default;

  std::string ExeDir;            // ends with a path separator
  std::string IniFileName;
  std::string LanguageFileName;
  std::string InitialDir;
  std::string OnlineHelpAddress;
  std::string LanguageCaption;   // section LanguageFile, key Caption
  std::string LanguageLocale;    // section LanguageFile, key Locale: the toolkit's own texts
  // The filter of the radiogram file dialogs: "Display text|*.ext" pairs (section FormChild,
  // key FileFilter).
  std::string RadiogramFileFilter;

  // The language text of section Other (ANSI, or OEM for "007".."016"); the built-in default
  // while the language file has not been read.
  std::string OtherText(const std::string& Key) const;
  void SetOtherText(const std::string& Key, const std::string& Value);

  // The document window or tool window activated last; none once that window is destroyed.
  QPointer<QWidget> LastActiveForm;

  // Turns a typed ANSI character into its OEM code.
  void OemKeyPress(TObject* Sender, char& Key);

  // The frame's pop-up menu that never opens, given to every document memo.
  QMenu* EmptyPopupMenu = nullptr;

  // Applying the settings dialog: every open radiogram takes the options, both tool windows
  // their fonts.
  std::function<void()> ApplyOptionsToWindows;

  // Re-evaluates the Windows menu's visibility at once (a document window became active).
  virtual void UpdateWindowsMenu() {}

private:
  std::map<std::string, std::string> FOtherTexts;
};

// The frame's shared state; exists for the whole run (tests get a default one).
TFormMainShared* FormMain();
void SetFormMain(TFormMainShared* Frame);
