#include "controls/TextArea.h"

#include "core/TextLength.h"
#include "platform/LineEnds.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <iterator>
#include <limits>
#include <memory>
#include <utility>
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
    return block.isValid() && block.position() > 0 && block.charFormat().boolProperty(softBreakProperty);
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
// so that every character of a text put in is either kept in a paragraph or is a line end. A text without them is
// not copied.
QString withLineEnds(QString text)
{
    const auto makesParagraph = [](QChar c) {
        return c == QChar::ParagraphSeparator || c.unicode() == 0xFDD0 || c.unicode() == 0xFDD1;
    };
    const qsizetype first = std::find_if(text.cbegin(), text.cend(), makesParagraph) - text.cbegin();
    if (first == text.size())
        return text;
    std::replace_if(text.begin() + first, text.end(), makesParagraph, QChar(QLatin1Char('\n')));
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

// Writes a text (LF line ends) at the cursor, its first paragraph continuing whatever precedes it. Each character
// and each separator gets its format explicitly: Qt would give them the format at the cursor, which is a soft
// break's where the cursor stands in a piece emptied within the edit. The text goes in whole, as Qt puts in a text
// of lines, which shares or copies it once; the soft breaks are made in it afterwards, from the last, so that the
// offsets of those before still hold.
void writeText(QTextCursor& cursor, const QString& text, const QTextCharFormat& format)
{
    const QTextCharFormat plain = withSoftBreak(format, false);
    const QTextCharFormat softBreak = withSoftBreak(format, true);
    const QTextBlockFormat paragraph = cursor.blockFormat();
    const int start = cursor.position();
    cursor.insertText(text, plain);
    const std::vector<Paragraph> paragraphs = paragraphsOf(text);
    int breaks = 0;
    for (auto at = paragraphs.rbegin(); at != paragraphs.rend(); ++at) {
        if (!at->continuesLine)
            continue;
        cursor.setPosition(start + static_cast<int>(at->text.data() - text.data()));
        cursor.insertBlock(paragraph, softBreak);
        ++breaks;
    }
    cursor.setPosition(start + static_cast<int>(text.size()) + breaks);
}

void removeSeparator(QTextCursor& editor, int separator)
{
    editor.setPosition(separator);
    editor.setPosition(separator + 1, QTextCursor::KeepAnchor);
    editor.removeSelectedText();
}

// Breaks a paragraph longer than a piece softly again and returns its last piece. Where it and the piece after it
// fit in two, the soft break between them moves instead, so that typing into a full piece carries its last
// characters on to the next rather than making a piece of each.
QTextBlock breakAgain(QTextCursor& editor, const QTextBlock& block)
{
    const int start = block.position();
    QString text = block.text();
    const QTextBlock next = block.next();
    if (continuesLine(next) && text.size() + next.length() - 1 <= 2 * TextArea::softLineCharacters) {
        text += next.text();
        removeSeparator(editor, next.position() - 1);
    }
    std::vector<qsizetype> breaks;
    for (qsizetype at = softBreakAt(text, 0); at < text.size(); at = softBreakAt(text, at))
        breaks.push_back(at);
    // From the last, so that each position still holds when its break is made; a cursor at a break moves past it,
    // to the start of the piece that holds the text after it.
    for (auto at = breaks.rbegin(); at != breaks.rend(); ++at) {
        editor.setPosition(start + static_cast<int>(*at));
        editor.insertBlock(editor.blockFormat(), withSoftBreak(editor.charFormat(), true));
    }
    return editor.document()->findBlock(start + static_cast<int>(breaks.back() + std::ssize(breaks)));
}

// Mends the paragraphs from the one before the stretch from..to to the one after it, leaving the text as it is: a
// paragraph longer than a piece is broken again, and a soft break beside an empty piece, which joins nothing, is
// taken away, so that no cursor in that piece takes over its mark. The edits go into the previous undo step when
// joinPrevious is set, else into one of their own; nothing is opened when nothing needs mending.
void mendParagraphs(QTextDocument* doc, int from, int to, bool joinPrevious)
{
    const int last = doc->characterCount() - 1;
    QTextCursor editor(doc);
    bool editing = false;
    const auto edit = [&]() -> QTextCursor& {
        if (!editing) {
            if (joinPrevious)
                editor.joinPreviousEditBlock();
            else
                editor.beginEditBlock();
            editing = true;
        }
        return editor;
    };
    // Follows the edits below, as they move the stretch's end.
    QTextCursor end(doc);
    end.setPosition(std::clamp(to, 0, last));
    QTextBlock block = doc->findBlock(std::clamp(from, 0, last));
    if (block.previous().isValid())
        block = block.previous();
    while (block.isValid()) {
        if (continuesLine(block) && (block.length() == 1 || block.previous().length() == 1)) {
            const int separator = block.position() - 1;
            removeSeparator(edit(), separator);
            block = doc->findBlock(separator);
            continue;
        }
        if (block.length() - 1 > TextArea::softLineCharacters)
            block = breakAgain(edit(), block);
        if (block.position() > end.position())
            break;
        block = block.next();
    }
    if (editing)
        editor.endEditBlock();
}

} // namespace

