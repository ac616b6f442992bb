#include "controls/TextArea.h"

#include "core/TextLength.h"
#include "platform/LineEnds.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

#include <limits>

namespace {

// The text a key press puts into the document, as QPlainTextEdit decides it; empty for keys that
// edit, move or trigger a shortcut.
QString typedText(const QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return QStringLiteral("\n");
    const QString text = event->text();
    if (text.isEmpty())
        return {};
    const char32_t first = text.at(0).isHighSurrogate() && text.size() > 1
                               ? QChar::surrogateToUcs4(text.at(0), text.at(1))
                               : char32_t(text.at(0).unicode());
    return QChar::isPrint(first) ? text : QString();
}

} // namespace

TextArea::TextArea(QWidget* parent) : QPlainTextEdit(parent) {}

TextArea::~TextArea() = default;

void TextArea::setLimitText(int characters)
{
    m_limit = std::max(0, characters);
}

QString TextArea::text() const
{
    return LineEnds::fromDisplay(toPlainText());
}

void TextArea::setText(const QString& text)
{
    setPlainText(LineEnds::toDisplay(text));
}

qsizetype TextArea::room() const
{
    if (m_limit == 0)
        return std::numeric_limits<qsizetype>::max();
    const qsizetype kept = TextLength::characters(toPlainText()) - TextLength::characters(textCursor().selectedText());
    return std::max<qsizetype>(0, m_limit - kept);
}

void TextArea::keyPressEvent(QKeyEvent* event)
{
    if (m_limit > 0 && !isReadOnly()) {
        const QString typed = typedText(event);
        if (!typed.isEmpty() && TextLength::characters(typed) > room()) {
            event->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TextArea::inputMethodEvent(QInputMethodEvent* event)
{
    const QString commit = event->commitString();
    if (m_limit > 0 && !isReadOnly() && !commit.isEmpty()) {
        const qsizetype free = room();
        if (TextLength::characters(commit) > free) {
            QInputMethodEvent cut(event->preeditString(), event->attributes());
            cut.setCommitString(TextLength::prefix(commit, free).toString(), event->replacementStart(),
                                event->replacementLength());
            QPlainTextEdit::inputMethodEvent(&cut);
            event->accept();
            return;
        }
    }
    QPlainTextEdit::inputMethodEvent(event);
}

// Paste and drop both come through here; the cursor then holds the selection that the text replaces.
void TextArea::insertFromMimeData(const QMimeData* source)
{
    if (m_limit > 0 && source != nullptr && source->hasText()) {
        const QString text = source->text();
        const qsizetype free = room();
        if (TextLength::characters(text) > free) {
            if (free == 0)
                return;
            QMimeData cut;
            cut.setText(TextLength::prefix(text, free).toString());
            QPlainTextEdit::insertFromMimeData(&cut);
            return;
        }
    }
    QPlainTextEdit::insertFromMimeData(source);
}
