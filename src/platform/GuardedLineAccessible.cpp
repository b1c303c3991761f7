/*
 * Gives line edits that carry an InsertGuard an accessibility interface of their own. A factory,
 * installed once, answers only for such line edits, and claim replaces an interface Qt already
 * keeps for one. Reading calls pass straight to the line edit, giving no text outside Normal echo.
 * Each writing call (setText of the value, insert, delete, replace) goes through edit, which
 * checks the range and the guard, then makes the change through the field's selection and insert
 * or del.
 */
#include "platform/GuardedLineAccessible.h"

#include "platform/InsertGuard.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QLineEdit>

namespace platform {

namespace {

QAccessibleInterface *guardedLineFactory(const QString &className, QObject *object)
{
    // Asked for each class of the object from the most derived one; the line edit's own name
    // comes once for any subclass.
    if (className != QLatin1String("QLineEdit"))
        return nullptr;
    auto *line = qobject_cast<QLineEdit *>(object);
    // A line edit without a guard gets null here, so the next factory (Qt's own) answers for it.
    if (!line || !InsertGuard::of(line))
        return nullptr;
    return new GuardedLineAccessible(line);
}

} // namespace

GuardedLineAccessible::GuardedLineAccessible(QLineEdit *line) : QAccessibleWidget(line, QAccessible::EditableText)
{
}

void GuardedLineAccessible::install()
{
    // The flag lets each claim call install freely while the factory is added only once.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // Later factories are asked first: this one before Qt's own for widgets.
    QAccessible::installFactory(guardedLineFactory);
}

void GuardedLineAccessible::claim(QLineEdit *line)
{
    install();
    // Qt may already keep an interface for this widget; if it is not one of these, it is deleted
    // and asked for again, and the factory now answers because the guard exists.
    QAccessibleInterface *kept = QAccessible::queryAccessibleInterface(line);
    if (!kept || dynamic_cast<GuardedLineAccessible *>(kept))
        return;
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(kept));
    QAccessible::queryAccessibleInterface(line);
}

QLineEdit *GuardedLineAccessible::line() const
{
    return static_cast<QLineEdit *>(object());
}

QString GuardedLineAccessible::text(QAccessible::Text t) const
{
    // The value is the text only in Normal echo; otherwise the base class answers.
    if (t == QAccessible::Value && line()->echoMode() == QLineEdit::Normal && !line()->text().isEmpty())
        return line()->text();
    const QString own = QAccessibleWidget::text(t);
    // With no description of its own, the placeholder text serves as one.
    if (own.isEmpty() && t == QAccessible::Description)
        return line()->placeholderText();
    return own;
}

void GuardedLineAccessible::setText(QAccessible::Text t, const QString &text)
{
    if (t != QAccessible::Value) {
        QAccessibleWidget::setText(t, text);
        return;
    }
    // Setting the value replaces the whole text: "12" set to "345" is edit(0, 2, "345").
    edit(0, line()->text().size(), text);
}

QAccessible::State GuardedLineAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    // Read-only and editable exclude each other.
    if (line()->isReadOnly())
        s.readOnly = true;
    else
        s.editable = true;
    if (line()->echoMode() != QLineEdit::Normal)
        s.passwordEdit = true;
    s.selectableText = true;
    return s;
}

void *GuardedLineAccessible::interface_cast(QAccessible::InterfaceType t)
{
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    if (t == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(t);
}

void GuardedLineAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    // A line edit has at most one selection, index 0; any other index reads as the empty range
    // 0..0.
    if (selectionIndex != 0 || !line()->hasSelectedText())
        return;
    *startOffset = line()->selectionStart();
    *endOffset = line()->selectionEnd();
}

int GuardedLineAccessible::selectionCount() const
{
    return line()->hasSelectedText() ? 1 : 0;
}

void GuardedLineAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void GuardedLineAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        line()->deselect();
}

void GuardedLineAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    // QLineEdit takes a start and a length: offsets 2 to 5 become setSelection(2, 3).
    if (selectionIndex == 0)
        line()->setSelection(startOffset, endOffset - startOffset);
}

int GuardedLineAccessible::cursorPosition() const
{
    return line()->cursorPosition();
}

void GuardedLineAccessible::setCursorPosition(int position)
{
    line()->setCursorPosition(position);
}

QString GuardedLineAccessible::text(int startOffset, int endOffset) const
{
    // No text is given from a hidden-echo field, nor for a reversed range.
    if (startOffset > endOffset || line()->echoMode() != QLineEdit::Normal)
        return QString();
    return line()->text().mid(startOffset, endOffset - startOffset);
}

int GuardedLineAccessible::characterCount() const
{
    return int(line()->text().size());
}

QRect GuardedLineAccessible::characterRect(int offset) const
{
    // Where the character stands as far as the fonts tell it: the field starts its text at
    // its margins and does not scroll a text that fits.
    const QString text = line()->text();
    // An offset outside the text has no rectangle; others are measured with the field's font and
    // mapped to screen coordinates.
    if (offset < 0 || offset >= text.size())
        return QRect();
    const QFontMetrics metrics(line()->font());
    const QRect inside = line()->contentsRect().marginsRemoved(line()->textMargins());
    const int x = inside.left() + 2 + metrics.horizontalAdvance(text.left(offset));
    const QRect local(x, inside.top(), metrics.horizontalAdvance(text.at(offset)), inside.height());
    return QRect(line()->mapToGlobal(local.topLeft()), local.size());
}

int GuardedLineAccessible::offsetAtPoint(const QPoint &point) const
{
    return line()->cursorPositionAt(line()->mapFromGlobal(point));
}

void GuardedLineAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    // The cursor goes to the end first and then to the start, so the field scrolls toward both,
    // ending on the start.
    line()->setCursorPosition(endIndex);
    line()->setCursorPosition(startIndex);
}

QString GuardedLineAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = offset;
    return QString();
}

void GuardedLineAccessible::deleteText(int startOffset, int endOffset)
{
    edit(startOffset, endOffset, QString());
}

void GuardedLineAccessible::insertText(int offset, const QString &text)
{
    edit(offset, offset, text);
}

void GuardedLineAccessible::replaceText(int startOffset, int endOffset, const QString &text)
{
    edit(startOffset, endOffset, text);
}

void GuardedLineAccessible::edit(int from, int to, const QString &text)
{
    QLineEdit *l = line();
    const int size = int(l->text().size());
    // Read-only fields, ranges outside the text and edits that change nothing (no text put into an
    // empty range) are refused with no change.
    if (l->isReadOnly() || from < 0 || to < from || to > size || (from == to && text.isEmpty()))
        return;
    const InsertGuard *guard = InsertGuard::of(l);
    // A text the guard does not admit leaves the field as it was.
    if (guard && !guard->admits(from, to, text))
        return;
    // As a paste puts it in: in place of those characters, through the field's validator, with
    // the edit signals a typed or pasted text gives.
    l->setSelection(from, to - from);
    // For a pure insertion the cursor is put at from, where insert places the text.
    if (from == to)
        l->setCursorPosition(from);
    // An empty text removes the selected range; any other replaces it.
    if (text.isEmpty())
        l->del();
    else
        l->insert(text);
}

} // namespace platform