TextArea::TextArea(QWidget* parent) : QPlainTextEdit(parent)
{
    // Every change, Qt's own edits and undo included, passes here once it is whole.
    connect(document(), &QTextDocument::contentsChange, this, &TextArea::noteChange);
    connect(document(), &QTextDocument::contentsChanged, this, &TextArea::mendChangedParagraphs);
}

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
    // Every edit moves the document's revision on at once; the change is told only when the edit ends.
    const int revision = document()->revision();
    if (m_plainText.isNull() || m_plainTextRevision != revision) {
        m_plainText = joinedText();
        m_plainTextRevision = revision;
    }
    return m_plainText;
}

QString TextArea::joinedText() const
{
    // The raw text, not toPlainText(): that gives a no-break space as a blank and a line separator as a line end,
    // which the user did not put in. Each paragraph after the first has its separator just before it: a line end,
    // or a soft break that is no character and goes. The text moves up over those in place, so that a text of
    // megabytes is copied from the document once.
    QString text = document()->toRawText();
    QChar* const chars = text.data();
    qsizetype kept = 0;
    qsizetype from = 0;
    const auto keep = [&](qsizetype to) {
        if (kept != from)
            std::copy(chars + from, chars + to, chars + kept);
        kept += to - from;
    };
    for (QTextBlock block = document()->begin().next(); block.isValid(); block = block.next()) {
        const qsizetype separator = block.position() - 1;
        keep(separator);
        from = separator + 1;
        if (!continuesLine(block))
            chars[kept++] = QLatin1Char('\n');
    }
    keep(text.size());
    text.truncate(kept);
    return text;
}

