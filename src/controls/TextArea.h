#pragma once

#include <QPlainTextEdit>

class QMimeData;
class QTextCursor;

// A multi-line text area with a length limit in characters, counted as the counters count them. The
// limit stops the user's typing, pasting and dropping; text that the program sets stays whole, however
// long it is. Qt holds a line end as LF; text() and setText() speak the CR of the stored and sent texts.
//
// Qt lays out a paragraph in time that grows with the square of its length: one of a few megabytes (a
// template, a paste) would hold the window for minutes. A line longer than softLineCharacters is therefore
// held as several paragraphs joined by soft breaks, and every edit that makes a paragraph longer breaks it again
// in the same undo step. A soft break shows as a line end but is no character: every way the text leaves the area
// (text(), copy, cut, drag) leaves it out, every way text comes in (typing, paste, drop, input method) keeps it out
// of what was put in, and editing at one acts as within one wrapped line. The mark is a property of the paragraph
// separator itself, so that Qt's undo and redo carry it with the separator. No other character carries it and no
// soft break stands beside an empty piece, so that nothing Qt inserts at the cursor takes the mark over.
class TextArea : public QPlainTextEdit
{
    Q_OBJECT

public:
    // Far more than the longest message; a line beyond it breaks softly.
    static constexpr qsizetype softLineCharacters = 2000;

    explicit TextArea(QWidget* parent = nullptr);
    ~TextArea() override;

    // 0 means no limit.
    void setLimitText(int characters);
    [[nodiscard]] int limitText() const { return m_limit; }

    // The text with CR line ends.
    [[nodiscard]] QString text() const;
    // The text as put in, character for character, with LF line ends and without the soft breaks.
    [[nodiscard]] QString plainText() const;
    // Replaces the whole text, an empty one empties the area; CR, LF and CR LF are all taken as line ends.
    void setText(const QString& text);

    // Qt's own ways in and out read a soft break as a line end or give a new text the format at the cursor, soft
    // break included: the text goes in and out through the three above only.
    QString toPlainText() const = delete;
    void setPlainText(const QString&) = delete;
    void appendPlainText(const QString&) = delete;
    void insertPlainText(const QString&) = delete;
    void appendHtml(const QString&) = delete;
    void clear() = delete;
    void setDocument(QTextDocument*) = delete;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    [[nodiscard]] QMimeData* createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // The text as put in, made from the document's paragraphs.
    [[nodiscard]] QString joinedText() const;
    // The text between the cursor's anchor and position, as plainText() would give it.
    [[nodiscard]] QString textOf(const QTextCursor& cursor) const;
    // Characters the user may still put in place of the cursor's selection.
    [[nodiscard]] qsizetype room(const QTextCursor& cursor) const;
    // Cuts text that the user puts in place of the cursor's selection to the room left, in characters as counted.
    [[nodiscard]] QString fitted(const QTextCursor& cursor, const QString& text) const;
    // Replaces the selection with text (LF line ends) as one step, and shows the cursor after it.
    void insertAtCursor(const QString& text);
    // Replaces the cursor's selection with text (LF line ends) as one step, with soft breaks in lines too long to
    // lay out.
    void replaceSelection(QTextCursor& cursor, const QString& text);
    // Backspace and Delete where they join two paragraphs or may empty a piece beside a soft break, as one step with
    // the mending that follows; next to a soft break they take the character beyond it. False where Qt's own
    // handling is right.
    bool deleteAsOneStep(bool backwards);
    // After each change of the document: the paragraphs around it are mended as part of the change's undo step.
    void noteChange(int from, int charsRemoved, int charsAdded);
    void mendChangedParagraphs();

    int m_limit = 0;
    // The changed stretch of the document, in positions after the change; -1 when nothing waits to be mended.
    int m_changedFrom = -1;
    int m_changedTo = -1;
    // Set while the area changes the document in ways that need no mending and leave the text as plainText() knows
    // it: its own repairs, which change no character, and a new text.
    bool m_mending = false;
    // The text as plainText() gives it, kept for the document's revision it was made at: the counters read it after
    // each change and a check of the limit on each key. Null until it is asked for.
    mutable QString m_plainText;
    mutable int m_plainTextRevision = -1;
};
