#include "platform/InsertGuard.h"

#include "platform/Beep.h"
#include "platform/GuardedLineAccessible.h"
#include "platform/KeyInput.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>

namespace platform {

namespace {

// The characters a paste or an input method replaces: the selection, or none at the cursor.
std::pair<int, int> selectionOrCursor(const QLineEdit *line)
{
    if (line->hasSelectedText())
        return {line->selectionStart(), line->selectionEnd()};
    return {line->cursorPosition(), line->cursorPosition()};
}

// The middle button pastes the X selection where the press put the cursor, as Qt does it.
bool middlePastes(const QLineEdit *line, const QEvent *event)
{
    return event->type() == QEvent::MouseButtonRelease
           && static_cast<const QMouseEvent *>(event)->button() == Qt::MiddleButton
           && QGuiApplication::clipboard()->supportsSelection() && !line->isReadOnly();
}

// A drop that brings text; a move within the field only moves what it holds (a copy within
// it adds the copy).
const QDropEvent *droppedText(const QLineEdit *line, const QEvent *event)
{
    if (event->type() != QEvent::Drop || line->isReadOnly())
        return nullptr;
    const auto *drop = static_cast<const QDropEvent *>(event);
    if (!drop->mimeData() || !drop->mimeData()->hasText())
        return nullptr;
    return drop->source() == line && drop->dropAction() == Qt::MoveAction ? nullptr : drop;
}

} // namespace

InsertGuard::InsertGuard(QLineEdit *line, TypingRule rule, Keys keys)
    : QObject(line), m_line(line), m_rule(std::move(rule)), m_keys(keys)
{
    line->installEventFilter(this);
    GuardedLineAccessible::claim(line);
}

InsertGuard *InsertGuard::of(const QLineEdit *line)
{
    for (QObject *child : line->children()) {
        if (auto *guard = dynamic_cast<InsertGuard *>(child))
            return guard;
    }
    return nullptr;
}

std::optional<QString> InsertGuard::pastedByKey(const QKeyEvent &key)
{
    if (key.type() != QEvent::KeyPress || !key.matches(QKeySequence::Paste))
        return std::nullopt;
    // Which text a key pastes is Qt's line edit's to say (the clipboard; on X11 the selection for
    // Ctrl+Shift+Insert, by the desktop's key scheme): an empty field with no limit of its own,
    // never shown, is given the same key and holds what it put in.
    struct Probe : QLineEdit
    {
        using QLineEdit::keyPressEvent;
    };
    Probe probe;
    QKeyEvent copy(key.type(), key.key(), key.modifiers(), key.nativeScanCode(), key.nativeVirtualKey(),
                   key.nativeModifiers(), key.text(), key.isAutoRepeat(), quint16(key.count()));
    probe.keyPressEvent(&copy);
    return probe.text();
}

std::optional<QString> InsertGuard::incoming(const QLineEdit *line, const QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (!line->isReadOnly())
            return pastedByKey(*static_cast<const QKeyEvent *>(event));
        break;
    case QEvent::MouseButtonRelease:
        if (middlePastes(line, event))
            return QGuiApplication::clipboard()->text(QClipboard::Selection);
        break;
    case QEvent::Drop:
        if (const QDropEvent *drop = droppedText(line, event))
            return drop->mimeData()->text();
        break;
    case QEvent::InputMethod:
        if (const QString commit = static_cast<const QInputMethodEvent *>(event)->commitString(); !commit.isEmpty())
            return commit;
        break;
    default:
        break;
    }
    return std::nullopt;
}

bool InsertGuard::refused(int from, int to, const QString &inserted) const
{
    if (m_rule.takes(m_line->text(), from, to, inserted))
        return false;
    beep();
    return true;
}

bool InsertGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_line)
        return false;
    if (event->type() == QEvent::ContextMenu && m_line->contextMenuPolicy() == Qt::DefaultContextMenu) {
        showMenu(static_cast<QContextMenuEvent *>(event)->globalPos());
        return true;
    }
    if (event->type() == QEvent::KeyPress && m_keys == Keys::Judged) {
        if (const std::optional<QChar> typed = typedCharacter(*static_cast<QKeyEvent *>(event))) {
            const auto [from, to] = selectionOrCursor(m_line);
            return refused(from, to, QString(*typed));
        }
    }
    const std::optional<QString> text = incoming(m_line, event);
    if (!text)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonRelease: {
        // Qt lifts the selection and inserts at the cursor the press put down.
        const int at = m_line->cursorPosition();
        return refused(at, at, *text);
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const int at = m_line->cursorPositionAt(drop->position().toPoint());
        if (!refused(at, at, *text))
            return false;
        drop->ignore();
        return true;
    }
    case QEvent::InputMethod: {
        const auto *composed = static_cast<QInputMethodEvent *>(event);
        auto [from, to] = selectionOrCursor(m_line);
        if (composed->replacementLength() > 0) {
            from = m_line->cursorPosition() + composed->replacementStart();
            to = from + composed->replacementLength();
        }
        if (!refused(from, to, *text))
            return false;
        // The composition ends with nothing put in, so no half-typed text stays behind.
        QGuiApplication::inputMethod()->reset();
        QInputMethodEvent ended;
        QCoreApplication::sendEvent(m_line, &ended);
        return true;
    }
    default: {
        const auto [from, to] = selectionOrCursor(m_line);
        return refused(from, to, *text);
    }
    }
}

void InsertGuard::showMenu(const QPoint &globalPos)
{
    // The field's own menu, whose Paste is the paste key: it meets the rule, and whatever else
    // the field's owner does before a paste, as the key does.
    QMenu *menu = m_line->createStandardContextMenu();
    if (!menu)
        return;
    for (QAction *item : menu->actions()) {
        // The item Qt connects to the field's paste (Qt names no item in every version, and
        // connects by name in some and by function in others).
        const bool byName = QObject::disconnect(item, SIGNAL(triggered()), m_line, SLOT(paste()));
        const bool byFunction = QObject::disconnect(item, &QAction::triggered, m_line, &QLineEdit::paste);
        if (!byName && !byFunction)
            continue;
        connect(item, &QAction::triggered, m_line, [line = m_line] {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
            QCoreApplication::sendEvent(line, &key);
        });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
}

} // namespace platform
