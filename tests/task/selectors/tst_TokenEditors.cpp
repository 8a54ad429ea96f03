// The person and mail address token editors: the edit-token alternation through sequences of
// operations, completion and picks, the separators and the address rule, keys at the text ends,
// and the signals each operation gives.
#include <QSignalSpy>
#include <QTest>

#include <ctime>

#include "SelectorFixture.h"
#include "contacts/Im_UserItemData.h"
#include "task/selectors/MailAddrDisp.h"
#include "task/selectors/MailAddrEdit.h"
#include "task/selectors/MailAddrEditBox.h"
#include "task/selectors/MailAddrList.h"
#include "task/selectors/MailAddrText.h"
#include "task/selectors/UserDisp.h"
#include "task/selectors/UserEdit.h"
#include "task/selectors/UserList.h"
#include "task/selectors/UserListEditBox.h"
#include "ui/frame/FlowLayout.h"

namespace {

// Edits at even indexes, tokens at odd ones, an edit first and last, the count kept.
template <class Box, class Edit, class Token> QString alternationFault(const Box& box) {
    // An edit stands on either side of each token, so n tokens need n + 1 edits: two tokens make
    // edit, token, edit, token, edit, which is five items.
    const FlowLayout* l = box.flowLayout();
    if (l->count() != 2 * box.tokenCount() + 1)
        return QStringLiteral("%1 items for %2 tokens").arg(l->count()).arg(box.tokenCount());
    for (int i = 0; i < l->count(); ++i) {
        QWidget* w = l->itemAt(i)->widget();
        // The cast gives null for a widget of another class, so a token at an even index or an
        // edit at an odd one is reported with its index. An empty result means the structure
        // holds.
        const bool ok = i % 2 ? qobject_cast<Token*>(w) != nullptr : qobject_cast<Edit*>(w) != nullptr;
        if (!ok)
            return QStringLiteral("wrong widget at %1").arg(i);
    }
    return QString();
}

// Gives null when the widget at i is not of the Edit class, as at the odd indexes where tokens
// stand. The index must lie inside the layout, because the item is used without a check.
template <class Edit> Edit* editAt(const FlowLayout* l, int i) {
    return qobject_cast<Edit*>(l->itemAt(i)->widget());
}

// Lists the ids in the order in which the tokens are shown, which the sequence tests rely on.
QStringList idsOf(const UserListEditBox& box) {
    QStringList ids;
    box.getUserIds(ids);
    return ids;
}

QStringList spyTexts(const QSignalSpy& spy) {
    QStringList out;
    for (const QList<QVariant>& a : spy)
        out << a.at(0).toString() + "|" + a.at(1).toString() + "|" + a.at(2).toString();
    return out;
}

// Reads the CPU time this thread has used, in milliseconds: 2 s and 500 000 000 ns give 2500. Time
// spent asleep or waiting for other processes is left out; only the difference of two readings is
// of use.
double cpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Reads the items themselves, so it works for a hidden list too; a search without matches has to
// give no rows here.
QStringList rowsOf(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

} // namespace

// Each test builds its own box and reads the people from one shared hub. The hub is not changed by
// these tests, so they do not depend on their order.
class tst_TokenEditors : public QObject {
    Q_OBJECT
    std::unique_ptr<SelectorFixture> m_f;
    Im_UserListManager* m_hub = nullptr;

    // The user map has to be set before any id is added, since an id the map does not know is
    // skipped. The box is shown so that the visibility of its suggestion list can be tested.
    void userBox(UserListEditBox& box) {
        box.setUserMap(m_hub->allUserItems());
        box.resize(300, 80);
        box.show();
    }

private slots:
    void initTestCase() {
        m_f = std::make_unique<SelectorFixture>();
        m_hub = m_f->loadHub();
        QVERIFY(m_hub->isInitFinished());
    }
    void cleanupTestCase() { m_f.reset(); }

