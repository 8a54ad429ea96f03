/*
 * Builds modal boxes from captions and flags, runs them and reduces the result word to what each
 * caller asks for. Most calls go through makeBox and exec, either directly or by way of run. The
 * word mixes the pressed button's bit with the radio and check bits, so callers test bits rather
 * than compare whole values. A box closed without a button, or deleted while running, gives 0. The
 * two ask boxes at the end use QvMessageBox directly and load their radio state from the user's
 * settings, writing it back only after the first button.
 */
#include "ui/frame/MessageBoxes.h"

#include "app/UserPaths.h"
#include "ui/frame/PlainMessageBox.h"

#include <QPointer>
#include <QSettings>

#include <memory>

namespace {

// Built on the first call, since a QIcon needs the running application; later calls share the one
// copy.
const QIcon& standardIcon() {
    static const QIcon icon(QStringLiteral(":/public/icon.png"));
    return icon;
}

// A null caption means "leave that button's text alone"; an empty but non-null string would blank
// it. The order is first, second, third button, then check box, which the brace lists below rely
// on.
struct Captions {
    QString first, second, third, check;
};

// A box run with a parent dies with that parent, and the parent may go while the box runs (a
// login window closed by auto-login): the box is held by a guarded pointer and deleted only if it
// is still there.
template <class Box> class GuardedBox {
public:
    explicit GuardedBox(Box* box) : m_box(box) {}
    ~GuardedBox() { delete m_box.data(); }
    // The source must be emptied: its destructor runs when makeBox returns and would otherwise
    // delete the box just handed to the caller.
    GuardedBox(GuardedBox&& other) noexcept : m_box(other.m_box) { other.m_box.clear(); }
    GuardedBox(const GuardedBox&) = delete;
    GuardedBox& operator=(const GuardedBox&) = delete;
    GuardedBox& operator=(GuardedBox&&) = delete;
    Box* operator->() const { return m_box.data(); }
    // The box's answer; a box deleted while it ran answers 0, no button.
    int exec() const { return m_box ? m_box->exec() : 0; }
    // Needed after exec(), before the widgets are read again: the parent may have taken the box
    // with it in the meantime.
    explicit operator bool() const { return !m_box.isNull(); }

private:
    QPointer<Box> m_box;
};

// The common form: a plain box with the standard icon, title, text, captions and flags.
GuardedBox<PlainMessageBox> makeBox(QWidget* parent, const QString& title, const QString& text,
                                    const Captions& c, int flags) {
    GuardedBox<PlainMessageBox> box(new PlainMessageBox(parent, QString(), standardIcon()));
    box->setWinTitle(title);
    box->setText(text);
    if (!c.first.isNull())
        box->setYesText(c.first);
    if (!c.second.isNull())
        box->setNoText(c.second);
    if (!c.third.isNull())
        box->setOkText(c.third);
    if (!c.check.isNull())
        box->setCheckText(c.check);
    // The flags alone decide which buttons appear. A caption set for a button whose flag is
    // missing stays unseen.
    box->setButtons(flags);
    return box;
}

// The temporary box lives until exec() has returned, so the word is taken before the box is
// deleted.
int run(QWidget* parent, const QString& title, const QString& text, const Captions& c, int flags) {
    return makeBox(parent, title, text, c, flags).exec();
}

// Maps a word to a choice number by its button bits alone. For example 0x21 (first button, second
// radio) gives 0 and 0x22 gives 1. Both 0x24 (third button) and 0 (closed) give 2, so callers
// can't tell these two apart.
int choiceOf(int word) {
    if (word & QvMessageBox::FirstButton)
        return 0;
    if (word & QvMessageBox::SecondButton)
        return 1;
    return 2;
}

const QString kOk = QStringLiteral("确定");

} // namespace

int execOkBox(QWidget* parent, const QString& title, const QString& text, int flags) {
    return run(parent, title, text, {kOk, {}, {}, {}}, flags);
}

int execOkBoxForObject(QWidget* parent, const QString& title, const QString& text, int flags) {
    return execOkBox(parent, title, text, flags);
}

int execOkBoxWithIcon(QWidget* parent, const QIcon& icon, const QString& title, const QString& text,
                      int flags) {
    auto box = makeBox(parent, title, text, {kOk, {}, {}, {}}, flags);
    // setIcon is not virtual. The box is held as a PlainMessageBox, so its own version runs, swaps
    // the standard icon and fits the height again.
    box->setIcon(icon);
    return box.exec();
}

// Puts the close caption on the button that the flags show: with 0x04 the third button gets it,
// with 0x01 the first. If both bits are set the third gets it, and the first keeps the text it
// had.
static Captions closeCaptions(int flags) {
    const QString close = QStringLiteral("关闭");
    return (flags & QvMessageBox::ShowThird) ? Captions{{}, {}, close, {}} : Captions{close, {}, {}, {}};
}

