#pragma once
// The batch export of the command line: Tumbel2 --export-wav RADIOGRAM OUT.wav [options], with
// the transmission settings of the settings file as defaults. No window is shown.
#include <QStringList>

#include <iosfwd>
#include <string>

// Whether the arguments (without the program's name) ask for the command line instead of the
// windows: --export-wav or --help.
bool IsMorseCommandLine(const QStringList& Arguments);

// Runs it: 0 when the file is complete; 2 for a missing or unreadable radiogram, a bad option or
// an output that is the radiogram itself; 1 when the file cannot be written. Progress and
// messages go to Err (the progress rewritten in place when Err is a terminal), the help to Out.
int RunMorseCommandLine(const QStringList& Arguments, const std::string& IniFileName,
                        std::ostream& Out, std::ostream& Err, bool ErrIsTerminal);
