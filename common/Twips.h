#pragma once
// Screen units of the window layouts: twips, 15 to a pixel at 96 dpi.
#include <QRect>
#include <QWidget>

namespace Vesk {

inline constexpr int TwipsPerPixel = 15;

inline constexpr int TwipsToPixels(int twips) {
    return (twips + TwipsPerPixel / 2) / TwipsPerPixel;
}
inline constexpr int PixelsToTwips(int pixels) {
    return pixels * TwipsPerPixel;
}

inline QRect TwipsRect(int left, int top, int width, int height) {
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

// Places a control from (left, top, width, height) in twips of its parent.
inline void PlaceTwips(QWidget *w, int left, int top, int width, int height) {
    w->setGeometry(TwipsRect(left, top, width, height));
}

}  // namespace Vesk
