#pragma once
// Message and input boxes: a style made of buttons, icon
// and modality, and a result naming the button pressed. A backend shows them: the
// real one uses Qt's dialogs; tests install a scripted one.
#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace dialogs {

enum Style : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbSystemModal = 4096,
};

enum Result : int { vbOK = 1, vbCancel = 2, vbYes = 6, vbNo = 7 };

struct BoxRequest {
    QString text;
    QString title;  // already defaulted to the program's title
    int style = vbOKOnly;
    bool isInput = false;
    bool waits = true;    // false: shown by MsgBoxModeless or MsgBoxUnasked, the caller went on
    bool unasked = false; // shown by MsgBoxUnasked: the program's own, not an answer to the user
    QString defaultText;  // input boxes

    int buttons() const { return style & 7; }
    int icon() const { return style & 0x70; }
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual int messageBox(const BoxRequest &request) = 0;
    // Shows an OK box and returns at once; the box stays until it is closed.
    // An unasked one is shown as the program's own (dialogs::ShowUnasked), any
    // other as the answer to the user's command (dialogs::ShowAsked).
    virtual void modelessBox(const BoxRequest &request) = 0;
    // Cancel gives "".
    virtual QString inputBox(const BoxRequest &request) = 0;
};

// Installs a backend and returns the previous one; nullptr restores the real one.
std::unique_ptr<Backend> SetBackend(std::unique_ptr<Backend> backend);

// The title used when a box is given none.
void SetProgramTitle(const QString &title);
QString ProgramTitle();

// A box with Yes and No and no Cancel (vbYesNo) is answered by one of its
// buttons only: Esc and the window's close button do nothing, so a reflexive Esc
// never gives an answer, No among them, that the user did not choose.
int MsgBox(const QString &text, int style = vbOKOnly, const QString &title = QString());
// A box the program shows by itself (a reminder come due, a device lost), not
// in answer to something the user did: it tells with an OK button without
// waiting, as MsgBoxModeless does, and comes up as every window the program
// opens by itself (dialogs::ShowUnasked, platform/dialogs/KeysWhileNew.h): on
// top, open until the user answers it, and taking no key until the user goes
// to it, so typing meant for another window goes on there and cannot answer it.
void MsgBoxUnasked(const QString &text, int style = vbOKOnly, const QString &title = QString());
// Tells the user in a box with an OK button without waiting for it: the caller
// goes on (a print job that is running keeps printing) while the box stays on
// the screen until the user closes it. It answers the user's command: it comes
// up at once, active, and takes the keys typed after the command, Enter closing
// it (platform/dialogs/KeysToAsked.h). Told again while it is still open, the
// same text brings that box to the front rather than stacking a second one.
void MsgBoxModeless(const QString &text, int style = vbOKOnly, const QString &title = QString());
QString InputBox(const QString &prompt, const QString &title = QString(), const QString &defaultText = QString());

}  // namespace dialogs