void TextArea::setText(const QString& text)
{
    const QString shown = withLineEnds(LineEnds::toDisplay(text));
    QTextDocument* const doc = document();
    // Its paragraphs are made as they must be.
    const QScopedValueRollback mending(m_mending, true);
    // A text set is no step to undo; the change is told once, when the whole text is in.
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    QTextCursor writer(doc);
    writer.beginEditBlock();
    doc->clear();
    writeText(writer, shown, QTextCharFormat());
    // Whoever hears of the change reads the text as it was given, not a copy of megabytes made from the document.
    m_plainText = shown;
    m_plainTextRevision = doc->revision();
    writer.endEditBlock();
    doc->setUndoRedoEnabled(undo);
    doc->setModified(false);
    // At the start, as Qt leaves a new text, and with no format of its own for what is typed there.
    setTextCursor(QTextCursor(doc));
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

qsizetype TextArea::room(const QTextCursor& cursor) const
{
    if (m_limit == 0)
        return std::numeric_limits<qsizetype>::max();
    const qsizetype kept = TextLength::characters(plainText()) - TextLength::characters(textOf(cursor));
    return std::max<qsizetype>(0, m_limit - kept);
}

QString TextArea::fitted(const QTextCursor& cursor, const QString& text) const
{
    if (m_limit == 0)
        return text;
    const qsizetype free = room(cursor);
    return TextLength::characters(text) > free ? TextLength::prefix(text, free).toString() : text;
}

void TextArea::keyPressEvent(QKeyEvent* event)
{
    if (!isReadOnly()) {
        const QString typed = typedText(event);
        if (m_limit > 0 && !typed.isEmpty() && TextLength::characters(typed) > room(textCursor())) {
            event->accept();
            return;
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
        if ((event->key() == Qt::Key_Backspace && plain && deleteAsOneStep(true)) ||
            (event->matches(QKeySequence::Delete) && deleteAsOneStep(false))) {
            event->accept();
            return;
        }
        // A character typed into a full piece breaks it again: one step with the break, which Qt's typing is not.
        const QTextCursor cursor = textCursor();
        if (!typed.isEmpty() && !cursor.hasSelection() &&
            cursor.block().length() - 1 + typed.size() > softLineCharacters) {
            insertAtCursor(typed);
            event->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

bool TextArea::deleteAsOneStep(bool backwards)
{
    QTextCursor at = textCursor();
    if (at.hasSelection())
        return false;
    // Qt makes a deletion without a selection an undo step of its own. Where it joins two paragraphs, which may
    // then be too long, or may empty a piece beside a soft break, the mending must be part of that step.
    const QTextBlock block = at.block();
    const bool atBreak = backwards ? at.atBlockStart() : at.atBlockEnd();
    if (atBreak && !(backwards ? block.previous() : block.next()).isValid())
        return false;
    // A piece of two characters may be a surrogate pair, which goes at once.
    const bool mayEmptyPiece = (continuesLine(block) || continuesLine(block.next())) && block.length() - 1 <= 2;
    if (!atBreak && !mayEmptyPiece)
        return false;
    at.beginEditBlock();
    // Next to a soft break, which is no character, the character beyond it goes.
    if (backwards) {
        while (at.atBlockStart() && continuesLine(at.block()))
            at.setPosition(at.position() - 1);
        at.deletePreviousChar();
    } else {
        while (at.atBlockEnd() && continuesLine(at.block().next()))
            at.setPosition(at.position() + 1);
        at.deleteChar();
    }
    at.endEditBlock();
    ensureCursorVisible();
    return true;
}

void TextArea::inputMethodEvent(QInputMethodEvent* event)
{
    if (isReadOnly() || (event->commitString().isEmpty() && event->replacementLength() == 0)) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    // The committed text replaces the selection and then the stretch the event names, relative to the cursor, as Qt
    // would; it goes in as a paste does, within the limit and with its paragraphs mended. The text that was being
    // composed, shown in the paragraph but no part of it, is done with; what the event still composes is Qt's to
    // show.
    QTextCursor cursor = textCursor();
    cursor.block().layout()->setPreeditArea(-1, QString());
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    const int last = document()->characterCount() - 1;
    const int start = std::clamp(cursor.position() + event->replacementStart(), 0, last);
    cursor.setPosition(start);
    cursor.setPosition(std::clamp(start + event->replacementLength(), 0, last), QTextCursor::KeepAnchor);
    replaceSelection(cursor, fitted(cursor, withLineEnds(LineEnds::toDisplay(event->commitString()))));
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
    if (!event->preeditString().isEmpty() || !event->attributes().isEmpty()) {
        QInputMethodEvent composing(event->preeditString(), event->attributes());
        QPlainTextEdit::inputMethodEvent(&composing);
    }
    event->accept();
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
    if (m_limit > 0 && room(textCursor()) == 0)
        return;
    insertAtCursor(fitted(textCursor(), withLineEnds(LineEnds::toDisplay(source->text()))));
}

void TextArea::insertAtCursor(const QString& text)
{
    QTextCursor cursor = textCursor();
    replaceSelection(cursor, text);
    setTextCursor(cursor);
    ensureCursorVisible();
}

void TextArea::replaceSelection(QTextCursor& cursor, const QString& text)
{
    // One undo step; the document tells of the change once, at its end, when its paragraphs are mended.
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    writeText(cursor, text, cursor.charFormat());
    cursor.endEditBlock();
}

void TextArea::noteChange(int from, int charsRemoved, int charsAdded)
{
    Q_UNUSED(charsRemoved);
    if (m_mending)
        return;
    m_plainText = QString();
    m_changedFrom = from;
    m_changedTo = from + charsAdded;
}

void TextArea::mendChangedParagraphs()
{
    if (m_mending || m_changedFrom < 0)
        return;
    const int from = std::exchange(m_changedFrom, -1);
    const int to = std::exchange(m_changedTo, -1);
    QTextDocument* const doc = document();
    // Undo and redo bring back what an edit and its mending left, which needs none; mending then would also drop
    // the steps left to redo.
    if (doc->availableRedoSteps() > 0)
        return;
    const QScopedValueRollback mending(m_mending, true);
    mendParagraphs(doc, from, to, doc->isUndoRedoEnabled());
}
