#pragma once
// Day view: a time grid from a first to a last shown hour, in half-hour rows,
// with the day's appointments drawn as blocks between their begin and end times.
//
// The user makes a block by selecting rows (click or drag, or the arrow keys)
// and typing, pressing Enter or double-clicking; moves its begin or end by
// dragging the divider bar at its top or bottom edge; edits its text with a
// double click, F2 or by typing while it is selected; removes it with Delete.
// Each such change raises MarkNewTask and then SaveTask (store = true), a removal
// raises DeleteTask while the block is still there and selected. Blocks the
// program adds or removes through Tasks() raise nothing.
#include <QAbstractScrollArea>
#include <QColor>
#include <QFont>
#include <QString>
#include <QTime>
#include <QVariant>
#include <vector>

class QLineEdit;

namespace sscal {

class SSDay;

class SSTask {
public:
    QTime BeginTime() const;
    QTime EndTime() const;  // 24:00 reads as 00:00
    QString BeginTimeText() const;
    QString EndTimeText() const;
    QString Text() const { return text_; }
    QVariant TagVariant() const { return tag_; }
    void setTagVariant(const QVariant &tag) { tag_ = tag; }

    int beginMinutes() const { return begin_; }
    int endMinutes() const { return end_; }

private:
    friend class SSTasks;
    friend class SSDay;
    int begin_ = 0, end_ = 30;  // minutes after midnight, end up to 1440
    quint64 id_ = 0;            // tells a block apart across edits of the collection
    QString text_;
    QVariant tag_;
};

class SSTasks {
public:
    // Appends a block (times as text, e.g. "9:00 AM"); its index, or -1 when a
    // time is no time of day. An end at or before the begin runs to midnight
    // when it reads 12:00 AM, else half an hour past the begin.
    int Add(const QString &begin, const QString &end, const QString &text);
    void RemoveAll();
    int Count() const { return int(items_.size()); }
    SSTask &Item(int index) { return items_.at(size_t(index)); }
    const SSTask &Item(int index) const { return items_.at(size_t(index)); }
    SSTask &operator[](int index) { return Item(index); }

private:
    friend class SSDay;
    explicit SSTasks(SSDay *owner) : owner_(owner) {}
    SSDay *owner_;
    std::vector<SSTask> items_;
};

class SSDay : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit SSDay(QWidget *parent = nullptr);
    ~SSDay() override;

    SSTasks &Tasks() { return tasks_; }
    const SSTasks &Tasks() const { return tasks_; }

    // The selected block's index, -1 for none.
    int selectedTask() const { return selected_; }
    void setSelectedTask(int index);

    // Hour texts such as "8:00 AM"; the last hour is shown whole.
    void setFirstHour(const QString &text);
    void setLastHour(const QString &text);
    QString firstHour() const { return firstHour_; }
    QString lastHour() const { return lastHour_; }
    void setForeColor(const QColor &c) {
        foreColor_ = c;
        viewport()->update();
    }
    QColor foreColor() const { return foreColor_; }
    // The block text uses the widget's font; the second font draws the hours.
    void setSecondFont(const QFont &f) {
        secondFont_ = f;
        updateGeometryOfRows();
    }
    QFont secondFont() const { return secondFont_; }
    void setCaption(const QString &text) {
        caption_ = text;
        updateGeometryOfRows();
    }
    QString Caption() const { return caption_; }
    void setReadOnly(bool on) { readOnly_ = on; }
    bool isReadOnly() const { return readOnly_; }

    void Refresh() { viewport()->update(); }

    // Geometry in viewport coordinates, for drawing, hit tests and tests.
    int rowHeight() const;
    int captionHeight() const;
    int gutterWidth() const;
    int yForMinutes(int minutes) const;
    int minutesAt(int y) const;  // snapped down to the row
    QRect taskRect(int index) const;
    QRect dividerRect(int index, bool top) const;
    void scrollToMinutes(int minutes);

    // The row selection that a new block would cover.
    int selectionBegin() const { return selBegin_; }
    int selectionEnd() const { return selEnd_; }
    void setSelection(int beginMinutes, int endMinutes);

    bool isEditing() const { return editIndex_ >= 0; }
    // Ends a text edit in progress as Enter would, so typed text is never lost
    // when the program replaces the blocks.
    void finishEditing() { commitEdit(); }
    QLineEdit *editor() const { return editor_; }

signals:
    // existing: false for a block the user has just made, true for one changed.
    void MarkNewTask(int index, bool existing);
    void SaveTask(int index, int reserved, bool noRedraw, bool store);
    void DeleteTask(int index, int reserved);
    void MouseMove(int button, int shift, int x, int y);

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    void changeEvent(QEvent *e) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    friend class SSTasks;
    void tasksChanged();
    void updateGeometryOfRows();
    int firstMinutes() const;
    int lastMinutes() const;  // the end of the last shown hour
    int taskAt(const QPoint &pos) const;
    int dividerAt(const QPoint &pos, bool *top) const;
    std::vector<std::pair<int, int>> columnsOfTasks() const;  // (column, columns) per task
    // The blocks' rectangles with the view scrolled to its top, laid out once after
    // each change of the blocks' times, of the hours or fonts, or of the width.
    const std::vector<QRect> &layout() const;
    void invalidateLayout() { layoutValid_ = false; }

    // The grid's measures, worked out once per change of the hours, fonts or caption.
    struct Metrics {
        int first = 0, last = 1440;  // minutes shown
        int rowH = 22, captionH = 0, gutter = 56;
    };
    const Metrics &metrics() const;

    void startNewTask(const QString &initial);
    void startEdit(int index, const QString &replace, bool append);
    void commitEdit();
    void cancelEdit();
    void removeSelected();
    void userChanged(int index, bool existing, bool noRedraw);

    SSTasks tasks_;
    int selected_ = -1;
    QString firstHour_ = QStringLiteral("12:00 AM");
    QString lastHour_ = QStringLiteral("11:00 PM");
    QColor foreColor_ = Qt::black;
    QFont secondFont_;
    QString caption_;
    bool readOnly_ = false;

    int selBegin_ = -1, selEnd_ = -1;  // selected rows, minutes
    int anchor_ = -1;
    enum class Drag { None, Rows, Divider } drag_ = Drag::None;
    int dragIndex_ = -1;
    bool dragTop_ = false;
    int dragStartBegin_ = 0, dragStartEnd_ = 0;

    QLineEdit *editor_ = nullptr;
    int editIndex_ = -1;
    bool editIsNew_ = false;
    bool committing_ = false;
    bool scrolledOnce_ = false;
    bool forwardingKey_ = false;
    quint64 nextId_ = 1;
    mutable std::vector<QRect> layout_;
    mutable int layoutWidth_ = -1;
    mutable bool layoutValid_ = false;
    mutable Metrics metrics_;
    mutable bool metricsValid_ = false;
};

}  // namespace sscal
