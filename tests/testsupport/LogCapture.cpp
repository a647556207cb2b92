/*
 * Routes Qt log messages whose category starts with "dorvane." into the active LogCapture while
 * that object lives; other messages are not passed to the previous handler.
 */
#include "tests/testsupport/LogCapture.h"

#include <QLoggingCategory>

namespace testsupport {

namespace {

// Only one capture receives lines: the one constructed last. Destroying any capture clears it.
LogCapture *g_capture = nullptr;

void capture(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    if (g_capture && QString::fromLatin1(context.category).startsWith(u"dorvane."))
        g_capture->lines.push_back({type, QString::fromLatin1(context.category), text});
}

}  // namespace

LogCapture::LogCapture(const QString &rules) {
    g_capture = this;
    previous_ = qInstallMessageHandler(capture);
    QLoggingCategory::setFilterRules(rules);
}

LogCapture::~LogCapture() {
    // Filter rules go back to empty, not to what they were before construction; the previous
    // message handler is restored.
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(previous_);
    g_capture = nullptr;
}

bool LogCapture::has(const QString &category, const QString &part) const {
    for (const Line &l : lines)
        if (l.category == category && l.text.contains(part)) return true;
    return false;
}

bool LogCapture::has(QtMsgType type, const QString &category, const QString &part) const {
    for (const Line &l : lines)
        if (l.type == type && l.category == category && l.text.contains(part)) return true;
    return false;
}

std::string LogCapture::all() const {
    QString text;
    for (const Line &l : lines) text += l.category + QStringLiteral(": ") + l.text + QLatin1Char('\n');
    return text.toStdString();
}

}  // namespace testsupport