    // Person editor: sequences of operations, each followed by the ids shown and the structure.
    void personOperationSequences_data() {
        // An operation is a verb, a blank and an argument: ids parted by commas for add, set and
        // remove, a layout index for the key verbs. With u1 and u2 shown, index 0 is the first
        // edit, 1 is u1, 2 the edit between, 3 is u2 and 4 the last edit.
        QTest::addColumn<QStringList>("ops");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("deleted");
        QTest::newRow("add, unknown and repeated ids skipped")
            << QStringList{"add u1,ghost,u2,u1"} << QStringList{"u1", "u2"} << QStringList{"u1", "u2"}
            << QStringList{};
        // Going from u1, u3 to u1, u2 must report u3 as deleted and u2 as added; u1 stays and
        // gives no second signal.
        QTest::newRow("set gives only the difference")
            << QStringList{"add u1,u3", "set u1,u2"} << QStringList{"u1", "u2"}
            << QStringList{"u1", "u3", "u2"} << QStringList{"u3"};
        QTest::newRow("remove the first token, then an id not shown")
            << QStringList{"add u1,u2,u3", "remove u1", "remove ghost"} << QStringList{"u2", "u3"}
            << QStringList{"u1", "u2", "u3"} << QStringList{"u1"};
        // Index 4 is the edit behind the second token, so the key takes away the token at index 3,
        // which is u2.
        QTest::newRow("backspace at the start of an edit removes the token before it")
            << QStringList{"add u1,u2", "backspace 4"} << QStringList{"u1"} << QStringList{"u1", "u2"}
            << QStringList{"u2"};
        QTest::newRow("delete at the end of an edit removes the token after it")
            << QStringList{"add u1,u2", "delete 0"} << QStringList{"u2"} << QStringList{"u1", "u2"}
            << QStringList{"u1"};
        // Here the key goes to the token widget itself: index 3 is u2, and u1 and u3 close up
        // around the gap.
        QTest::newRow("delete on a focused token")
            << QStringList{"add u1,u2,u3", "tokendelete 3"} << QStringList{"u1", "u3"}
            << QStringList{"u1", "u2", "u3"} << QStringList{"u2"};
        // There is no token before the edit at 0 and, with one token shown, none after the edit at
        // 2, so neither key may remove anything or give a signal.
        QTest::newRow("ends do nothing") << QStringList{"add u1", "backspace 0", "delete 2"}
                                         << QStringList{"u1"} << QStringList{"u1"} << QStringList{};
        QTest::newRow("set to nothing") << QStringList{"add u1,u2", "set "} << QStringList{}
                                        << QStringList{"u1", "u2"} << QStringList{"u1", "u2"};
    }
    void personOperationSequences() {
        QFETCH(QStringList, ops);
        QFETCH(QStringList, ids);
        QFETCH(QStringList, added);
        QFETCH(QStringList, deleted);
        UserListEditBox box;
        userBox(box);
        QSignalSpy adds(&box, &UserListEditBox::availableMailAdd);
        QSignalSpy dels(&box, &UserListEditBox::availableMailDelete);
        for (const QString& op : ops) {
            const QString verb = op.section(' ', 0, 0);
            const QString arg = op.section(' ', 1);
            // Splitting an empty string gives a list with one empty entry, not an empty list, so
            // "set " is turned into an empty list by hand.
            const QStringList list = arg.isEmpty() ? QStringList() : arg.split(',');
            if (verb == "add")
                box.addUserIds(list);
            else if (verb == "remove")
                box.removeUserIds(list);
            else if (verb == "set")
                box.setUserIds(list);
            else if (verb == "backspace" || verb == "delete" || verb == "tokendelete") {
                QWidget* w = box.flowLayout()->itemAt(arg.toInt())->widget();
                // The keys act on a neighbouring token only from the end of the text that faces
                // it, so the cursor goes to the start for backspace and to the end for delete.
                if (auto* e = qobject_cast<QLineEdit*>(w))
                    e->setCursorPosition(verb == "delete" ? e->text().size() : 0);
                QTest::keyClick(w, verb == "backspace" ? Qt::Key_Backspace : Qt::Key_Delete);
            }
            // Checked after each step and not just at the end, so the message names the operation
            // that first broke the alternation.
            const QString fault = alternationFault<UserListEditBox, UserEdit, UserDisp>(box);
            QVERIFY2(fault.isEmpty(), qPrintable(op + ": " + fault));
        }
        QCOMPARE(idsOf(box), ids);
        // The third signal argument is the id. Both lists keep the order of the signals, so they
        // check the order of the changes as well as their number.
        QStringList addedIds, deletedIds;
        for (const QList<QVariant>& a : adds)
            addedIds << a.at(2).toString();
        for (const QList<QVariant>& a : dels)
            deletedIds << a.at(2).toString();
        QCOMPARE(addedIds, added);
        QCOMPARE(deletedIds, deleted);
        // The placeholder shows only without tokens.
        UserEdit* first = editAt<UserEdit>(box.flowLayout(), 0);
        // Both sides are truth values: with tokens the placeholder must be empty, without tokens
        // it must have text.
        QCOMPARE(first->placeholderText().isEmpty(), !ids.isEmpty());
    }

    // A token keeps the person's data in plain widget properties: the name with a semicolon as
    // text, the mail address as tool tip and the id as whatsThis. The delete signal must still
    // deliver all three for a token that is being removed.
    void personTokensCarryNameMailAndId() {
        UserListEditBox box;
        userBox(box);
        QSignalSpy dels(&box, &UserListEditBox::availableMailDelete);
        box.addUserIds({"u1", "u3"});
        auto* token = qobject_cast<UserDisp*>(box.flowLayout()->itemAt(1)->widget());
        QCOMPARE(token->text(), QStringLiteral("张伟;"));
        QCOMPARE(token->toolTip(), QStringLiteral("zhangwei@demo.local"));
        QCOMPARE(token->whatsThis(), QStringLiteral("u1"));
        QStringList mails;
        box.getUserMails(mails);
        QCOMPARE(mails, QStringList{"zhangwei@demo.local"}); // 李娜 has none
        box.removeUserIds({"u1"});
        QCOMPARE(spyTexts(dels), QStringList{"张伟|zhangwei@demo.local|u1"});
    }

    void completionIsCaseSensitiveOnPinyinAndShortId_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("initials") << "zw" << QStringList{"张伟<1001>", "赵文<1004>"};
        QTest::newRow("capital initials find no pinyin") << "ZW" << QStringList{};
        QTest::newRow("full pinyin inside") << "fang" << QStringList{"王芳<1002>"};
        // The short id is matched anywhere in it: "100" is part of 1000 to 1004, which makes five
        // rows, but not of Zoe's 2005.
        QTest::newRow("short id part")
            << "100" << QStringList{"我<1000>", "张伟<1001>", "王芳<1002>", "李娜<1003>", "赵文<1004>"};
        // The two rows for Zoe reach the same person in different ways: "Zo" matches the name as
        // written, "zo" the lower-case pinyin. Neither match ignores case.
        QTest::newRow("Latin name as typed") << "Zo" << QStringList{"Zoe<2005>"};
        QTest::newRow("Latin name by lower-case pinyin") << "zo" << QStringList{"Zoe<2005>"};
        QTest::newRow("nothing") << "qqq" << QStringList{};
    }
    void completionIsCaseSensitiveOnPinyinAndShortId() {
        QFETCH(QString, typed);
        QFETCH(QStringList, rows);
        UserListEditBox box;
        userBox(box);
        QSignalSpy adds(&box, &UserListEditBox::availableMailAdd);
        UserEdit* edit = editAt<UserEdit>(box.flowLayout(), 0);
        QTest::keyClicks(edit, typed);
        QCOMPARE(rowsOf(box.suggestionList()), rows);
        QCOMPARE(box.suggestionList()->isVisible(), !rows.isEmpty());
        QCOMPARE(adds.count(), 0); // typing gives no token and no signal
        QCOMPARE(box.tokenCount(), 0);
    }

