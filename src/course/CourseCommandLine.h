#pragma once
// A lesson for an instructor's hand-outs, from the command line without a window:
//   Tumbel2 --lesson N [--order latin|latin2|ru|SIGNS] [--minutes M] [--seed S] --text OUT.txt
//           [--export-wav OUT.wav] [transmission options]
// The course's settings and the transmission settings of the settings file are the defaults.
#include <QStringList>

#include <iosfwd>
#include <string>

// Whether the arguments (without the program's name) ask for a lesson: --lesson among them.
bool IsCourseCommandLine(const QStringList& Arguments);

// Writes the lesson's radiogram (code page 866) and, with --export-wav, its keying. The status is
// the export's: 0 when every file is complete, 2 for a bad option or an order refused, 1 when a
// file cannot be written. ProgramFolder (ANSI, ending in a separator) holds the language file and
// the word lists.
int RunCourseCommandLine(const QStringList& Arguments, const std::string& IniFileName,
                         const std::string& ProgramFolder, std::ostream& Out, std::ostream& Err,
                         bool ErrIsTerminal);
