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

// A window's width and height in twips, where the layouts give them, are its
// outer size: the frame around the client area counts. The frame is that of the
// dialogs the layouts were measured with, a 3-pixel border on each side and a
// 19-pixel title bar, whatever frame the window manager draws, so that the
// client area shows what the layout meant it to show.
inline constexpr int FrameWidthTwips = 2 * 3 * TwipsPerPixel;
inline constexpr int FrameHeightTwips = (19 + 2 * 3) * TwipsPerPixel;
// Fixes a window's size from its outer width and height in twips.
inline void SetOuterSizeTwips(QWidget *w, int width, int height) {
    w->setFixedSize(TwipsToPixels(width - FrameWidthTwips), TwipsToPixels(height - FrameHeightTwips));
}

// Places a control from (left, top, width, height) in twips of its parent.
inline void PlaceTwips(QWidget *w, int left, int top, int width, int height) {
    w->setGeometry(TwipsRect(left, top, width, height));
}

}  // namespace Vesk
