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

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

namespace {

// The text a key press puts into the document, as QPlainTextEdit decides it; empty for keys that
// edit, move or trigger a shortcut.
QString typedText(const QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return QStringLiteral("\n");
    // A shortcut (Ctrl+Z, Ctrl+V) is no text, whatever text the event carries.
    const QString text = event->text();
    if (text.isEmpty() || (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) != 0)
        return {};
    const char32_t first = text.at(0).isHighSurrogate() && text.size() > 1
                               ? QChar::surrogateToUcs4(text.at(0), text.at(1))
                               : char32_t(text.at(0).unicode());
    return QChar::isPrint(first) ? text : QString();
}

// The character format property of a paragraph separator that is a soft break. A paragraph's char format is the
// format of the separator before it: the mark is kept by the separator itself, so it goes wherever the separator
// goes (away with it when it is deleted, back with it when that is undone) whichever paragraph Qt keeps on a merge.
constexpr int softBreakProperty = QTextFormat::UserProperty + 0x50F7;

bool continuesLine(const QTextBlock& block)
{
    return block.isValid() && block.blockNumber() > 0 && block.charFormat().boolProperty(softBreakProperty);
}

QTextCharFormat withSoftBreak(QTextCharFormat format, bool soft)
{
    if (soft)
        format.setProperty(softBreakProperty, true);
    else
        format.clearProperty(softBreakProperty);
    return format;
}

// QTextDocument makes a paragraph of these, whatever the text around them: taken as the line ends they stand for,
// so that every character of a text put in is either kept in a paragraph or is a line end.
QString withLineEnds(QString text)
{
    for (QChar& c : text) {
        if (c == QChar::ParagraphSeparator || c.unicode() == 0xFDD0 || c.unicode() == 0xFDD1)
            c = QLatin1Char('\n');
    }
    return text;
}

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

// One paragraph of a text as the area holds it: the first continues whatever precedes the text, each further one
// follows a line end or, where it continues the line, a soft break.
struct Paragraph
{
    QStringView text;
    bool continuesLine = false;
};

// The paragraphs of a text with LF line ends.
std::vector<Paragraph> paragraphsOf(QStringView text)
{
    std::vector<Paragraph> paragraphs;
    qsizetype lineStart = 0;
    while (true) {
        qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), lineStart);
        if (lineEnd < 0)
            lineEnd = text.size();
        const QStringView line = text.sliced(lineStart, lineEnd - lineStart);
        qsizetype at = 0;
        bool continues = false;
        do {
            const qsizetype next = line.size() > TextArea::softLineCharacters ? softBreakAt(line, at) : line.size();
            paragraphs.push_back({line.sliced(at, next - at), continues});
            continues = true;
            at = next;
        } while (at < line.size());
        if (lineEnd == text.size())
            return paragraphs;
        lineStart = lineEnd + 1;
    }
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
    // The raw text, not toPlainText(): that gives a no-break space as a blank and a line separator as a line end,
    // which the user did not put in. Each paragraph after the first has its separator just before it: a line end,
    // or a soft break that is no character.
    const QString raw = document()->toRawText();
    QString joined;
    joined.reserve(raw.size());
    qsizetype from = 0;
    for (QTextBlock block = document()->begin().next(); block.isValid(); block = block.next()) {
        const qsizetype separator = block.position() - 1;
        joined.append(QStringView(raw).sliced(from, separator - from));
        if (!continuesLine(block))
            joined.append(QLatin1Char('\n'));
        from = separator + 1;
    }
    joined.append(QStringView(raw).sliced(from));
    return joined;
}

void TextArea::setText(const QString& text)
{
    const QString shown = withLineEnds(LineEnds::toDisplay(text));
    const std::vector<Paragraph> paragraphs = paragraphsOf(shown);
    if (std::none_of(paragraphs.begin(), paragraphs.end(), [](const Paragraph& p) { return p.continuesLine; })) {
        setPlainText(shown);
        return;
    }
    {
        // The change is told once the soft breaks are marked, so that text() is whole for whoever listens.
        const QSignalBlocker quiet(this);
        QString broken;
        broken.reserve(shown.size() + static_cast<qsizetype>(paragraphs.size()));
        for (size_t i = 0; i < paragraphs.size(); ++i) {
            if (i > 0)
                broken.append(QLatin1Char('\n'));
            broken.append(paragraphs[i].text);
        }
        setPlainText(broken);
        // Setting the text empties the undo stack; marking the soft breaks must not be a step the user can undo.
        QTextDocument* const doc = document();
        const bool undo = doc->isUndoRedoEnabled();
        doc->setUndoRedoEnabled(false);
        QTextCursor marker(doc);
        marker.beginEditBlock();
        QTextBlock block = doc->begin();
        for (const Paragraph& paragraph : paragraphs) {
            if (paragraph.continuesLine) {
                marker.setPosition(block.position());
                marker.setBlockCharFormat(withSoftBreak(block.charFormat(), true));
            }
            block = block.next();
        }
        marker.endEditBlock();
        doc->setUndoRedoEnabled(undo);
        doc->setModified(false);
    }
    emit textChanged();
}