int execCloseBox(QWidget* parent, const QString& title, const QString& text, int flags) {
    return run(parent, title, text, closeCaptions(flags), flags);
}

int execCloseBoxWithIcon(QWidget* parent, const QIcon& icon, const QString& title, const QString& text,
                         int flags) {
    auto box = makeBox(parent, title, text, closeCaptions(flags), flags);
    box->setIcon(icon);
    return box.exec();
}

int execOneButtonBox(QWidget* parent, const QString& title, const QString& text, const QString& firstText,
                     int flags) {
    return run(parent, title, text, {firstText, {}, {}, {}}, flags);
}

// The icon argument is not used; the box keeps the standard icon from makeBox. The first button's
// bit is returned within the raw word.
int execOneButtonBoxStdIcon(QWidget* parent, const QString& title, const QIcon&, const QString& text,
                            const QString& firstText, int flags) {
    return run(parent, title, text, {firstText, {}, {}, {}}, flags);
}

int execIconBox(QWidget* parent, const QString& title, const QString& text, const QString& firstText,
                int flags) {
    auto box = makeBox(parent, title, text, {firstText, {}, {}, {}}, flags);
    // A null icon hides the icon label, leaving only the text. The height fitted with the standard
    // icon stays, because fitTextLabel only raises it.
    box->setIcon(QIcon());
    return box.exec();
}

// Inverted answer: pressing the button gives false, while a closed or deleted box (word 0) gives
// true.
bool askOneButtonBox(QWidget* parent, const QString& title, const QString& text, const QString& firstText,
                     int flags) {
    return !(run(parent, title, text, {firstText, {}, {}, {}}, flags) & QvMessageBox::FirstButton);
}

// Inverted like askOneButtonBox: 0x21 gives false, and both 0x22 and 0 give true. Closing the box
// therefore counts the same as the second button.
bool askYesNoBox(QWidget* parent, const QString& title, const QString& text, const QString& firstText,
                 const QString& secondText, int flags) {
    return !(run(parent, title, text, {firstText, secondText, {}, {}}, flags) & QvMessageBox::FirstButton);
}

bool askTwoButtonBox(QWidget* parent, const QString& title, const QString& text, const QString& firstText,
                     const QString& secondText, int flags) {
    return askYesNoBox(parent, title, text, firstText, secondText, flags);
}

// True only for a real press of the second button. Closing the box gives false here, where
// askYesNoBox would give true, so the two can't be swapped.
bool askSecondButtonBox(QWidget* parent, const QString& title, const QString& text, const QString& firstText,
                        const QString& secondText, int flags) {
    const int word = run(parent, title, text, {firstText, secondText, {}, {}}, flags);
    return (word & QvMessageBox::SecondButton) && !(word & QvMessageBox::FirstButton);
}

// The two flag arguments are joined, so 0x01 and 0x02 show both buttons just as 0x03 would.
// Closing the box answers 2, the same as the second button.
int askYesNoPlain(QWidget* parent, const QString& title, const QString& text, int buttons, int moreButtons) {
    const int word =
        run(parent, title, text, {QStringLiteral("是"), QStringLiteral("否"), {}, {}}, buttons | moreButtons);
    return (word & QvMessageBox::FirstButton) ? 1 : 2;
}

int execTwoButtonBoxDefault(QWidget* parent, const QString& title, const QString& text,
                            const QString& firstText, const QString& secondText, int flags,
                            int defaultChoice) {
    const int word = run(parent, title, text, {firstText, secondText, {}, {}}, flags);
    if (word & QvMessageBox::FirstButton)
        return 1;
    if (word & QvMessageBox::SecondButton)
        return 2;
    // Reached only when no button was pressed. Only the lowest bit of defaultChoice counts: 1
    // gives 1, while 0 and 2 give 2.
    return (defaultChoice & 0x01) ? 1 : 2;
}

// Parent and icon are ignored. Without a parent the box can't be deleted along with the caller's
// window, and it shows the standard icon. The raw word is returned.
int execTwoButtonBoxNoParent(QWidget*, const QString& title, const QIcon&, const QString& text,
                             const QString& firstText, const QString& secondText, int flags) {
    return run(nullptr, title, text, {firstText, secondText, {}, {}}, flags);
}

int execThreeChoiceBox(QWidget* parent, const QString& title, const QString& text, const QString& firstText,
                       const QString& secondText, const QString& thirdText, int flags) {
    return choiceOf(run(parent, title, text, {firstText, secondText, thirdText, {}}, flags));
}

// Here 2 can only mean that the box ended without the first or second button, as no third caption
// is set; a caller should treat it as no choice.
int execTwoButtonChoiceBox(QWidget* parent, const QString& title, const QString& text,
                           const QString& firstText, const QString& secondText, int flags) {
    return choiceOf(run(parent, title, text, {firstText, secondText, {}, {}}, flags));
}

