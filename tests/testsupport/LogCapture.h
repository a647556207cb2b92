#pragma once
// The program's log lines (categories "dorvane.*") captured under given logging
// rules, as QT_LOGGING_RULES would set them, for the life of the object.
#include <QString>
#include <QtGlobal>
#include <vector>

namespace testsupport {

class LogCapture {
public:
    struct Line {
        QtMsgType type;
        QString category, text;
    };

    explicit LogCapture(const QString &rules);
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    // A line of `category` holding `part`.
    bool has(const QString &category, const QString &part) const;
    // The same, of the given type (QtWarningMsg for a failure, QtInfoMsg for a decision).
    bool has(QtMsgType type, const QString &category, const QString &part) const;
    // Every line, one a line, "category: text", for a failure message.
    std::string all() const;

    std::vector<Line> lines;

private:
    QtMessageHandler previous_ = nullptr;
};

}  // namespace testsupport