QString TextArea::textOf(const QTextCursor& cursor) const
{
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    QString text;
    for (QTextBlock block = document()->findBlock(start); block.isValid() && block.position() <= end;
         block = block.next()) {
        // The paragraph's line end or soft break lies just before its first character.
        if (block.position() > start && !continuesLine(block))
            text.append(QLatin1Char('\n'));
        const int from = std::max(start - block.position(), 0);
        const int to = std::min(end - block.position(), block.length() - 1);
        if (to > from)
            text.append(QStringView(block.text()).sliced(from, to - from));
    }
    return text;
}

qsizetype TextArea::room() const
{
    if (m_limit == 0)
        return std::numeric_limits<qsizetype>::max();
    const qsizetype kept = TextLength::characters(plainText()) - TextLength::characters(textOf(textCursor()));
    return std::max<qsizetype>(0, m_limit - kept);
}

void TextArea::keyPressEvent(QKeyEvent* event)
{
    if (!isReadOnly()) {
        if (m_limit > 0) {
            const QString typed = typedText(event);
            if (!typed.isEmpty() && TextLength::characters(typed) > room()) {
                event->accept();
                return;
            }
        }
        // Qt would give the new paragraph the format of the one the cursor is in, soft break included, and Shift
        // would insert a line separator: either way the line end the user typed would not be sent as one.
        if (event->matches(QKeySequence::InsertParagraphSeparator) ||
            event->matches(QKeySequence::InsertLineSeparator)) {
            insertAtCursor(QStringLiteral("\n"));
            event->accept();
            return;
        }
        const bool plain = (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == 0;
        if ((event->key() == Qt::Key_Backspace && plain && deleteAcrossSoftBreak(true)) ||
            (event->matches(QKeySequence::Delete) && deleteAcrossSoftBreak(false))) {
            event->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

bool TextArea::deleteAcrossSoftBreak(bool backwards)
{
    QTextCursor at = textCursor();
    if (at.hasSelection())
        return false;
    if (backwards) {
        if (!at.atBlockStart() || !continuesLine(at.block()))
            return false;
        while (at.atBlockStart() && continuesLine(at.block()))
            at.setPosition(at.position() - 1);
        at.deletePreviousChar();
    } else {
        if (!at.atBlockEnd() || !continuesLine(at.block().next()))
            return false;
        while (at.atBlockEnd() && continuesLine(at.block().next()))
            at.setPosition(at.position() + 1);
        at.deleteChar();
    }
    ensureCursorVisible();
    return true;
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

// Copy, cut, drag and the selection that X11 offers other programs all take the text from here.
QMimeData* TextArea::createMimeDataFromSelection() const
{
    auto mime = std::make_unique<QMimeData>();
    mime->setText(textOf(textCursor()));
    // Qt takes ownership of what this returns.
    return mime.release();
}

// Paste and drop both come through here; the cursor then holds the selection that the text replaces.
void TextArea::insertFromMimeData(const QMimeData* source)
{
    if (source == nullptr || !source->hasText() || isReadOnly())
        return;
    QString text = withLineEnds(LineEnds::toDisplay(source->text()));
    if (m_limit > 0) {
        const qsizetype free = room();
        if (free == 0)
            return;
        if (TextLength::characters(text) > free)
            text = TextLength::prefix(text, free).toString();
    }
    insertAtCursor(text);
}

void TextArea::insertAtCursor(const QString& text)
{
    QTextCursor cursor = textCursor();
    // One undo step, and the document tells of the change once, at its end.
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    // Each new paragraph gets its kind of break explicitly: Qt would give the separator the format of the
    // character before the cursor, which may carry the mark.
    const QTextCharFormat plain = withSoftBreak(cursor.charFormat(), false);
    const QTextCharFormat softBreak = withSoftBreak(plain, true);
    const QTextBlockFormat paragraph = cursor.blockFormat();
    const std::vector<Paragraph> paragraphs = paragraphsOf(text);
    for (size_t i = 0; i < paragraphs.size(); ++i) {
        if (i > 0)
            cursor.insertBlock(paragraph, paragraphs[i].continuesLine ? softBreak : plain);
        cursor.insertText(paragraphs[i].text.toString(), plain);
    }
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
}
