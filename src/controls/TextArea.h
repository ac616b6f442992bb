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
// held as several paragraphs joined by soft breaks. A soft break shows as a line end but is no character:
// every way the text leaves the area (text(), copy, cut, drag) leaves it out, every way text comes in (typing,
// paste, drop) keeps it out of what was put in, and editing at one acts as within one wrapped line. The mark
// is a property of the paragraph separator itself, so that Qt's undo and redo carry it with the separator.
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
    // Replaces the whole text; CR, LF and CR LF are all taken as line ends.
    void setText(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    [[nodiscard]] QMimeData* createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // The text between the cursor's anchor and position, as plainText() would give it.
    [[nodiscard]] QString textOf(const QTextCursor& cursor) const;
    // Characters the user may still put in place of the selection.
    [[nodiscard]] qsizetype room() const;
    // Replaces the selection with text (LF line ends) as one step, with soft breaks in lines too long to lay out.
    void insertAtCursor(const QString& text);
    // Backspace and Delete next to a soft break take the character beyond it; false where Qt's own handling is
    // right.
    bool deleteAcrossSoftBreak(bool backwards);

    int m_limit = 0;
};
