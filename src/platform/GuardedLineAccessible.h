#pragma once

#include <QAccessibleWidget>

class QLineEdit;

namespace platform {

class InsertGuard;

// What the desktop's reader and other assistive programs see of a line edit whose inserted text
// meets a rule (InsertGuard): the same text, cursor and selection as Qt shows them, and a text
// they set, insert or replace is one more road into the field, judged as a paste is (taken whole
// when typing could have put it there, else refused with the beep, the field as it was) and then
// put in as a paste puts it. Qt's own interface sets such a text unjudged.
class GuardedLineAccessible : public QAccessibleWidget,
                              public QAccessibleTextInterface,
                              public QAccessibleEditableTextInterface
{
public:
    explicit GuardedLineAccessible(QLineEdit *line);

    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString &text) override;
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType t) override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString &text) override;
    void replaceText(int startOffset, int endOffset, const QString &text) override;

    // Makes every line edit that carries an InsertGuard answer through this interface; once.
    static void install();
    // Makes the line edit, which has just been given its guard, answer through this interface
    // from now on: Qt makes and keeps an interface as soon as a widget's first change is
    // announced, which may come before the guard.
    static void claim(QLineEdit *line);

private:
    QLineEdit *line() const;
    // Puts `text` in place of [from, to) when the field's guard takes it there.
    void edit(int from, int to, const QString &text);
};

} // namespace platform