// Returns the raw word, so the tick comes with the button: first button with the box ticked and
// the second radio at its default is 0x20 | 0x08 | 0x01 = 0x29. Closing gives 0, which drops the
// tick as well. The check box is visible only if flags holds ShowCheckBox.
int execCheckBoxBox(QWidget* parent, const QString& title, const QString& text, const QString& checkText,
                    const QString& firstText, const QString& secondText, int flags) {
    return run(parent, title, text, {firstText, secondText, {}, checkText}, flags);
}

int execCheckBoxBoxNoParent(QWidget*, const QString& title, const QIcon&, const QString& text,
                            const QString& checkText, const QString& firstText, const QString& secondText,
                            int flags) {
    return run(nullptr, title, text, {firstText, secondText, {}, checkText}, flags);
}

void showOkBox(QWidget* parent, const QString& title, const QString& text, int flags) {
    auto* box = new PlainMessageBox(parent, QString(), standardIcon());
    // The constructor makes every box application-modal, so this must be undone before show(); a
    // change of modality on a visible window has no effect until it is shown again.
    box->setModal(false);
    box->setWindowModality(Qt::NonModal);
    // Nothing here keeps the pointer, so the box must free itself. done() honours this attribute
    // too, so a button press deletes the box as closing does.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWinTitle(title);
    box->setText(text);
    box->setYesText(kOk);
    box->setButtons(flags);
    box->show();
}

namespace {
// The per-user settings file; without a signed-in user there is none, and the defaults apply.
std::unique_ptr<QSettings> userSettings() {
    // Callers must test the result for null. Each call opens its own QSettings, and values set on
    // it are written out at the latest when it is destroyed at the end of the caller's if block.
    const QString path = userFilePath(1);
    if (path.isEmpty())
        return nullptr;
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
}
} // namespace

// The answer is the raw word. The box has a caller-given parent and so is guarded, unlike the one
// in askCloseMainWindowBox.
int askCloseTaskBox(const QString& title, const QIcon& icon, const QString& firstRadioText,
                    const QString& secondRadioText, const QString& checkText, const QString& firstText,
                    const QString& secondText, QWidget* parent, int flags) {
    GuardedBox<QvMessageBox> box(new QvMessageBox(parent));
    box->setWinTitle(title);
    box->setIcon(icon);
    box->setFirstRadioText(firstRadioText);
    box->setSecondRadioText(secondRadioText);
    box->setCheckText(checkText);
    box->setYesText(firstText);
    box->setNoText(secondText);
    box->setButtons(flags);

    // True stands when there is no settings file or the key is missing, so the first radio is then
    // preselected.
    bool closeAll = true;
    if (auto settings = userSettings())
        closeAll = settings->value(QStringLiteral("isCloseAllOnCloseTask"), true).toBool();
    box->setFirstRadioChecked(closeAll);
    box->setSecondRadioChecked(!closeAll);

    const int word = box.exec();
    // Other answers leave the stored choice untouched. The box is checked as well because its
    // widgets are read below. The settings are looked up afresh, so the values go to the file that
    // applies now, not the one from before the box ran.
    if ((word & QvMessageBox::FirstButton) && box) {
        if (auto settings = userSettings()) {
            settings->setValue(QStringLiteral("isCloseAllOnCloseTask"), box->isFirstRadioChecked());
            // Saved as a Qt::CheckState number, 2 when ticked and 0 when not, unlike the
            // true/false stored by the key above.
            settings->setValue(QStringLiteral("isNotPromptOnCloseTask"), box->checkState());
        }
    }
    return word;
}

int askCloseMainWindowBox(const QString& title, const QIcon& icon, const QString& checkText,
                          const QString& firstText, const QString& secondText, int flags) {
    // With no parent to delete it, the box can live on the stack, and its widgets are still there
    // to read after exec().
    QvMessageBox box(nullptr);
    box.setWinTitle(title);
    box.setIcon(icon);
    box.setCheckText(checkText);
    box.setYesText(firstText);
    box.setNoText(secondText);
    box.setButtons(flags);

    // Each radio has a key of its own here. These defaults match the state the constructor sets
    // up, second radio on, so without stored values the two setters below change nothing.
    bool offPlate = false;
    bool closeClick = true;
    if (auto settings = userSettings()) {
        offPlate = settings->value(QStringLiteral("offplatedisplay"), false).toBool();
        closeClick = settings->value(QStringLiteral("closeclickdisplay"), true).toBool();
    }
    box.setFirstRadioChecked(offPlate);
    box.setSecondRadioChecked(closeClick);

    const int word = box.exec();
    if (word & QvMessageBox::FirstButton) {
        if (auto settings = userSettings()) {
            settings->setValue(QStringLiteral("offplatedisplay"), box.isFirstRadioChecked());
            settings->setValue(QStringLiteral("closeclickdisplay"), box.isSecondRadioChecked());
        }
    }
    // The tick is not saved here; the caller finds it in the CheckBoxChecked bit of the word.
    return word;
}
