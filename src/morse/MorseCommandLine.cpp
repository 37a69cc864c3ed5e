/*
 * Runs the batch export: settings, options, radiogram, WAV file, in that order.
 * RunMorseCommandLine takes defaults from the settings file, ParseArguments lays the options over
 * them through ApplyMorseOption, and ReadRadiogram loads the text that ExportMorseWav then keys. A
 * bad option travels as EBadMorseOption and ends as status 2, before any output is written; a
 * failure while writing ends as status 1. Progress and messages share one stream, so the progress
 * line has to be broken before a message is printed.
 */
#include "MorseCommandLine.h"

#include "CodePages.h"
#include "Errors.h"
#include "FileWrite.h"
#include "IniFile.h"
#include "Strings.h"
#include "WavFile.h"

#include <QFile>

#include <climits>
#include <functional>
#include <ostream>

namespace {

const char* const Usage =
    "Usage: Tumbel2 --export-wav RADIOGRAM OUT.wav [options]\n"
    "Keys the radiogram (a text file in code page 866) as Morse code into a WAV file.\n"
    "The defaults are the transmission settings of the settings file.\n"
    "\n"
    "Options:\n"
    "  --speed N             character speed, characters per minute (10-600)\n"
    "  --overall-speed N     Farnsworth spacing: gaps stretched to this overall speed\n"
    "  --no-farnsworth       no Farnsworth spacing\n"
    "  --tone HZ             tone (200-3000)\n"
    "  --volume PERCENT      volume (0-100)\n"
    "  --rate HZ             sample rate (8000, 11025, 16000, 22050, 44100, 48000)\n"
    "  --noise DB            white noise at this signal-to-noise ratio in a 500 Hz band (-20-60)\n"
    "  --no-noise            no noise\n"
    "  --qsb DEPTH,PERIOD    fading: depth in per cent (0-100), period in seconds (1-600)\n"
    "  --no-qsb              no fading\n"
    "  --qrm SPEED,OFFSET,DB a second station: its speed, its tone offset in Hz (-1500-1500)\n"
    "                        and its level against the signal in dB (-60-20)\n"
    "  --no-qrm              no second station\n"
    "  --seed N              seed of the band conditions' random source\n"
    "  --help                this text\n"
    "\n"
    "Exit status: 0 when the file is complete, 2 for a missing or unreadable radiogram or a bad\n"
    "option, 1 when the file cannot be written.\n"
    "\n"
    "A lesson of the course for hand-outs: Tumbel2 --lesson N --text OUT.txt [--export-wav "
    "OUT.wav]\n"
    "(Tumbel2 --lesson 1 --help tells more).\n";

// The whole numbers of a value "a,b,c", each within its range.
std::vector<int> Numbers(const QString& Option, const QString& Value,
                         const std::vector<std::pair<int, int>>& Ranges) {
  // Empty parts are kept by split, so "50," counts as two parts and not as one.
  const QStringList parts = Value.split(',');
  std::vector<int> numbers;
  // With the wrong number of parts nothing is parsed and the list stays empty, which the size
  // check below reports like a bad number.
  if (parts.size() == static_cast<qsizetype>(Ranges.size()))
    for (qsizetype i = 0; i < parts.size(); ++i) {
      int number = 0;
      const auto [min, max] = Ranges[static_cast<size_t>(i)];
      if (!TryStrToInt(parts[i].trimmed().toStdString(), number) || number < min || number > max)
        break;
      numbers.push_back(number);
    }
  // A short list is the one sign of failure, whether from a wrong count or from the break. "--qsb
  // 50" gives "--qsb wants 0..100,1..600, not '50'". Past this check the result has one number per
  // range, so callers may index it without looking at its size.
  if (numbers.size() != Ranges.size()) {
    std::string wanted;
    for (const auto& [min, max] : Ranges)
      wanted += (wanted.empty() ? "" : ",") + std::to_string(min) + ".." + std::to_string(max);
    throw EBadMorseOption(Option.toStdString() + " wants " + wanted + ", not '" +
                          Value.toStdString() + "'");
  }
  return numbers;
}

// What the arguments ask for. When Help is set the two paths are empty, so it must be looked at
// first.
struct TExportRequest {
  QString Radiogram;
  QString Output;
  TMorseOptions Options;
  bool Help = false;
};

} // namespace

