/*
 * Prints a document window's text in pages, with the characters coloured by that window's own
 * colour handler. PrintRadiogram first breaks every text line into pieces that fit the page width,
 * because the footer needs the page count before the first page is drawn. Each piece carries its
 * row and first column, which DrawLine uses to ask for colours as if the line were unbroken.
 * Measuring and drawing both use the printer's metrics, so a piece that fitted when broken also
 * fits when drawn.
 */
#include "RadiogramPrint.h"

#include "CodePages.h"
#include "Errors.h"
#include "Unit_FormChild.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace {

bool IsBlank(unsigned char Ch) {
  return Ch == ' ' || Ch == '\t';
}

bool IsGroupSymbol(unsigned char Ch) {
  return QChar(OemCharToUnicode(Ch)).isLetterOrNumber();
}

// Whether a printed line may end before position Pos (0-based) of Line.
bool MayBreakBefore(const std::string& Line, size_t Pos) {
  // Pos must be at least 1 and less than the line's size, as the characters on both sides are
  // read.
  const auto before = static_cast<unsigned char>(Line[Pos - 1]);
  const auto at = static_cast<unsigned char>(Line[Pos]);
  return IsBlank(before) || (!IsBlank(at) && IsGroupSymbol(at) && !IsGroupSymbol(before));
}

// A printed piece never starts with the blanks it was broken at.
size_t SkipBlanks(const std::string& Line, size_t Pos) {
  while (Pos < Line.size() && IsBlank(static_cast<unsigned char>(Line[Pos])))
    ++Pos;
  return Pos;
}

QString Glyphs(const std::string& Oem) {
  return OemToDisplayQString(Oem);
}

// The editor's font at the size it has on the screen.
QFont PrintFont(const TFormChild& Child) {
  QFont font = Child.Memo->Font().ToQFont();
  // Turns pixels into points, 72 to the inch: a height of 19 at 96 pixels per inch would be 14.25
  // points.
  font.setPointSizeF(Child.Memo->Font().Height() * 72.0 / PixelsPerInch);
  return font;
}

QFont FooterFont() {
  QFont font = QApplication::font();
  font.setPointSizeF(9);
  return font;
}

std::string PrinterName(const QPrinter& Printer) {
  return QStringToAnsi(Printer.outputFileName().isEmpty() ? Printer.printerName()
                                                          : Printer.outputFileName());
}

// Draws one printed line with the colours the document window gives its characters on screen.
void DrawLine(QPainter& Painter, TFormChild& Child, const TPrintedLine& Line, qreal Baseline) {
  const QFontMetricsF metrics(Painter.font(), Painter.device());
  size_t start = 0;
  TColor runColor = 0;
  // Neighbouring characters of one colour are drawn as one run. The loop goes one step past the
  // end so that the last run is drawn too; "//SPEED" with a coloured command word becomes the runs
  // "//" and "SPEED".
  for (size_t i = 0; i <= Line.Text.size(); ++i) {
    TColor color = runColor;
    if (i < Line.Text.size()) {
      TColor background = Child.ColorOfWorkSpace;
      const auto ch = static_cast<unsigned char>(Line.Text[i]);
      Child.MemoGetSymbolColor(Child.Memo, ch, Line.Row, Line.FirstCol + static_cast<int>(i), false,
                               color, background);
    }
    if (i > start && (i == Line.Text.size() || color != runColor)) {
      // Measured over the whole text before the run rather than added up run by run, so rounding
      // does not build up along the line.
      const qreal x = metrics.horizontalAdvance(Glyphs(Line.Text.substr(0, start)));
      Painter.setPen(ToQColor(runColor));
      Painter.drawText(QPointF(x, Baseline), Glyphs(Line.Text.substr(start, i - start)));
      start = i;
    }
    runColor = color;
  }
}

void DrawFooter(QPainter& Painter, const QRectF& Area, const TPrintFooter& Footer, int Page,
                int Pages) {
  Painter.setFont(FooterFont());
  Painter.setPen(Qt::black);
  Painter.drawLine(Area.topLeft(), Area.topRight());
  const QRectF text = Area.adjusted(0, Area.height() / 3, 0, 0);
  Painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, AnsiToQString(Footer.Title));
  Painter.drawText(text, Qt::AlignHCenter | Qt::AlignVCenter, AnsiToQString(Footer.Date));
  Painter.drawText(text, Qt::AlignRight | Qt::AlignVCenter,
                   AnsiToQString(PageNumberText(Footer.PageFormat, Page, Pages)));
}

} // namespace