    void pickAddsOneTokenAndOneSignal() {
        UserListEditBox box;
        userBox(box);
        QSignalSpy adds(&box, &UserListEditBox::availableMailAdd);
        UserEdit* edit = editAt<UserEdit>(box.flowLayout(), 0);
        QTest::keyClicks(edit, "zw");
        // The first row is current when the list opens, so one Down moves from 张伟 to 赵文, and
        // Return then picks u4.
        QTest::keyClick(box.suggestionList(), Qt::Key_Down);
        QTest::keyClick(box.suggestionList(), Qt::Key_Return);
        // A pick hands over what the row shows, the name and the short id. A token made by
        // addUserIds carries the mail address in that place, as u1 does in
        // personTokensCarryNameMailAndId.
        QCOMPARE(spyTexts(adds), QStringList{"赵文|1004|u4"});
        QCOMPARE(edit->text(), QString());
        QCOMPARE(idsOf(box), QStringList{"u4"});
        // The typing edit follows the new token.
        QCOMPARE(box.flowLayout()->indexOf(edit), 2);
        // The same person again only clears the edit.
        QTest::keyClicks(edit, "zhaow");
        QTest::keyClick(box.suggestionList(), Qt::Key_Return);
        QCOMPARE(adds.count(), 1);
        QCOMPARE(edit->text(), QString());
        QVERIFY((alternationFault<UserListEditBox, UserEdit, UserDisp>(box)).isEmpty());
        QTest::keyClicks(edit, "10");
        QCOMPARE(box.suggestionList()->count(), 5);
        // Up to seven matches the list is as high as its rows plus 3 pixels; five people have a
        // short id with "10" in it.
        QCOMPARE(box.suggestionList()->height(), box.suggestionList()->sizeHintForRow(0) * 5 + 3);
        // Escape goes back to the edit, which keeps its text.
        QTest::keyClick(box.suggestionList(), Qt::Key_Escape);
        QVERIFY(!box.suggestionList()->isVisible());
        QCOMPARE(edit->text(), QStringLiteral("10"));
    }

    void moreThanSevenMatchesScroll() {
        QMap<QString, Im_UserItemData*> users;
        // Owns the people, while the map holds only bare pointers. It is declared before the box
        // and so destroyed after it.
        std::vector<std::unique_ptr<Im_UserItemData>> owned;
        for (int i = 0; i < 10; ++i) {
            owned.push_back(std::make_unique<Im_UserItemData>(QStringLiteral("p%1").arg(i),
                                                              QStringLiteral("同事%1").arg(i), QString(),
                                                              QString(), QString(), QString(), 1));
            owned.back()->setSimpleId(QStringLiteral("90%1").arg(i));
            users.insert(owned.back()->id(), owned.back().get());
        }
        UserListEditBox box;
        box.setUserMap(users);
        box.show();
        QTest::keyClicks(editAt<UserEdit>(box.flowLayout(), 0), "90");
        QCOMPARE(box.suggestionList()->count(), 10);
        // Ten rows match, yet the height stops at seven rows plus the 3 pixels; the other three
        // are reached by scrolling.
        QCOMPARE(box.suggestionList()->height(), box.suggestionList()->sizeHintForRow(0) * 7 + 3);
        // A letter typed while the list is open lands in the edit and refills the list.
        QTest::keyClick(box.suggestionList(), Qt::Key_9);
        QCOMPARE(editAt<UserEdit>(box.flowLayout(), 0)->text(), QStringLiteral("909"));
        QCOMPARE(rowsOf(box.suggestionList()), QStringList{"同事9<909>"});
    }

    // In this mode a pick rewrites the one token in place. Only the add signal comes, with no
    // delete signal for the person replaced, so a listener has to read an add as the new whole
    // value.
    void singleUserModeRewritesTheToken() {
        UserListEditBox box;
        userBox(box);
        box.setSingleUser(true);
        // Added before the spies exist, so they count only what the pick itself sends.
        box.addUserIds({"u1"});
        QSignalSpy adds(&box, &UserListEditBox::availableMailAdd);
        QSignalSpy dels(&box, &UserListEditBox::availableMailDelete);
        UserEdit* edit = editAt<UserEdit>(box.flowLayout(), 2);
        QTest::keyClicks(edit, "wangf");
        QTest::keyClick(box.suggestionList(), Qt::Key_Return);
        QCOMPARE(idsOf(box), QStringList{"u2"});
        QCOMPARE(box.tokenCount(), 1);
        QCOMPARE(spyTexts(adds), QStringList{"王芳|1002|u2"});
        QCOMPARE(dels.count(), 0);
        auto* token = qobject_cast<UserDisp*>(box.flowLayout()->itemAt(1)->widget());
        QCOMPARE(token->text(), QStringLiteral("王芳;"));
        QCOMPARE(token->toolTip(), QStringLiteral("1002"));
    }

    // Removing a token also leaves one edit too many, so the two around it become one. The edit
    // with the cursor survives, takes the other's text in front of its own, and keeps the cursor
    // at the seam: "ab" and "cd" give "abcd" with the cursor at 2.
    void backspaceJoinsTheTextBeforeTheToken() {
        UserListEditBox box;
        userBox(box);
        box.addUserIds({"u1"});
        editAt<UserEdit>(box.flowLayout(), 0)->setText("ab");
        UserEdit* after = editAt<UserEdit>(box.flowLayout(), 2);
        after->setText("cd");
        after->setCursorPosition(0);
        QTest::keyClick(after, Qt::Key_Backspace);
        QCOMPARE(box.tokenCount(), 0);
        QCOMPARE(after->text(), QStringLiteral("abcd"));
        QCOMPARE(after->cursorPosition(), 2);
        // Backspace inside the text deletes a character and reports nothing.
        QTest::keyClick(after, Qt::Key_Backspace);
        QCOMPARE(after->text(), QStringLiteral("acd"));
    }

