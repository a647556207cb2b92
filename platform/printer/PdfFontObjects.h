#pragma once
// A face's objects in a PDF file: its fonts, their descriptors, the file of
// the face's glyphs the page shows and the maps of the fonts' codes to their
// characters. A TrueType face gives its own outlines, cut to those glyphs; a
// face of another kind is drawn afresh in TrueType's outlines.
#include "platform/printer/PdfFaces.h"
#include "platform/printer/PdfObjects.h"

namespace printer {

// The face's fonts: `fontObject` shows the code page's bytes; `wideObject`,
// when the file shows characters beyond it, shows them by their two-byte
// codes. Both draw from the one file of the face's glyphs. False when the
// file cannot take them.
bool PutFace(PdfObjects &objects, const Face &face, int fontObject, int wideObject);

}  // namespace printer
