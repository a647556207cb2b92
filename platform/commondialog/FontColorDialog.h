#pragma once
// The font dialog of the common dialog: a font family, a size (only from the
// lower to the upper limit when limits are given), bold and italic, and with
// effects also underline, strike-out and a text colour from the sixteen basic
// colours. The Apply button, when shown, applies nothing: callers that offered it
// never used it.
#include "platform/commondialog/CommonDialog.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace commondialog {

class FontColorDialog : public QDialog {
    Q_OBJECT
public:
    explicit FontColorDialog(const FontRequest &request, QWidget *parent = nullptr);

    // The choice as the controls hold it, the size clamped to the limits.
    FontChoice choice() const;

    // The basic colours offered, as (name, r + 256 g + 65536 b).
    static const std::vector<std::pair<QString, int>> &BasicColors();

    QListWidget *familyList() const { return families_; }
    QComboBox *sizeBox() const { return sizes_; }
    QCheckBox *boldBox() const { return bold_; }
    QCheckBox *italicBox() const { return italic_; }
    QComboBox *colorBox() const { return colors_; }

private:
    void updateSample();
    void selectFamily(const QString &name);

    FontRequest request_;
    QLineEdit *familyEdit_ = nullptr;
    QListWidget *families_ = nullptr;
    QComboBox *sizes_ = nullptr;
    QCheckBox *bold_ = nullptr;
    QCheckBox *italic_ = nullptr;
    QCheckBox *underline_ = nullptr;
    QCheckBox *strikethru_ = nullptr;
    QComboBox *colors_ = nullptr;
    QLabel *sample_ = nullptr;
};

}  // namespace commondialog