    void escapeTravelsOnToTheParent() {
        QWidget parent;
        UserListEditBox box(&parent);
        box.setUserMap(m_hub->allUserItems());
        QSignalSpy esc(&box, &UserListEditBox::sigAcceptEscKeyPress);
        QTest::keyClick(editAt<UserEdit>(box.flowLayout(), 0), Qt::Key_Escape);
        QCOMPARE(esc.count(), 1);
    }

    // The id decides how a token looks: without one the text is red and the tool tip and whatsThis
    // stay empty, even when a tip is passed in. setUser applies the same rule again, so a token
    // can change either way.
    void tokenLooksAndKeys() {
        UserDisp noId("某人;", "tip", QString(), 20);
        QCOMPARE(noId.palette().color(QPalette::Text), QColor(Qt::red));
        QVERIFY(noId.toolTip().isEmpty() && noId.whatsThis().isEmpty());
        UserDisp token("张伟;", "", "u1", 20);
        token.setUser("王芳;", QString(), "u2");
        QCOMPARE(token.whatsThis(), QStringLiteral("u2"));
        QCOMPARE(token.palette().color(QPalette::Text), QColor(Qt::black));
        token.setUser("x;", "m", QString());
        QVERIFY(token.toolTip().isEmpty() && token.whatsThis().isEmpty());
        QSignalSpy del(&token, &UserDisp::deleteDisp);
        QTest::keyClicks(&token, "abc");
        // Paste is tried as well as typing, since either could change the text of an editable
        // field; only Delete has an effect, and it asks for removal by signal.
        QTest::keyClick(&token, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(token.text(), QStringLiteral("x;"));
        QTest::keyClick(&token, Qt::Key_Delete);
        QCOMPARE(del.count(), 1);
        UserEdit empty(QString(), 20);
        // With neither text nor placeholder the edit shrinks to its smallest width. An empty edit
        // stands between neighbouring tokens, so this width shows as the gap between them.
        empty.setPlaceholder(QString());
        QCOMPARE(empty.width(), 5);
    }

    // Mail address editor.
    void addressRule_data() {
        // The rows draw the line around the rule: a plus sign is accepted before the at sign but
        // refused after it, the domain needs at least two parts, no part between dots may be
        // empty, and blanks or Chinese characters refuse the whole text.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "wangfang@demo.local" << true;
        QTest::newRow("dots and dashes") << "wang.fang-1_x@mail.demo-co.cn" << true;
        QTest::newRow("plus in the local part") << "wang+news@demo.cn" << true;
        QTest::newRow("plus in the domain") << "wang@de+mo.cn" << false;
        QTest::newRow("single domain part") << "wang@localhost" << false;
        QTest::newRow("two at signs") << "a@b@c.cn" << false;
        QTest::newRow("empty local part") << "@demo.cn" << false;
        QTest::newRow("leading dot") << ".a@demo.cn" << false;
        QTest::newRow("double dot") << "a..b@demo.cn" << false;
        QTest::newRow("trailing dot") << "a@demo.cn." << false;
        QTest::newRow("blank inside") << "a b@demo.cn" << false;
        QTest::newRow("Chinese") << "王@demo.cn" << false;
        QTest::newRow("upper case") << "Wang@Demo.CN" << true;
        QTest::newRow("empty") << "" << false;
    }
    void addressRule() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(MailAddrText::isValidAddress(text), valid);
    }

