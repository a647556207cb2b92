/*
 * Serves the toolbar overflow-button pictures lazily: a proxy style answers the two toolbar
 * extension pixmaps with an icon whose engine asks the base style for the real picture only on
 * first use, and passes every other standard icon straight to the base style. The engine keeps
 * that picture once fetched and sends each paint, pixmap and size query to it.
 * InstallOverflowIconStyle wraps the application's current style once.
 */
#include "shell/OverflowIconStyle.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOption>
#include <optional>

namespace {

// A standard picture of a style, asked of the style when it is first needed.
class DeferredStandardIcon : public QIconEngine {
public:
    DeferredStandardIcon(const QStyle *style, QStyle::StandardPixmap which, Qt::LayoutDirection direction)
        : style_(style), which_(which), direction_(direction) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override {
        // The picture is drawn centred in the rect it is given.
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    // Asking whether the icon is null fetches the style's picture, as every other query does.
    bool isNull() override { return icon().isNull(); }
    QString key() const override { return QStringLiteral("DeferredStandardIcon"); }
    // A copy keeps the picture already fetched, if any, so it does not ask the style again; a copy
    // made before the first use fetches its own.
    QIconEngine *clone() const override {
        auto *copy = new DeferredStandardIcon(style_, which_, direction_);
        copy->icon_ = icon_;
        return copy;
    }

private:
    // The first call asks the style with an option that carries only the writing direction. The
    // result is kept even when it is an empty icon, which is what a deleted style gives, so the
    // style is asked only once.
    const QIcon &icon() {
        if (!icon_) {
            QStyleOption option;
            option.direction = direction_;
            icon_ = style_ ? style_->standardIcon(which_, &option) : QIcon();
        }
        return *icon_;
    }

    // A QPointer becomes null if the base style is destroyed, and icon() then gives an empty icon
    // instead of calling into it.
    QPointer<const QStyle> style_;
    QStyle::StandardPixmap which_;
    Qt::LayoutDirection direction_;
    std::optional<QIcon> icon_;
};

}  // namespace

namespace shell {

OverflowIconStyle::OverflowIconStyle(const QString &baseStyleName) : QProxyStyle(baseStyleName) {}

QIcon OverflowIconStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption *option,
                                      const QWidget *widget) const {
    if (standardIcon != SP_ToolBarHorizontalExtensionButton && standardIcon != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(standardIcon, option, widget);
    // The picture depends on the writing direction alone.
    const Qt::LayoutDirection direction = option ? option->direction : QGuiApplication::layoutDirection();
    // Asking the base style, not this proxy, keeps the engine's lookup from coming back into this
    // override and deferring again.
    return QIcon(new DeferredStandardIcon(baseStyle(), standardIcon, direction));
}

void InstallOverflowIconStyle() {
    QStyle *current = QApplication::style();
    // Repeated calls leave an installed proxy as it is instead of wrapping it again.
    if (qobject_cast<OverflowIconStyle *>(current)) return;
    // The proxy is built over a fresh style of the same name, not over `current`, which the
    // application deletes once it is replaced.
    QApplication::setStyle(new OverflowIconStyle(current->name()));
}

}  // namespace shell
