#pragma once
// A printed page's content stream: its texts as PDF text in the faces of the
// job's fonts, each piece between tabs placed where the printer measured it,
// and its lines as stroked paths. The code page's characters are shown as
// bytes of a face's first font, any other by its code in the face's second.
#include <QStringView>
#include <string>
#include <vector>

#include "platform/printer/PdfFaces.h"
#include "platform/printer/PrintedAdvances.h"
#include "platform/printer/Printer.h"

namespace printer {

class PageContent {
public:
    explicit PageContent(FaceTable &faces) : faces_(faces) {}

    // The content of `printed`, its texts in fonts of `fonts`, into `c`: the
    // printable area's top edge `top` points up from the sheet's bottom, its
    // left edge `margin` points in.
    void write(const PrintedPage &printed, const std::vector<PrintFont> &fonts, double top, double margin,
               std::string &c);

private:
    // encode() of the usual piece: characters of the code page, each drawn in
    // the font's own face, which the piece starts in.
    double encodeInOwnFace(QStringView piece, Face &face);
    // Appends to `at` the operators that set `face` at `size` points, drawn
    // bold and slanted as `font` asks of it, where the bytes before it in a
    // face of `from`'s kind ended: `x`, `baseline` in points.
    void appendFace(char *&at, const JobFont &font, const Face &from, const Face &face, bool wide, double size,
                    int color, double x, double baseline);
    // The characters of a text without tabs shown in `font` at `size` points
    // from `x`, `baseline` (points), as operators into `quoted` (the faces'
    // characters marked used); its width in thousandths of an em. `plain`:
    // every character of the piece is one of the code page's; `rightToLeft`:
    // the piece is of a right-to-left line.
    double encode(QStringView piece, bool plain, bool rightToLeft, const JobFont &font, double size, int color,
                  double x, double baseline);

    // encode() of a piece that holds right-to-left letters or steers its
    // direction: its glyphs as Qt lays the piece out for the screen, in its
    // bidirectional order and shaped by the face's own rules, each where Qt
    // puts it, inside a span that gives a reader the piece as it was typed.
    // The piece runs left to right, or right to left where `rightToLeft`.
    double encodeShaped(QStringView piece, bool rightToLeft, const JobFont &font, double size, int color, double x,
                        double baseline);

    // The piece `encode` shows character by character, into `piece`.
    void draw(QStringView text, bool plain, const JobFont &font, double size, ShapedPiece &piece);
    // The operators of `piece` into `quoted`, its faces set where it stands;
    // its width in thousandths of an em.
    double show(const ShapedPiece &piece, const JobFont &font, double size, int color, double x, double baseline);

    FaceTable &faces_;
    // A piece of text as the operators that show it, from kLead on: the move
    // to where it starts goes into the room before it, and both go to the
    // page's content at once.
    std::vector<char> quoted;
    static constexpr size_t kLead = 96;
    std::string faceOps;      // the operators setting a face in a piece of text
    bool penTouched = false;  // they set the colour and width of outlines
    size_t quotedSize = 0;    // 0 when nothing of it prints
    // Where the pieces between tabs of a line stand, in the font's dots.
    TabbedRuns runs;
};

}  // namespace printer