// Value is called only in the branches that take a value, and at most once in each, because the
// caller's function may step to the next argument on every call.
void ApplyMorseOption(const QString& Option, const std::function<QString()>& Value,
                      TMorseOptions& o) {
  if (Option == "--speed")
    o.CharSpeed = Numbers(Option, Value(), {{MinMorseSpeed, MaxMorseSpeed}})[0];
  else if (Option == "--overall-speed") {
    o.OverallSpeed = Numbers(Option, Value(), {{MinMorseSpeed, MaxMorseSpeed}})[0];
    // Giving the speed also switches the spacing on, as the noise, fading and second station
    // options do with theirs. Of an option and its "--no-" form, the later one wins.
    o.Farnsworth = true;
  } else if (Option == "--no-farnsworth")
    o.Farnsworth = false;
  else if (Option == "--tone")
    o.Tone = Numbers(Option, Value(), {{200, 3000}})[0];
  else if (Option == "--volume")
    o.Volume = Numbers(Option, Value(), {{0, 100}})[0];
  else if (Option == "--rate") {
    // Kept in a variable because the message below needs it again, and a second call of Value
    // would consume another argument.
    const QString value = Value();
    o.SampleRate = Numbers(Option, value, {{8000, 48000}})[0];
    // The range check above lets through rates that are not offered. ValidMorseOptions replaces
    // such a rate with the default, so a difference shows it: 12000 passes the range, comes back
    // as 22050 and is refused.
    if (ValidMorseOptions(o).SampleRate != o.SampleRate)
      throw EBadMorseOption("--rate wants one of 8000, 11025, 16000, 22050, 44100, 48000, not '" +
                            value.toStdString() + "'");
  } else if (Option == "--noise") {
    o.NoiseSnr = Numbers(Option, Value(), {{-20, 60}})[0];
    o.Noise = true;
  } else if (Option == "--no-noise")
    o.Noise = false;
  else if (Option == "--qsb") {
    // Both numbers are parsed before any field is set, so a bad value leaves the fading settings
    // as they were.
    const auto n = Numbers(Option, Value(), {{0, 100}, {1, 600}});
    o.QsbDepth = n[0];
    o.QsbPeriod = n[1];
    o.Qsb = true;
  } else if (Option == "--no-qsb")
    o.Qsb = false;
  else if (Option == "--qrm") {
    const auto n =
        Numbers(Option, Value(), {{MinMorseSpeed, MaxMorseSpeed}, {-1500, 1500}, {-60, 20}});
    o.QrmSpeed = n[0];
    o.QrmOffset = n[1];
    o.QrmLevel = n[2];
    o.Qrm = true;
  } else if (Option == "--no-qrm")
    o.Qrm = false;
  else if (Option == "--seed")
    o.Seed = Numbers(Option, Value(), {{INT_MIN, INT_MAX}})[0];
  else
    throw EBadMorseOption("unknown option " + Option.toStdString());
}

namespace {

// Goes through the arguments once, left to right. Options may stand before, between or after the
// files; the files themselves are told apart by their order, the radiogram first.
TExportRequest ParseArguments(const QStringList& Arguments, TMorseOptions Defaults) {
  TExportRequest request;
  request.Options = Defaults;
  QStringList files;
  for (qsizetype i = 0; i < Arguments.size(); ++i) {
    // This reference stays on the option while the value function below moves i, so messages still
    // name the option and not its value.
    const QString& argument = Arguments[i];
    if (argument == "--help") {
      request.Help = true;
      // Help ends the parsing at once: what follows it is not checked, but a bad option before it
      // has already raised.
      return request;
    }
    // Only a marker, allowed at any place; its presence is checked after the loop.
    if (argument == "--export-wav")
      continue;
    // A negative value such as the -10 of "--noise -10" does not get here, as its option has
    // already consumed it.
    if (!argument.startsWith("--")) {
      files << argument;
      continue;
    }
    ApplyMorseOption(
        argument,
        [&]() {
          if (i + 1 >= Arguments.size())
            throw EBadMorseOption(argument.toStdString() + " wants a value");
          // Moving the loop's own index makes the loop pass over the value. It is taken whatever
          // it looks like: "--speed --tone" fails because "--tone" is no number.
          return Arguments[++i];
        },
        request.Options);
  }
  if (!Arguments.contains("--export-wav") || files.size() != 2)
    throw EBadMorseOption("--export-wav wants a radiogram and a WAV file");
  request.Radiogram = files[0];
  request.Output = files[1];
  return request;
}

// Null means the file could not be opened or read; an empty file still gives a list.
std::shared_ptr<const TRadiogramLines> ReadRadiogram(const QString& Path) {
  QFile file(Path);
  if (!file.open(QIODevice::ReadOnly))
    return nullptr;
  const QByteArray bytes = file.readAll();
  // readAll has no failure result of its own, so the error state is asked; otherwise a text cut
  // short by a read error would be keyed as if whole.
  if (file.error() != QFileDevice::NoError)
    return nullptr;
  // Every byte, a NUL included, as the radiogram window reads it.
  TStringList list;
  list.SetText(std::string(bytes.constData(), static_cast<size_t>(bytes.size())));
  auto lines = std::make_shared<TRadiogramLines>();
  for (int i = 0; i < list.Count(); ++i)
    lines->push_back(list.Get(i));
  return lines;
}

// The progress of the writing: on a terminal one line rewritten at each per cent, elsewhere (a
// log file) a line at each tenth.
class TProgressLine {
public:
  TProgressLine(std::ostream& Err, const std::string& Output, bool Terminal)
      : FErr(Err), FOutput(Output), FTerminal(Terminal) {}
  void Show(int64_t Done, int64_t Total) {
    // At least 1 as the divisor, since a text with nothing to key has a total of 0.
    const int percent = static_cast<int>(Done * 100 / std::max<int64_t>(Total, 1));
    // In a log 37 per cent is shown as 30, so the calls from 30 to 39 print one line.
    const int shown = FTerminal ? percent : percent / 10 * 10;
    // A terminal's line that a message broke is shown again.
    if (shown == FShown && (FOnLine || !FTerminal))
      return;
    FShown = shown;
    FErr << (FTerminal ? "\r" : "") << "Writing " << FOutput << ": " << shown << "%"
         << (FTerminal ? "" : "\n") << std::flush;
    // Only a terminal's line is left unfinished; a log line has ended with its own newline.
    FOnLine = FTerminal;
  }
  // Leaves the line a terminal's progress stands on, before a message.
  void Break() {
    if (FOnLine)
      FErr << "\n";
    FOnLine = false;
  }
  void Finish() {
    // Brings the display to 100 if the last call stopped short of it, or if there was no call at
    // all.
    if (FShown != 100)
      Show(1, 1);
    Break();
  }

private:
  std::ostream& FErr;
  std::string FOutput;
  bool FTerminal;
  // No percentage equals -1, so the first call prints even at 0.
  int FShown = -1;
  bool FOnLine = false;
};

} // namespace

