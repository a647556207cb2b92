#pragma once
// The program's widget style: the platform's own, except that the picture of a
// toolbar's or menu bar's overflow button is read from its files only when it
// is first drawn. Every toolbar and menu bar makes that button when it is made;
// the style's pictures for it are PNG files, and reading the first PNG file of
// the process loads each image format the system has, which costs a start more
// than all its windows. The button shows only when its bar runs out of room.
#include <QProxyStyle>

namespace shell {

class OverflowIconStyle : public QProxyStyle {
    Q_OBJECT
public:
    // Over a new copy of the style named `baseStyleName`.
    explicit OverflowIconStyle(const QString &baseStyleName);
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};

// Makes OverflowIconStyle, over the style in use, the application's style; does
// nothing when it already is.
void InstallOverflowIconStyle();

}  // namespace shell
