#include "controls/TextArea.h"

#include "core/TextLength.h"
#include "platform/LineEnds.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <limits>
#include <vector>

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

// The state of a paragraph that continues the one before it without a line end.
constexpr int softBreakState = 0x50F7;

// Where a line too long to lay out at once is broken softly, from start: after the last blank of the piece, when
// there is one near its end, so that the break falls between words; never between the halves of a character.
qsizetype softBreakAt(QStringView line, qsizetype start)
{
    qsizetype end = start + TextArea::softLineCharacters;
    if (end >= line.size())
        return line.size();
    const qsizetype blank = line.sliced(start, end - start).lastIndexOf(QLatin1Char(' '));
    if (blank >= TextArea::softLineCharacters * 3 / 4)
        return start + blank + 1;
    if (line.at(end - 1).isHighSurrogate())
        --end;
    return end;
}

// The pieces of text between soft breaks, line ends kept inside them; empty when no line needs breaking.
std::vector<QStringView> softPieces(QStringView text)
{
    std::vector<QStringView> pieces;
    qsizetype pieceStart = 0;
    qsizetype lineStart = 0;
    while (lineStart <= text.size()) {
        qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), lineStart);
        if (lineEnd < 0)
            lineEnd = text.size();
        if (lineEnd - lineStart > TextArea::softLineCharacters) {
            const QStringView line = text.sliced(lineStart, lineEnd - lineStart);
            for (qsizetype at = softBreakAt(line, 0); at < line.size(); at = softBreakAt(line, at)) {
                pieces.push_back(text.sliced(pieceStart, lineStart + at - pieceStart));
                pieceStart = lineStart + at;
            }
        }
        lineStart = lineEnd + 1;
    }
    if (!pieces.empty())
        pieces.push_back(text.sliced(pieceStart));
    return pieces;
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
    return LineEnds::fromDisplay(plainText());
}

QString TextArea::plainText() const
{
    if (!m_softBreaks)
        return toPlainText();
    QString joined;
    joined.reserve(document()->characterCount());
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        if (block != document()->begin() && block.userState() != softBreakState)
            joined.append(QLatin1Char('\n'));
        joined.append(block.text());
    }
    // As toPlainText() gives it.
    joined.replace(QChar::Nbsp, QLatin1Char(' '));
    return joined;
}

void TextArea::setText(const QString& text)
{
    const QString shown = LineEnds::toDisplay(text);
    const std::vector<QStringView> pieces = softPieces(shown);
    m_softBreaks = !pieces.empty();
    if (!m_softBreaks) {
        setPlainText(shown);
        return;
    }
    {
        // The change is told once the soft breaks are marked, so that text() is whole for whoever listens.
        const QSignalBlocker quiet(this);
        QString broken;
        broken.reserve(shown.size() + static_cast<qsizetype>(pieces.size()));
        for (size_t i = 0; i < pieces.size(); ++i) {
            if (i > 0)
                broken.append(QLatin1Char('\n'));
            broken.append(pieces[i]);
        }
        setPlainText(broken);
        // The block that begins each piece after the first continues the one before it.
        qsizetype pieceStart = 0;
        size_t next = 1;
        for (QTextBlock block = document()->begin(); block.isValid() && next < pieces.size(); block = block.next()) {
            const qsizetype nextStart = pieceStart + pieces[next - 1].size() + 1;
            if (block.position() == nextStart) {
                block.setUserState(softBreakState);
                pieceStart = nextStart;
                ++next;
            }
        }
    }
    emit textChanged();
}

qsizetype TextArea::room() const
{
    if (m_limit == 0)
        return std::numeric_limits<qsizetype>::max();
    // A soft break is no character; a selection across one counts it, which errs on the safe side.
    const qsizetype kept = TextLength::characters(plainText()) - TextLength::characters(textCursor().selectedText());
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
    if (source != nullptr && source->hasText() && !isReadOnly()) {
        const QString text = LineEnds::toDisplay(source->text());
        if (!softPieces(text).empty()) {
            insertWithSoftBreaks(text);
            return;
        }
    }
    QPlainTextEdit::insertFromMimeData(source);
}

void TextArea::insertWithSoftBreaks(const QString& text)
{
    const std::vector<QStringView> pieces = softPieces(text);
    QTextCursor cursor = textCursor();
    // The document tells of the change once, at the end of the step, when the soft breaks are marked.
    cursor.beginEditBlock();
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) {
            cursor.insertBlock();
            cursor.block().setUserState(softBreakState);
        }
        cursor.insertText(pieces[i].toString());
    }
    m_softBreaks = true;
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
}
