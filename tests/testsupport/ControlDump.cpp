/*
 * Writes a window's widget tree as indented text, one line per widget, so two states of a window
 * can be compared. DumpControls heads the text with the window title and hands the window to Dump.
 * Dump writes each widget's line and recurses into its widget children, two more spaces in.
 * ReadableText supplies the quoted last field of each line. DrawnWindow captures the same window
 * as pixels.
 */
#include "tests/testsupport/ControlDump.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTextEdit>
#include <QWidget>

namespace testsupport {
namespace {

// The casts are tried in order and the first match wins. A checkable button gets " [x]" or " [ ]"
// after its text, and a widget of none of these classes gives an empty string.
QString ReadableText(const QWidget *w) {
    if (auto *b = qobject_cast<const QAbstractButton *>(w)) {
        QString text = b->text();
        if (b->isCheckable()) text += b->isChecked() ? QStringLiteral(" [x]") : QStringLiteral(" [ ]");
        return text;
    }
    if (auto *l = qobject_cast<const QLabel *>(w)) return l->text();
    if (auto *e = qobject_cast<const QLineEdit *>(w))
        return e->text() + QStringLiteral(" max=%1").arg(e->maxLength());
    if (auto *c = qobject_cast<const QComboBox *>(w)) {
        QStringList items;
        for (int i = 0; i < c->count(); ++i) items << c->itemText(i);
        // E.g. a combo with items A and B and the second chosen reads "1 of {A|B}"; -1 means
        // nothing is chosen.
        return QStringLiteral("%1 of {%2}").arg(c->currentIndex()).arg(items.join(QLatin1Char('|')));
    }
    if (auto *l = qobject_cast<const QListWidget *>(w)) {
        QStringList items;
        for (int i = 0; i < l->count(); ++i) items << l->item(i)->text();
        return items.join(QLatin1Char('|'));
    }
    if (auto *g = qobject_cast<const QGroupBox *>(w)) return g->title();
    if (auto *t = qobject_cast<const QPlainTextEdit *>(w)) return t->toPlainText();
    if (auto *t = qobject_cast<const QTextEdit *>(w)) return t->toPlainText();
    if (auto *t = qobject_cast<const QTabBar *>(w)) {
        QStringList tabs;
        for (int i = 0; i < t->count(); ++i) tabs << t->tabText(i);
        return tabs.join(QLatin1Char('|'));
    }
    if (auto *m = qobject_cast<const QMenuBar *>(w)) {
        QStringList titles;
        for (const QAction *a : m->actions()) titles << a->text();
        return titles.join(QLatin1Char('|'));
    }
    if (auto *m = qobject_cast<const QMenu *>(w)) {
        QStringList items;
        // A separator reads "-"; any other action reads its text, a tab, then its shortcut text,
        // which is empty when it has none.
        for (const QAction *a : m->actions())
            items << (a->isSeparator() ? QStringLiteral("-") : a->text() + QLatin1Char('\t') + a->shortcut().toString());
        return items.join(QLatin1Char('|'));
    }
    return {};
}

void Dump(const QWidget *w, int depth, QString &out) {
    // Geometry is relative to the parent, so moving a parent leaves its children's lines
    // unchanged. Visibility is judged against the window, so a dump taken before the window is
    // shown still tells which controls would show.
    const QRect g = w->geometry();
    const QFont f = w->font();
    out += QString(depth * 2, QLatin1Char(' '));
    out += QStringLiteral("%1 \"%2\" %3,%4 %5x%6 %7%8 %9 %10%11%12 \"%13\"\n")
               .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName())
               .arg(g.x())
               .arg(g.y())
               .arg(g.width())
               .arg(g.height())
               .arg(w->isVisibleTo(w->window()) ? QStringLiteral("shown") : QStringLiteral("hidden"),
                    w->isEnabled() ? QString() : QStringLiteral(" disabled"), f.family())
               .arg(f.pointSizeF())
               .arg(f.bold() ? QStringLiteral(" bold") : QString(), f.italic() ? QStringLiteral(" italic") : QString(),
                    ReadableText(w));
    // Only QWidget children are followed, in children() order; other objects, such as layouts,
    // write no line.
    for (const QObject *child : w->children())
        if (auto *cw = qobject_cast<const QWidget *>(child)) Dump(cw, depth + 1, out);
}

}  // namespace

QString DumpControls(const QWidget *window) {
    QString out = QStringLiteral("window \"%1\"\n").arg(window->windowTitle());
    Dump(window, 0, out);
    return out;
}

QImage DrawnWindow(QWidget *window) { return window->grab().toImage(); }

}  // namespace testsupport
