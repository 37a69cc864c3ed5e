// The frame's manual: Help › Contents without a help file opens the manual of the language
// file's language in the help window, or tells where it was looked for.
#include "Unit_FormMain.h"

#include "AnsiText.h"
#include "Application.h"
#include "CodePages.h"
#include "IniFile.h"
#include "ModalUI.h"
#include "Unit_FormHelp.h"

#include <QFileInfo>

void TFormMain::InitHelpLanguage(const TIniFile& Ini) {
  HelpManualNotFound =
      Ini.ReadString("Help", "ManualNotFound",
                     AnsiText("Руководство пользователя не найдено. Программа искала его здесь:"));
}

void TFormMain::ShowManual() {
  const QStringList candidates = ManualCandidates(ExeDir, LanguageLocale);
  for (const QString& page : candidates)
    if (QFileInfo(page).isFile()) {
      if (!FormHelp)
        FormHelp = new TFormHelp(this);
      FormHelp->ShowContents(page);
      return;
    }
  ModalUI().InfoBox(this, Application().Title,
                    HelpManualNotFound + "\n" + QStringToAnsi(candidates.join("\n")));
}