    void rowTextReadsBack_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("mail");
        QTest::newRow("plain") << "王芳<wangfang@demo.local>"
                               << "王芳"
                               << "wangfang@demo.local";
        // The name ends at the first "<", so a name that contains one is cut there and its rest
        // moves into the mail part. suggestionsAndPicks meets the same case with the contact named
        // A<B.
        QTest::newRow("name with <") << "A<B<x@y.cn>"
                                     << "A"
                                     << "B<x@y.cn";
        QTest::newRow("name with >") << "A>B<x@y.cn>"
                                     << "A>B"
                                     << "x@y.cn>";
        // Text without brackets is returned as both name and mail, so a caller gets a value in
        // either field.
        QTest::newRow("no brackets") << "plain"
                                     << "plain"
                                     << "plain";
        QTest::newRow("no closing") << "n<m@x.cn"
                                    << "n"
                                    << "m@x.cn";
    }
    void rowTextReadsBack() {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QFETCH(QString, mail);
        const MailAddrText::Row row = MailAddrText::readRow(text);
        QCOMPARE(row.name, name);
        QCOMPARE(row.mail, mail);
    }

    void separatorsFinishATypedAddress_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QStringList>("valid");
        QTest::addColumn<QString>("left");
        QTest::newRow(";") << "a@b.cn"
                           << ";" << QStringList{"a@b.cn"} << "";
        QTest::newRow("；") << "a@b.cn"
                            << "；" << QStringList{"a@b.cn"} << "";
        QTest::newRow(",") << "a@b.cn"
                           << "," << QStringList{"a@b.cn"} << "";
        QTest::newRow("，") << "a@b.cn"
                            << "，" << QStringList{"a@b.cn"} << "";
        QTest::newRow("blank") << "a@b.cn"
                               << " " << QStringList{"a@b.cn"} << "";
        QTest::newRow("tab") << "a@b.cn"
                             << "\t" << QStringList{"a@b.cn"} << "";
        QTest::newRow("plus address") << "a+b@c.cn"
                                      << ";" << QStringList{"a+b@c.cn"} << "";
        // A refused text keeps the separator that was typed after it, so nothing the user entered
        // is lost.
        QTest::newRow("invalid stays with its separator") << "not-an-address"
                                                          << ";" << QStringList{} << "not-an-address;";
        // The finishing separator makes the box judge the whole text as one address, and two
        // addresses with a semicolon between them are not one. Such a list is taken apart only
        // when the send finishes the text, as the next test shows.
        QTest::newRow("pasted list stays whole") << "a@b.cn;c@d.cn"
                                                 << ";" << QStringList{} << "a@b.cn;c@d.cn;";
        QTest::newRow("blank text") << " "
                                    << ";" << QStringList{} << " ;";
    }
    void separatorsFinishATypedAddress() {
        QFETCH(QString, typed);
        QFETCH(QString, separator);
        QFETCH(QStringList, valid);
        QFETCH(QString, left);
        MailAddrEditBox box;
        box.show();
        QSignalSpy adds(&box, &MailAddrEditBox::availableMailAdd);
        MailAddrEdit* edit = editAt<MailAddrEdit>(box.flowLayout(), 0);
        // The text goes in as one piece and the separator as a second one, so the separator is the
        // last character of the insertion that finishes the address.
        edit->insert(typed);
        edit->insert(separator);
        QStringList got;
        box.getValidMailAddrs(got);
        QCOMPARE(got, valid);
        // A typed address becomes a token without the add signal; only picks and the bulk calls
        // announce theirs.
        QCOMPARE(adds.count(), 0);
        QCOMPARE(edit->text(), left);
        QVERIFY((alternationFault<MailAddrEditBox, MailAddrEdit, MailAddrDisp>(box)).isEmpty());
        if (!valid.isEmpty()) {
            auto* token = qobject_cast<MailAddrDisp*>(box.flowLayout()->itemAt(1)->widget());
            QCOMPARE(token->text(), valid.first() + ";");
            QCOMPARE(box.flowLayout()->indexOf(edit), 2); // the typing edit follows the token
        }
    }

    // What the send takes of a field's typed text: addresses closed by a separator are tokens
    // already; the rest becomes tokens too when all of it is addresses, else the send is refused
    // and the text stays.
    void typedAddressesAtTheSend_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QStringList>("valid");
        QTest::addColumn<QString>("left");
        // The typed column is entered key by key, so each semicolon finishes its address at once.
        // The pasted column goes in as one piece and is still whole text when the send looks at
        // it.
        QTest::newRow("closed tokens") << "a@x.cn;b@y.cn;"
                                       << "" << false << QStringList{"a@x.cn", "b@y.cn"} << "";
        QTest::newRow("pending address") << "a@x.cn;b@y.cn;c@z.cn"
                                         << "" << false << QStringList{"a@x.cn", "b@y.cn", "c@z.cn"} << "";
        QTest::newRow("pending address between blanks")
            << "a@x.cn; c@z.cn "
            << "" << false << QStringList{"a@x.cn", "c@z.cn"} << "";
        QTest::newRow("blanks only") << "a@x.cn;   "
                                     << "" << false << QStringList{"a@x.cn"} << "";
        QTest::newRow("pasted list") << ""
                                     << "c@z.cn，d@w.cn" << false << QStringList{"c@z.cn", "d@w.cn"} << "";
        // The token finished earlier stays when the rest is refused; only the text behind it holds
        // up the send.
        QTest::newRow("pending invalid text") << "a@x.cn;c@z"
                                              << "" << true << QStringList{"a@x.cn"} << "c@z";
        QTest::newRow("pending name") << "a@x.cn;"
                                      << "王芳" << true << QStringList{"a@x.cn"} << "王芳";
        QTest::newRow("pasted list with one invalid")
            << ""
            << "c@z.cn;bad" << true << QStringList{} << "c@z.cn;bad";
    }
    void typedAddressesAtTheSend() {
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        QFETCH(bool, refused);
        QFETCH(QStringList, valid);
        QFETCH(QString, left);
        MailAddrEditBox box;
        box.show();
        MailAddrEdit* edit = editAt<MailAddrEdit>(box.flowLayout(), 0);
        QTest::keyClicks(edit, typed);
        edit->insert(pasted);
        // The call names the edit whose text stands in the way, so a caller can take the user to
        // it. It comes first, and the text is turned into tokens only when this edit is not
        // returned.
        QCOMPARE(box.typedNonRecipient() == edit, refused);
        if (!refused)
            box.finishTypedRecipients();
        QStringList got;
        box.getValidMailAddrs(got);
        QCOMPARE(got, valid);
        QCOMPARE(edit->text(), left);
        // The new tokens go in before the edit, which stays the last item however many addresses
        // its text held.
        QCOMPARE(box.flowLayout()->indexOf(edit), box.flowLayout()->count() - 1);
        QVERIFY((alternationFault<MailAddrEditBox, MailAddrEdit, MailAddrDisp>(box)).isEmpty());
    }

    // A person typed and not picked: one person named by the text becomes a token as a pick
    // would; a text naming several or nobody stays and is told.
    void typedNamesBeforeTheSubmit_data() {
        // "shown" and "single" set up the box, "typed" is the pending text. "told" is the message
        // returned, empty when all of the text was settled, and "left" is what remains in the
        // edit.
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<bool>("single");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QString>("told");
        QTest::addColumn<QString>("left");
        const QString several = QStringLiteral("“zw”对应多位人员，请从列表中选择。");
        const QString nobody = QStringLiteral("没有找到“陈静”，请从列表中选择人员。");
        QTest::newRow("picked tokens only")
            << QStringList{"u1"} << false << "" << QStringList{"u1"} << QStringList{} << ""
            << "";
        QTest::newRow("a name") << QStringList{"u1"} << false << "王芳" << QStringList{"u1", "u2"}
                                << QStringList{"u2"} << ""
                                << "";
        QTest::newRow("a name between blanks")
            << QStringList{} << false << " 王芳 " << QStringList{"u2"} << QStringList{"u2"} << ""
            << "";
        QTest::newRow("blanks") << QStringList{} << false << "   " << QStringList{} << QStringList{} << ""
                                << "";
        QTest::newRow("short id") << QStringList{} << false << "1003" << QStringList{"u3"}
                                  << QStringList{"u3"} << ""
                                  << "";
        QTest::newRow("pinyin") << QStringList{} << false << "wangfang" << QStringList{"u2"}
                                << QStringList{"u2"} << ""
                                << "";
        // A part of a name is enough when it leaves one candidate: only u6 matches "周", so the
        // text stands for that person.
        QTest::newRow("the only one the list offers")
            << QStringList{} << false << "周" << QStringList{"u6"} << QStringList{"u6"} << ""
            << "";
        // The initials match 张伟 and 赵文, so the box does not choose; the text stays and the message
        // asks for a pick.
        QTest::newRow("initials of two")
            << QStringList{} << false << "zw" << QStringList{} << QStringList{} << several << "zw";
        QTest::newRow("nobody") << QStringList{} << false << "陈静" << QStringList{} << QStringList{}
                                << nobody << "陈静";
        // The parts are settled one by one: 王芳 becomes a token and leaves the text, while 陈静 stays
        // and is named in the message.
        QTest::newRow("one of two parts") << QStringList{} << false << "王芳；陈静" << QStringList{"u2"}
                                          << QStringList{"u2"} << nobody << "陈静";
        // The person is there already, so the text counts as settled: it is cleared with no second
        // token and no signal.
        QTest::newRow("already shown")
            << QStringList{"u2"} << false << "王芳" << QStringList{"u2"} << QStringList{} << ""
            << "";
        QTest::newRow("single user replaced")
            << QStringList{"u1"} << true << "王芳" << QStringList{"u2"} << QStringList{"u2"} << ""
            << "";
    }
    void typedNamesBeforeTheSubmit() {
        QFETCH(QStringList, shown);
        QFETCH(bool, single);
        QFETCH(QString, typed);
        QFETCH(QStringList, ids);
        QFETCH(QStringList, added);
        QFETCH(QString, told);
        QFETCH(QString, left);
        UserListEditBox box;
        userBox(box);
        box.setSingleUser(single);
        // The tokens shown at the start are added before the spy is made, so "added" holds only
        // what finishing the text brought.
        box.addUserIds(shown);
        QSignalSpy adds(&box, &UserListEditBox::availableMailAdd);
        // Takes the last edit, as the index depends on the tokens shown: with u1 there it is 2,
        // with none it is 0.
        UserEdit* edit = editAt<UserEdit>(box.flowLayout(), box.flowLayout()->count() - 1);
        edit->insert(typed);
        QCOMPARE(box.finishTypedNames(), told);
        QCOMPARE(idsOf(box), ids);
        QStringList addedIds;
        for (const QList<QVariant>& a : adds)
            addedIds << a.at(2).toString();
        QCOMPARE(addedIds, added);
        QCOMPARE(edit->text(), left);
        // Putting in the text may have opened the list; once the names are settled or refused it
        // must not stay open.
        QVERIFY(!box.suggestionList()->isVisible());
        QVERIFY((alternationFault<UserListEditBox, UserEdit, UserDisp>(box)).isEmpty());
    }

    // Told in a box over the window, the text left selected for the correction.
    void typedNamesLeftAreTold() {
        QWidget top;
        auto* box = new UserListEditBox(&top);
        box->setUserMap(m_hub->allUserItems());
        box->resize(300, 40);
        top.show();
        // The fixture is shared by all tests and its prompts may hold earlier messages, so the
        // test counts from here and expects exactly one more.
        const int before = m_f->prompts.size();
        UserEdit* edit = editAt<UserEdit>(box->flowLayout(), 0);
        edit->insert(QStringLiteral("陈静"));
        QVERIFY(!box->settleTypedNames(QStringLiteral("提示")));
        QCOMPARE(m_f->prompts.size(), before + 1);
        QCOMPARE(m_f->prompts.last().text, QStringLiteral("没有找到“陈静”，请从列表中选择人员。"));
        QCOMPARE(edit->selectedText(), QStringLiteral("陈静"));
        // The corrected text settles without a prompt: the call returns true, the number of
        // prompts stays the same and the name becomes the token for u2.
        edit->setText(QStringLiteral("王芳"));
        QVERIFY(box->settleTypedNames(QStringLiteral("提示")));
        QCOMPARE(m_f->prompts.size(), before + 1);
        QCOMPARE(idsOf(*box), QStringList{"u2"});
    }

    void suggestionsAndPicks() {
        MailAddrEditBox box;
        box.setContactMap(m_hub->allUserItems(), {SelectorFixture::contact("x1", "li@partner.cn", "外部李"),
                                                  SelectorFixture::contact("x2", "odd@partner.cn", "A<B")});
        box.show();
        QSignalSpy adds(&box, &MailAddrEditBox::availableMailAdd);
        MailAddrEdit* edit = editAt<MailAddrEdit>(box.flowLayout(), 0);
        QTest::keyClicks(edit, "partner");
        // The contacts are found by a part of their address, and a row shows the name followed by
        // the address in angle brackets. No colleague matches "partner".
        QCOMPARE(rowsOf(box.suggestionList()), (QStringList{"外部李<li@partner.cn>", "A<B<odd@partner.cn>"}));
        QCOMPARE(adds.count(), 0);
        // Return with the list open picks its current row, not the typed text.
        QTest::keyClick(box.suggestionList(), Qt::Key_Return);
        QCOMPARE(spyTexts(adds), QStringList{"外部李|li@partner.cn|x1"});
        QCOMPARE(edit->text(), QString());
        // A name with "<" reads back cut at it.
        QTest::keyClicks(edit, "odd");
        QTest::keyClick(box.suggestionList(), Qt::Key_Return);
        QCOMPARE(spyTexts(adds).last(), QStringLiteral("A|B<odd@partner.cn|x2"));
        // Colleagues by initials, case-sensitive; upper case finds no pinyin.
        QTest::keyClicks(edit, "wf");
        QCOMPARE(rowsOf(box.suggestionList()), QStringList{"王芳<wangfang@demo.local>"});
        edit->clear();
        QTest::keyClicks(edit, "WF");
        QVERIFY(box.suggestionList()->count() == 0 && !box.suggestionList()->isVisible());
        QList<InBoxContactInfo> list;
        box.getEmployeeList(list);
        QCOMPARE(list.size(), 1); // "B<odd@partner.cn" is no valid address
        QCOMPARE(list.first().uuid, QStringLiteral("x1"));
        QCOMPARE(list.first().nickName, QStringLiteral("外部李"));
        QCOMPARE(list.first().status, -1);
    }

    void bulkOperations() {
        MailAddrEditBox box;
        box.setContactMap(m_hub->allUserItems(), {SelectorFixture::contact("x1", "li@partner.cn", "外部李")});
        QSignalSpy adds(&box, &MailAddrEditBox::availableMailAdd);
        box.addMailAddrs({"li@partner.cn", "typed@x.cn", "li@partner.cn", "bad"});
        // The repeated address gives neither a second token nor a signal. A known contact gets its
        // name and id filled in; the unknown address has only itself, and even "bad" becomes a
        // token with a signal, though it does not count as valid.
        QCOMPARE(spyTexts(adds), (QStringList{"外部李|li@partner.cn|x1", "|typed@x.cn|", "|bad|"}));
        QStringList valid;
        box.getValidMailAddrs(valid);
        QCOMPARE(valid, (QStringList{"li@partner.cn", "typed@x.cn"}));
        // Only valid ones are compared: the invalid token stays.
        box.setMailAddrs({"typed@x.cn", "zoe@demo.local"});
        // Cleared before it is used again, so the comparison holds whether the call appends to the
        // list or replaces it.
        valid.clear();
        box.getValidMailAddrs(valid);
        QCOMPARE(valid, (QStringList{"typed@x.cn", "zoe@demo.local"}));
        // The valid tokens were li and typed: li goes, typed stays, zoe comes, and with the
        // untouched "bad" that makes three. Setting an empty list then removes the two valid ones
        // and leaves one.
        QCOMPARE(box.tokenCount(), 3);
        box.setMailAddrs({});
        QCOMPARE(box.tokenCount(), 1);
        // By id: unknown ids skipped, shown ones not repeated.
        box.setAddrsById({"u1", "ghost", "x1"});
        QStringList ids;
        box.getAddrIds(ids);
        QCOMPARE(ids, (QStringList{"u1", "x1"}));
        box.removeAddrsById({"u1"});
        ids.clear();
        box.getAddrIds(ids);
        QCOMPARE(ids, QStringList{"x1"});
        // addEmployees replaces what was shown.
        box.addEmployees(
            {SelectorFixture::contact("e1", "e1@x.cn", "一"), SelectorFixture::contact("e2", "e2@x.cn", "")});
        QList<InBoxContactInfo> out;
        box.getEmployeeList(out);
        QCOMPARE(out.size(), 2);
        // A contact without a name is kept, since its address is enough for a token.
        QCOMPARE(out.at(1).address, QStringLiteral("e2@x.cn"));
        QVERIFY((alternationFault<MailAddrEditBox, MailAddrEdit, MailAddrDisp>(box)).isEmpty());
    }

    // The listener removes the token inside the very signal that announces it. The box must
    // survive this call back into itself and end with no token and a single edit, and not count a
    // token that is already gone.
    void removingInsideTheAddSignalKeepsTheCount() {
        MailAddrEditBox box;
        box.setSingleAddress(true);
        box.setNoAutoResize(true);
        box.setContactMap(m_hub->allUserItems(), {});
        connect(&box, &MailAddrEditBox::availableMailAdd, &box,
                [&box](const QString&, const QString&, const QString& id) { box.removeAddrsById({id}); });
        MailAddrEdit* edit = editAt<MailAddrEdit>(box.flowLayout(), 0);
        QTest::keyClicks(edit, "zhangw");
        QTest::keyClick(box.suggestionList(), Qt::Key_Return);
        QCOMPARE(box.tokenCount(), 0);
        QVERIFY((alternationFault<MailAddrEditBox, MailAddrEdit, MailAddrDisp>(box)).isEmpty());
    }

    void singleAddressReplaces() {
        MailAddrEditBox box;
        box.setSingleAddress(true);
        box.setContactMap(m_hub->allUserItems(), {});
        QSignalSpy adds(&box, &MailAddrEditBox::availableMailAdd);
        box.addMailAddrs({"a@x.cn"});
        box.addMailAddrs({"b@x.cn"});
        QCOMPARE(box.tokenCount(), 1);
        QStringList v;
        box.getValidMailAddrs(v);
        QCOMPARE(v, QStringList{"b@x.cn"});
        QCOMPARE(adds.count(), 2);
        MailAddrEdit* last = editAt<MailAddrEdit>(box.flowLayout(), 2);
        last->insert("c@x.cn;");
        v.clear();
        box.getValidMailAddrs(v);
        QCOMPARE(v, QStringList{"c@x.cn"});
        QCOMPARE(adds.count(), 2); // a typed address gives no signal
    }

    void mailKeysAtTheTextEnds() {
        MailAddrEditBox box;
        box.addMailAddrs({"a@x.cn", "b@x.cn"});
        MailAddrEdit* first = editAt<MailAddrEdit>(box.flowLayout(), 0);
        MailAddrEdit* last = editAt<MailAddrEdit>(box.flowLayout(), 4);
        // The first edit has no token before it and the last none after it, so both keys must
        // leave the two tokens alone.
        QTest::keyClick(first, Qt::Key_Backspace); // start of the first edit
        QTest::keyClick(last, Qt::Key_Delete);     // end of the last edit
        QCOMPARE(box.tokenCount(), 2);
        // The edit at index 2 stands between the tokens. Delete at its end removes the token at 3
        // and takes in the text of the edit behind it: "xy" and "zz" give "xyzz", with the cursor
        // still at 2.
        MailAddrEdit* middle = editAt<MailAddrEdit>(box.flowLayout(), 2);
        middle->setText("xy");
        middle->setCursorPosition(2);
        last->setText("zz");
        QTest::keyClick(middle, Qt::Key_Delete);
        QCOMPARE(box.tokenCount(), 1);
        QCOMPARE(middle->text(), QStringLiteral("xyzz"));
        QCOMPARE(middle->cursorPosition(), 2);
        // The token itself: typing never changes it, Delete removes it.
        auto* token = qobject_cast<MailAddrDisp*>(box.flowLayout()->itemAt(1)->widget());
        QTest::keyClicks(token, "q");
        QCOMPARE(token->text(), QStringLiteral("a@x.cn;"));
        QTest::keyClick(token, Qt::Key_Delete);
        QCOMPARE(box.tokenCount(), 0);
        QVERIFY((alternationFault<MailAddrEditBox, MailAddrEdit, MailAddrDisp>(box)).isEmpty());
        // With the last token gone only the first edit is left, and the placeholder must have come
        // back.
        QVERIFY(!editAt<MailAddrEdit>(box.flowLayout(), 0)->placeholderText().isEmpty());
    }

    void editWidthFollowsText() {
        MailAddrEdit edit(QString(), 28);
        edit.setPlaceholder(QString());
        QCOMPARE(edit.width(), 8);
        QSignalSpy finished(&edit, &MailAddrEdit::mailEditFinished);
        edit.setText("  "); // a blank at the end is a separator already
        // Setting the blanks may itself have sent the signal, so the spy is emptied and the check
        // sees just what the explicit call does: a text of blanks finishes nothing.
        finished.clear();
        edit.editingFinishedHandle();
        QCOMPARE(finished.count(), 0);
        edit.setText(" a@b.cn");
        edit.editingFinishedHandle();
        // The signal passes the text on as typed, with its leading blank, so whoever receives it
        // has to trim it before testing the address.
        QCOMPARE(finished.at(0).at(1).toString(), QStringLiteral(" a@b.cn")); // untrimmed
    }

    // A pick of a whole company lands in one call. Each token must cost about the same however
    // many are there: the time of 8 000 stays near four times that of 2 000 (a scan of all tokens
    // per token makes it sixteen), and a token costs well under a millisecond (a style sheet
    // parsed per token took more). Thread CPU time, so a busy machine does not count.
    void largePickStaysLinear() {
        // Returns the CPU milliseconds for one fill and one cut to half, or -1 when the box ends
        // up with the wrong people, so that a fast but wrong result cannot pass.
        const auto timeFor = [](int people) {
            QMap<QString, Im_UserItemData*> users;
            QList<Im_UserItemData*> owned;
            QStringList ids;
            for (int i = 0; i < people; ++i) {
                const QString id = QStringLiteral("p%1").arg(i);
                auto* u = new Im_UserItemData(id, QStringLiteral("员工%1").arg(i), QString(), QString(),
                                              QString(), QString(), 0);
                owned << u;
                users.insert(id, u);
                ids << id;
            }
            UserListEditBox box;
            box.setUserMap(users);
            // People, map and box are made before the clock starts, and the ids are read back
            // after it stops, so only the two set calls are measured.
            const double start = cpuMs();
            box.setUserIds(ids);
            // The second call measures removal: of 2000 people it keeps the first 1000 and drops
            // the rest. The extra "p0" is already in the list and must not give a second token.
            box.setUserIds(ids.mid(0, people / 2) + QStringList{QStringLiteral("p0")});
            const double spent = cpuMs() - start;
            QStringList shown;
            box.getUserIds(shown);
            qDeleteAll(owned);
            return shown == ids.mid(0, people / 2) ? spent : -1.0;
        };
        timeFor(500); // warm up the style and the allocator
        const double small = timeFor(2000);
        const double large = timeFor(8000);
        // Rules out the -1 of a wrong result before the times are compared; a negative time would
        // meet the upper limits below.
        QVERIFY(small >= 0 && large >= 0);
        qInfo("2000 people: %.0f ms, 8000 people: %.0f ms", small, large);
        // An upper limit on the absolute cost: 6000 ms for 8000 people is 0.75 ms per person,
        // covering both calls.
        QVERIFY2(large < 6000, qPrintable(QString::number(large)));
        // Linear cost gives a factor of about 4 and quadratic cost about 16, so 8 tells them apart
        // with room on both sides. Counting the small run as at least 20 ms keeps the limit at 160
        // ms or more, so a very short reading does not fail the test by noise.
        QVERIFY2(large < 8 * qMax(small, 20.0),
                 qPrintable(QStringLiteral("%1 against %2").arg(large).arg(small)));
    }
};

QTEST_MAIN(tst_TokenEditors)
#include "tst_TokenEditors.moc"