std::vector<TPrintedLine> BreakLine(int Row, const std::string& Line,
                                    const std::function<bool(const std::string&)>& Fits) {
  std::vector<TPrintedLine> pieces;
  size_t start = 0;
  // The body runs at least once, so an empty text line still gives one empty piece and keeps its
  // place on paper.
  do {
    // The longest piece that fits and ends where a break is allowed; failing that, the longest
    // that fits at all, at least one character.
    size_t end = start + 1;
    size_t lastBreak = 0;
    size_t lastFit = start + 1;
    // Stops at the first length that does not fit, which relies on Fits staying false for longer
    // pieces.
    for (; end <= Line.size() && Fits(Line.substr(start, end - start)); ++end) {
      lastFit = end;
      if (end == Line.size() || MayBreakBefore(Line, end))
        lastBreak = end;
    }
    // If 8 characters fit, "ABCDE FGHIJ" has its last break at 6: the pieces are "ABCDE " from
    // column 1 and "FGHIJ" from column 7. With no break found, the piece takes what fits, and at
    // least one character, so the loop always moves on.
    const size_t stop = lastBreak > start ? lastBreak : std::min(lastFit, Line.size());
    pieces.push_back({Row, static_cast<int>(start) + 1, Line.substr(start, stop - start)});
    // Blanks at the break are dropped from the next piece but still counted in its column. If only
    // blanks remain, no further piece is made.
    start = SkipBlanks(Line, stop);
  } while (start < Line.size());
  return pieces;
}

std::string PageNumberText(const std::string& Format, int Page, int Pages) {
  std::string result;
  int filled = 0;
  for (size_t i = 0; i < Format.size(); ++i) {
    // After two numbers are filled in, a further "%d" is copied as plain text.
    if (filled < 2 && Format.compare(i, 2, "%d") == 0) {
      result += std::to_string(filled++ == 0 ? Page : Pages);
      ++i;
    } else {
      result += Format[i];
    }
  }
  return result;
}

int PrintRadiogram(QPrinter& Printer, TFormChild& Child, const TPrintFooter& Footer) {
  QPainter painter;
  if (!painter.begin(&Printer))
    throw EFCreateError(PrinterName(Printer));
  const QFont font = PrintFont(Child);
  const QFontMetricsF metrics(font, &Printer);
  const QFontMetricsF footerMetrics(FooterFont(), &Printer);
  // Only the size of the printable area is used, since the painter's origin already lies at its
  // corner.
  const QRectF page(QPointF(0, 0),
                    Printer.pageLayout().paintRectPixels(Printer.resolution()).size());
  const qreal footerHeight = footerMetrics.lineSpacing() * 2;
  // At least one line, even on a tiny page; the page count below divides by this number.
  const int linesPerPage =
      std::max(1, static_cast<int>((page.height() - footerHeight) / metrics.lineSpacing()));

  auto fits = [&](const std::string& Piece) {
    return metrics.horizontalAdvance(Glyphs(Piece)) <= page.width();
  };
  std::vector<TPrintedLine> lines;
  const TStrings& text = *Child.Memo->Lines();
  for (int row = 0; row < text.Count(); ++row) {
    const std::vector<TPrintedLine> pieces = BreakLine(row, text[row], fits);
    lines.insert(lines.end(), pieces.begin(), pieces.end());
  }
  // Rounds up: 101 lines at 50 to a page give (101 + 49) / 50 = 3. A text without lines still
  // prints one page with its footer.
  const int pages = std::max(1, static_cast<int>((lines.size() + linesPerPage - 1) / linesPerPage));

  const QRectF footerArea(0, page.height() - footerHeight, page.width(), footerHeight);
  for (int p = 0; p < pages; ++p) {
    // Starting the painter opened the first page, so only later pages are asked for.
    if (p > 0)
      Printer.newPage();
    // Set again for each page because DrawFooter leaves its own font in the painter, and DrawLine
    // measures with the painter's font.
    painter.setFont(font);
    const size_t first = static_cast<size_t>(p) * static_cast<size_t>(linesPerPage);
    const size_t last = std::min(lines.size(), first + static_cast<size_t>(linesPerPage));
    for (size_t i = first; i < last; ++i)
      DrawLine(painter, Child, lines[i],
               static_cast<qreal>(i - first) * metrics.lineSpacing() + metrics.ascent());
    DrawFooter(painter, footerArea, Footer, p + 1, pages);
  }
  painter.end();
  return pages;
}
