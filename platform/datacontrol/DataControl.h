#pragma once
// The planner's database connection. (Placeholder shape; the full layer fills this out.)
#include <QObject>
#include <QString>

class DataControl : public QObject {
    Q_OBJECT
public:
    explicit DataControl(QObject *parent = nullptr) : QObject(parent) {}
    void setDatabaseName(const QString &path) { databaseName_ = path; }
    QString databaseName() const { return databaseName_; }

private:
    QString databaseName_;
};