bool IsMorseCommandLine(const QStringList& Arguments) {
  return Arguments.contains("--export-wav") || Arguments.contains("--help");
}

int RunMorseCommandLine(const QStringList& Arguments, const std::string& IniFileName,
                        std::ostream& Out, std::ostream& Err, bool ErrIsTerminal) {
  TMorseOptions defaults;
  // Settings absent from the file keep the built-in defaults, and the rest are brought into range
  // before the options are laid over them.
  MorseOptionsRead(TIniFile(IniFileName), "Morse", defaults);
  TExportRequest request;
  try {
    request = ParseArguments(Arguments, defaults);
  } catch (const EBadMorseOption& error) {
    Err << "Tumbel2: " << error.what() << "\n"
        << "Try 'Tumbel2 --help'.\n";
    return 2;
  }
  // Answered before the radiogram is read, as a request for help needs no files.
  if (request.Help) {
    Out << Usage;
    return 0;
  }
  const auto lines = ReadRadiogram(request.Radiogram);
  if (!lines) {
    Err << "Tumbel2: cannot read the radiogram " << request.Radiogram.toStdString() << "\n";
    return 2;
  }
  // Checked before the export opens its output, which would overwrite the user's text.
  if (SameFile(request.Output, request.Radiogram)) {
    Err << "Tumbel2: the WAV file would replace the radiogram " << request.Radiogram.toStdString()
        << "\n";
    return 2;
  }
  return ExportMorseWav(lines, request.Options, request.Output, Err, ErrIsTerminal);
}

int ExportMorseWav(std::shared_ptr<const TRadiogramLines> Lines, const TMorseOptions& Options,
                   const QString& Output, std::ostream& Err, bool ErrIsTerminal) {
  // Counted beforehand from the same lines, range and options as the keyer gets, so that the
  // progress is measured against the length it will render.
  const int64_t total = KeyedSampleCount(Lines, TKeyRange{}, Options);
  TKeyer keyer(Lines, TKeyRange{}, Options);
  TProgressLine progress(Err, Output.toStdString(), ErrIsTerminal);
  keyer.OnBadSpeed = [&](int Line) {
    // Ends the terminal's progress line so that the message starts on its own; the next progress
    // call then shows the percentage again. Lines are numbered from 0 in the keyer and from 1 for
    // the user.
    progress.Break();
    Err << "Tumbel2: line " << Line + 1 << ": speed not changed\n";
  };
  try {
    const TWavResult result =
        WriteMorseWav(Output, keyer, total, [&progress](int64_t Done, int64_t Total) {
          progress.Show(Done, Total);
          return true;
        });
    // Excess length comes back as a result and other write failures as an exception; both give
    // status 1.
    if (result == TWavResult::TooLong) {
      Err << "Tumbel2: the transmission is longer than a WAV file holds\n";
      return 1;
    }
  } catch (const EPlatformError& error) {
    progress.Break();
    // The message is in the ANSI code page, while toStdString gives UTF-8 like the other text on
    // this stream.
    Err << "Tumbel2: " << AnsiToQString(error.Message()).toStdString() << "\n";
    return 1;
  }
  progress.Finish();
  return 0;
}
