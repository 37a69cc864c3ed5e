#pragma once
// The batch export of the command line: Tumbel2 --export-wav RADIOGRAM OUT.wav [options], with
// the transmission settings of the settings file as defaults. No window is shown.
#include "MorseOptions.h"
#include "MorseText.h"

#include <QStringList>

#include <functional>
#include <iosfwd>
#include <memory>
#include <stdexcept>
#include <string>

// Whether the arguments (without the program's name) ask for the command line instead of the
// windows: --export-wav or --help.
bool IsMorseCommandLine(const QStringList& Arguments);

// Runs it: 0 when the file is complete; 2 for a missing or unreadable radiogram, a bad option or
// an output that is the radiogram itself; 1 when the file cannot be written. Progress and
// messages go to Err (the progress rewritten in place when Err is a terminal), the help to Out.
int RunMorseCommandLine(const QStringList& Arguments, const std::string& IniFileName,
                        std::ostream& Out, std::ostream& Err, bool ErrIsTerminal);

// What the other batch commands share with the export.

// A bad option or value, with the message for the user.
class EBadMorseOption : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Applies one transmission option (--speed N, --no-noise, ...) to Options; Value gives the
// option's value for one that takes one. Raises EBadMorseOption for an unknown option or a bad
// value.
void ApplyMorseOption(const QString& Option, const std::function<QString()>& Value,
                      TMorseOptions& Options);

// Keys Lines into the WAV file Output with the progress on Err: 0 when the file is complete, 1
// when it cannot be written.
int ExportMorseWav(std::shared_ptr<const TRadiogramLines> Lines, const TMorseOptions& Options,
                   const QString& Output, std::ostream& Err, bool ErrIsTerminal);
