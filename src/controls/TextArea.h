#pragma once

#include <QPlainTextEdit>

// A multi-line text area with a length limit in characters, counted as the counters count them. The
// limit stops the user's typing, pasting and dropping; text that the program sets stays whole, however
// long it is. Qt holds a line end as LF; text() and setText() speak the CR of the stored and sent texts.
class TextArea : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit TextArea(QWidget* parent = nullptr);
    ~TextArea() override;

    // 0 means no limit.
    void setLimitText(int characters);
    [[nodiscard]] int limitText() const { return m_limit; }

    // The text with CR line ends.
    [[nodiscard]] QString text() const;
    // Replaces the whole text; CR, LF and CR LF are all taken as line ends.
    void setText(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // Characters the user may still put in place of the selection.
    [[nodiscard]] qsizetype room() const;

    int m_limit = 0;
};
