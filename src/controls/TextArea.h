#pragma once

#include <QPlainTextEdit>

// A multi-line text area with a length limit in characters, counted as the counters count them. The
// limit stops the user's typing, pasting and dropping; text that the program sets stays whole, however
// long it is. Qt holds a line end as LF; text() and setText() speak the CR of the stored and sent texts.
//
// Qt lays out a paragraph in time that grows with the square of its length: one of a few megabytes (a
// template, a paste) would hold the window for minutes. A line longer than softLineCharacters is therefore
// held as several paragraphs joined by soft breaks, which show as line ends and are no part of text().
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
    // The text as toPlainText() gives it (LF line ends), without the soft breaks: what the area holds.
    [[nodiscard]] QString plainText() const;
    // Replaces the whole text; CR, LF and CR LF are all taken as line ends.
    void setText(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // Characters the user may still put in place of the selection.
    [[nodiscard]] qsizetype room() const;
    // Inserts text at the cursor as one step, with soft breaks in lines too long to lay out.
    void insertWithSoftBreaks(const QString& text);

    int m_limit = 0;
    // Whether any soft break was made since the text was last set: only then are paragraphs joined by hand.
    bool m_softBreaks = false;
};
