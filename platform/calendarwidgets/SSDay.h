#pragma once
// Day view: a time grid between a first and a last shown hour with blocks of text.
// (Placeholder shape; the full widget fills this out.)
#include <QColor>
#include <QString>
#include <QWidget>

class SSDay : public QWidget {
    Q_OBJECT
public:
    explicit SSDay(QWidget *parent = nullptr) : QWidget(parent) {}

    // Hour texts such as "8:00 AM".
    void setFirstHour(const QString &text) { firstHour_ = text; update(); }
    void setLastHour(const QString &text) { lastHour_ = text; update(); }
    QString firstHour() const { return firstHour_; }
    QString lastHour() const { return lastHour_; }
    void setForeColor(const QColor &c) { foreColor_ = c; update(); }
    QColor foreColor() const { return foreColor_; }

private:
    QString firstHour_ = QStringLiteral("12:00 AM");
    QString lastHour_ = QStringLiteral("11:00 PM");
    QColor foreColor_ = Qt::black;
};
